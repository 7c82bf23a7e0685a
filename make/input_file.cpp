// Reading the make input file word by word into targets, sources and
// libraries.
#include "make/input_file.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "make/disk_file.h"
#include "make/dts.h"
#include "make/host_names.h"
#include "make/path_lookup.h"
#include "make/records.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/safe_names.h"

namespace {

constexpr size_t kMaxWord = 107;
constexpr size_t kMaxOptions = 19;
constexpr size_t kMaxName = 8;
constexpr size_t kMaxExt = 4;
// With /S a word may be as long as a host path.
constexpr size_t kMaxHostWord = 4095;

// The longest word: a longer run of characters is read as several words.
size_t word_limit() { return host_names() ? kMaxHostWord : kMaxWord; }

// The start of a field that may hold at most n characters: the field as it
// is with /S, which cuts no name.
std::string field_start(const std::string &field, size_t n) { return host_names() ? field : field.substr(0, n); }

// The next character of the input file, or -1 at its end.
int next_char() {
  MakeRun &run = the_run;
  if (run.word_pos >= run.word_len) {
    run.word_len = dos_read(run.input_stream, run.word_buffer, sizeof run.word_buffer);
    run.word_pos = 0;
    if (run.word_len == 0) return -1;
  }
  return static_cast<unsigned char>(run.word_buffer[run.word_pos++]);
}

void unread_char() { --the_run.word_pos; }

// Reads the next word (at most 107 characters; a longer run is several
// words); false at the end of the file.
bool read_word(std::string &word) {
  word.clear();
  int c;
  do c = next_char();
  while (c != -1 && isspace(c));
  while (c != -1 && !isspace(c)) {
    if (word.size() == word_limit()) {
      unread_char();
      break;
    }
    word += static_cast<char>(c);
    c = next_char();
  }
  if (the_run.input_stream && dos_error(the_run.input_stream)) report("Input error", "", kReportFatal);
  return !word.empty();
}

// Upper case, except what follows "/C" (or "/c") in the word; with /S the
// word keeps its case.
void upper_case(std::string &word) {
  if (host_names()) return;
  size_t keep = word.size();
  for (size_t i = 0; i + 1 < word.size(); ++i)
    if (word[i] == '/' && (word[i + 1] == 'C' || word[i + 1] == 'c')) {
      keep = i + 2;
      break;
    }
  for (size_t i = 0; i < keep; ++i)
    word[i] = static_cast<char>(toupper(static_cast<unsigned char>(word[i])));
}

// What one word gives before its fields are checked: the item's kind; for a
// file its path, name and extension as written, and the text after "/C"
// when the word carries one; and the text held back for the next read.
struct WordItem {
  ItemKind kind = ItemKind::file;
  std::string path, name, ext;
  bool has_options = false;
  std::string options;
  std::string pending;
};

// True when the text (a path as written in the input file) names a
// directory that exists.
bool names_directory(std::string text) {
  std::replace(text.begin(), text.end(), '/', '\\');
  text += '\\';
  return resolve_path_quietly(text, the_run.input_dir) != PathResolved::no_parent && directory_exists(text);
}

// Where the word's option text begins, at its "/C", or npos.  With /S, whose
// words keep their case and take '/' for a directory separator, a "/C" or
// "/c" begins options only where a '-' or nothing follows it and what stands
// before it is no directory: src/cbor.c names a file.
size_t options_at(const std::string &word) {
  if (!host_names()) return word.find("/C");
  for (size_t at = word.find('/'); at != std::string::npos; at = word.find('/', at + 1)) {
    if (at + 1 == word.size() || (word[at + 1] != 'C' && word[at + 1] != 'c')) continue;
    if (at + 2 < word.size() && word[at + 2] != '-') continue;
    if (at == 0 || !names_directory(word.substr(0, at))) return at;
  }
  return std::string::npos;
}

WordItem split_word(std::string word) {
  WordItem item;
  upper_case(word);
  size_t semicolon = word.find(';');
  if (semicolon == 0) {
    item.kind = ItemKind::semicolon;
    item.pending = word.substr(1);
    return item;
  }
  if (semicolon != std::string::npos) {
    item.pending = word.substr(semicolon);
    word.resize(semicolon);
  }
  if (strncasecmp(word.c_str(), "USING", 5) == 0) {
    item.kind = ItemKind::using_keyword;
    item.pending = word.substr(5) + item.pending;
    return item;
  }
  size_t options = options_at(word);
  if (options != std::string::npos) {
    item.has_options = true;
    item.options = word.substr(options + 2);
    word.resize(options);
  }
  // The host's '/' separates directories as '\\' does; the path keeps '\\'
  // alone, so that a wildcard's matches and the calls name the directory.
  size_t slash = word.find_last_of("\\/");
  item.path = slash == std::string::npos ? "" : word.substr(0, slash + 1);
  item.name = slash == std::string::npos ? word : word.substr(slash + 1);
  std::replace(item.path.begin(), item.path.end(), '/', '\\');
  // The extension runs from the first dot, with /S from the last.
  size_t dot = host_names() ? item.name.rfind('.') : item.name.find('.');
  if (dot != std::string::npos) {
    item.ext = item.name.substr(dot);
    item.name.resize(dot);
  }
  return item;
}

void field_error(const char *text, const std::string &field) {
  report(text, field.c_str(), kReportError);
}

// The error of an option text over the input file's limit, and where longer
// options go.
void options_error(const char *text, const std::string &field) {
  field_error(text, field);
  printf("CHECK options: at most 4 in 19 characters here; longer ones go in CFLAGS or CPPFLAGS (qxbld /S)\n");
}

// A "/C" option text: at most 19 characters and four options; "|" between
// options becomes a blank.  Empty leaves the option text in force.
void take_options(std::string text) {
  if (text.empty()) return;
  if (text.size() > kMaxOptions) {
    options_error("QXBLD ERROR - options truncated(too long)=", text);
    text.resize(kMaxOptions);
  }
  int bars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '|') continue;
    if (++bars == 4) {
      text.resize(i);
      options_error("QXBLD ERROR - options truncated(allowed only 4)=", text);
      break;
    }
    text[i] = ' ';
  }
  // The option text reaches the compile lines of qxbldg.bat.
  if (option_special(text.c_str())) {
    field_error((std::string("QXBLD ERROR - ") + kRefusedNameText).c_str(), text);
    return;
  }
  the_run.option_text = text;
}

// The time of make_dts's last match, kNoFileTime when there was none.
FileTime match_time() { return the_run.dts.match_file ? the_run.dts.match_file->time : kNoFileTime; }

bool has_wildcard(const std::string &name) { return name.find_first_of("*?") != std::string::npos; }

std::string item_full_name() { return the_run.item_path + the_run.item_name + the_run.item_ext; }

// Reports a name that a generated file cannot carry; true when refused.
bool refused(const std::string &name) {
  if (!refused_char(name.c_str())) return false;
  report_name((std::string("QXBLD ERROR - ") + kRefusedNameText).c_str(), name.c_str(), kReportError);
  return true;
}

// Drops items up to the end of the current definition.
void skip_to_next_target(const char *message) {
  report(message, "\nSkipping to next target", kReportError);
  while (!the_run.end_of_target && !the_run.end_of_input) read_item();
}

// The names a record keeps of a target's full name (its item's): the full
// name, the directory (ending in a backslash) and the name without
// extension; with /S as the file stands on disk.
struct TargetNames {
  std::string full, path, name;
};

TargetNames target_names(const std::string &full) {
  if (!host_names()) return {full, the_run.item_path, the_run.item_name};
  TargetNames names;
  names.full = disk_full_name(full);
  size_t last = dos_last_component(names.full);
  names.path = names.full.substr(0, last);
  std::string ext;
  split_at_last_dot(names.full.substr(last), names.name, ext);
  note_dos_fit(names.path, names.full.substr(last));
  return names;
}

// A new EXE record, or null after skipping a duplicate.
ExeTarget *create_exe(const std::string &item_full) {
  TargetNames names = target_names(item_full);
  const std::string &full = names.full;
  std::string libs = the_run.input_dir + "qxlibsin";
  if (!file_exists(libs.c_str())) printf("Warning:Cannot find file %s\n", libs.c_str());
  if (find_exe(full.c_str())) {
    skip_to_next_target("Duplicate target");
    return nullptr;
  }
  ExeTarget *exe = new_record<ExeTarget>();
  exe->name = Mcopyof(names.name.c_str());
  exe->path = Mcopyof(names.path.c_str());
  exe->full_name = Mcopyof(full.c_str());
  make_dts(exe->full_name, true);
  exe->time = match_time();
  exe->newest = exe->time;
  exe->needs_link = exe->time == kNoFileTime;
  if (exe->needs_link) exe->reason = Reason::missing;
  add_exe(exe);
  return exe;
}

LibTarget *find_or_create_lib(const std::string &item_full, bool defining) {
  TargetNames names = target_names(item_full);
  const std::string &full = names.full;
  if (LibTarget *lib = find_lib(full.c_str())) {
    if (defining) lib->defined = true;
    return lib;
  }
  LibTarget *lib = new_record<LibTarget>();
  lib->name = Mcopyof(names.name.c_str());
  lib->path = Mcopyof(names.path.c_str());
  lib->full_name = Mcopyof(full.c_str());
  make_dts(lib->full_name, true);
  lib->time = match_time();
  lib->newest = lib->time;
  lib->needs_rebuild = lib->time == kNoFileTime;
  if (lib->needs_rebuild) lib->reason = Reason::missing;
  lib->defined = defining;
  add_lib(lib);
  return lib;
}

bool is_forbidden_source_ext(const std::string &ext) {
  static const char *const forbidden[] = {".EXE", ".COM", ".LIB", ".ARC", ".ZIP"};
  for (const char *f : forbidden)
    if (strcasecmp(ext.c_str(), f) == 0) return true;
  return false;
}

// Splits a name that the directory search found; false (with the field
// error) when it does not fit a DOS name of 8 and 3.  With /S any name
// fits, its extension from the last dot.
bool split_found_name(const std::string &found, std::string &name, std::string &ext) {
  if (host_names()) {
    split_at_last_dot(found, name, ext);
    return true;
  }
  size_t dot = found.find('.');
  name = found.substr(0, dot);
  ext = dot == std::string::npos ? "" : found.substr(dot);
  if (name.size() > kMaxName) {
    field_error("QXBLD ERROR - Name field truncated=", name);
    return false;
  }
  if (ext.size() > kMaxExt) {
    field_error("QXBLD ERROR - Ext field truncated=", ext);
    return false;
  }
  return true;
}

// A new record of a source (full as the item names it, record_name as the
// record keeps it, the file name as the directory search found it or null,
// its time, and its files when known); null when it cannot be added: its
// name is too long, or with /S another source of the run differs from it
// only in case (the two would share an object file).
SourceFile *new_source(const std::string &full, const std::string &record_name, const char *found_as,
                       FileTime time, DiskFile *file, DiskFile *object) {
  size_t last = dos_last_component(record_name);
  std::string found = host_names() ? record_name.substr(last) : found_as ? found_as : found_name(full.c_str());
  std::string name, ext;
  if (!split_found_name(found, name, ext)) return nullptr;
  if (const SourceFile *twin = host_names() ? find_source_twin(record_name.c_str()) : nullptr) {
    field_error("QXBLD ERROR - Names differ only in case= ", std::string(twin->full_name) + " and " + record_name);
    return nullptr;
  }
  SourceFile *source = new_record<SourceFile>();
  std::string path = host_names() ? record_name.substr(0, last) : the_run.item_path;
  source->path = Mcopyof(path.c_str());
  source->name = Mcopyof(name.c_str());
  source->extension = Mcopyof(ext.c_str());
  source->file = file && full == file->full_name ? file : find_run_file(full.c_str(), source->path);
  source->full_name = host_names() ? Mcopyof(record_name.c_str()) : source->file->full_name;
  if (is_forbidden_source_ext(ext)) {
    // Most often the next target, read as a source for a missing semicolon.
    field_error("Invalid EXT in source= ", found);
    printf("CHECK target definitions end with ;\n");
  }
  source->time = time;
  // The object read ahead is the source's when the word spelt it so.
  bool ahead = object && object_file(source) == object->full_name;
  source->object = ahead ? object : find_run_file(object_file(source).c_str(), nullptr);
  ask_ahead(the_run.files, source->object, false);
  if (host_names()) note_dos_fit(path, found);
  add_source_record(source);
  return source;
}

// Adds a source of the current target (file name as the directory search
// found it, null for the name of full; its time); its files are those the
// disk says of it and of its object, when known.  With /S the record is
// that of the file as it stands on disk, however the word spells it.
void add_source(const std::string &full, const char *found_as, FileTime time, DiskFile *file,
                DiskFile *object) {
  std::string record_name = host_names() ? disk_full_name(full) : full;
  SourceFile *source = find_source(record_name.c_str());
  if (!source) source = new_source(full, record_name, found_as, time, file, object);
  if (!source) return;
  // A source named again takes the latest option text.
  source->options = Mcopyof(the_run.option_text.c_str());
  if (the_run.reading_exe) {
    source->exe_owner = the_run.current_exe;
    if (!exe_has_source(the_run.current_exe, source)) add_exe_source(the_run.current_exe, source);
  } else {
    source->lib_owner = the_run.current_lib;
    if (!lib_has_source(the_run.current_lib, source)) add_lib_source(the_run.current_lib, source);
  }
}

// The files of a source word: those read ahead when the reader meets the
// sources in the order they were read ahead (a few skipped words are passed
// over), else the run's file of that name.
SourceAhead source_ahead(const std::string &full) {
  std::vector<SourceAhead> &ahead = the_run.sources_ahead;
  for (size_t i = the_run.next_source_ahead; i < ahead.size() && i < the_run.next_source_ahead + 8; ++i)
    if (full == ahead[i].file->full_name) {
      the_run.next_source_ahead = i + 1;
      return ahead[i];
    }
  return {find_run_file(full.c_str(), the_run.item_path.c_str()), nullptr};
}

void source_item() {
  std::string full = item_full_name();
  report(" from source ", full.c_str(), kReportProgress);
  if (refused(full)) return;
  if (!has_wildcard(full)) {
    SourceAhead ahead = source_ahead(full);
    FileTime time = read_time(ahead.file);
    if (time != kNoFileTime)
      add_source(full, nullptr, time, ahead.file, ahead.object);
    else if (ahead.file->found)
      // Its date word read as a signed number is negative: no stamp.
      field_error("Source file dated 2044 or later (stamps end with 2043)= ", full);
    else
      field_error("Source file not found= ", full);
    return;
  }
  bool added = false;
  for (uint32_t dts = make_dts(full.c_str(), true); !the_run.dts.match_name.empty();
       dts = make_dts(full.c_str(), false)) {
    // A file dated 2044 or later has Dts 0 and counts as missing.
    if (!dts) continue;
    std::string found_full = the_run.item_path + the_run.dts.match_name;
    if (refused(found_full)) continue;
    add_source(found_full, the_run.dts.match_name.c_str(), match_time(), the_run.dts.match_file, nullptr);
    added = true;
  }
  if (!added) field_error("No Source file found for ", full);
}

void library_item() {
  std::string full = item_full_name();
  report(" using lib ", full.c_str(), kReportProgress);
  if (has_wildcard(full)) {
    report("Wildcard NOT allowed in USING LIB definition", "", kReportError);
    return;
  }
  if (refused(full)) return;
  LibTarget *lib = find_or_create_lib(full, false);
  the_run.current_lib = lib;
  the_run.current_exe->libraries = cons_ref(lib, the_run.current_exe->libraries);
}

// One definition, its target word already read.
void read_definition(bool exe) {
  std::string full = item_full_name();
  report("Processing ", full.c_str(), kReportProgress);
  if (has_wildcard(full)) {
    report("Wildcard NOT allowed in Target definition", "", kReportError);
    return;
  }
  if (refused(full)) return;
  the_run.reading_exe = exe;
  if (exe) {
    the_run.current_exe = create_exe(full);
    if (!the_run.current_exe) return;
  } else {
    the_run.current_lib = find_or_create_lib(full, true);
  }
  bool libraries = false;
  while (!the_run.end_of_target && !the_run.end_of_input) {
    read_item();
    if (the_run.item_kind == ItemKind::using_keyword) {
      if (!exe) {
        skip_to_next_target("USING invalid in LIB definition");
        return;
      }
      libraries = true;
    } else if (the_run.item_kind == ItemKind::file) {
      if (libraries)
        library_item();
      else
        source_item();
    }
  }
}

// The sources are read ahead from at most this much of the input file.
constexpr size_t kMostReadAhead = 16 << 20;

// The input file's first bytes up to its Ctrl-Z, if any, read without moving
// its stream.
std::string input_bytes() {
  std::string text;
  int fd = dos_fileno(the_run.input_stream);
  char buf[65536];
  for (ssize_t got; text.size() < kMostReadAhead &&
                    (got = pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()))) > 0;) {
    size_t kept =
        dos_text_length_in_file(fd, static_cast<long>(text.size()), buf, static_cast<size_t>(got));
    text.append(buf, kept);
    if (kept < static_cast<size_t>(got)) break;
  }
  return text;
}

// The full name of a source word as read_item makes it, without its reports.
std::string source_name(const WordItem &item) {
  std::string path = field_start(item.path, kMaxPath);
  if (path.empty())
    path = the_run.input_dir;
  else
    resolve_path_quietly(path, the_run.input_dir);
  return path + field_start(item.name, kMaxName) + field_start(item.ext, kMaxExt);
}

// The run's files of a source word and its object, kept for the reader.
void keep_source_ahead(const WordItem &item) {
  std::string full = source_name(item);
  if (has_wildcard(full)) return;
  std::string name = field_start(item.name, kMaxName);
  std::string path = full.substr(0, full.size() - name.size() - field_start(item.ext, kMaxExt).size());
  std::string object = object_name(path, name);
  SourceAhead ahead{find_run_file(full.c_str(), path.c_str()), find_run_file(object.c_str(), nullptr)};
  the_run.sources_ahead.push_back(ahead);
}

// Asks the threads for the sources kept, and for their objects after them:
// the run needs the sources first.  The first object goes before them, so
// that the listing of its directory is read while the sources are.
void ask_for_sources_kept() {
  const std::vector<SourceAhead> &ahead = the_run.sources_ahead;
  if (ahead.empty()) return;
  ask_ahead(the_run.files, ahead.front().object, false);
  for (const SourceAhead &source : ahead) ask_ahead(the_run.files, source.file, true);
  for (const SourceAhead &source : ahead) ask_ahead(the_run.files, source.object, false);
  send_ahead(the_run.files);
}

// The sources that the definitions name, asked of the reading threads
// before the definitions are read: the words split as read_word and
// read_item split them, each after a target word and before USING or the
// semicolon.  A word taken wrongly costs only a file looked at in vain.
void ask_for_sources() {
  std::string text = input_bytes();
  enum { target, sources, libraries } place = target;
  size_t at = 0;
  for (;;) {
    while (at < text.size() && isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at == text.size()) break;
    size_t end = at;
    while (end < text.size() && end - at < word_limit() && !isspace(static_cast<unsigned char>(text[end]))) ++end;
    for (std::string word = text.substr(at, end - at); !word.empty();) {
      WordItem item = split_word(word);
      word = item.pending;
      if (item.kind == ItemKind::semicolon)
        place = target;
      else if (item.kind == ItemKind::using_keyword)
        place = place == sources ? libraries : place;
      else if (place == target)
        place = sources;
      else if (place == sources && !item.name.empty())
        keep_source_ahead(item);
    }
    at = end;
  }
  ask_for_sources_kept();
}

// The fields of the item cut to DOS's 92, 8 and 4 characters, each with
// its error.
void cut_fields() {
  if (the_run.item_path.size() > kMaxPath) {
    field_error("QXBLD ERROR - Path field truncated=", the_run.item_path);
    the_run.item_path.resize(kMaxPath);
  }
  if (the_run.item_name.size() > kMaxName) {
    field_error("QXBLD ERROR - Name field truncated=", the_run.item_name);
    the_run.item_name.resize(kMaxName);
  }
  if (the_run.item_ext.size() > kMaxExt) {
    field_error("QXBLD ERROR - Ext field truncated=", the_run.item_ext);
    the_run.item_ext.resize(kMaxExt);
  }
}

}  // namespace

void start_reading(DosFile *file) {
  the_run.input_stream = file;
  the_run.word_pos = the_run.word_len = 0;
  the_run.pending_text.clear();
  the_run.option_text.clear();
  the_run.end_of_target = the_run.end_of_input = false;
}

void read_item() {
  the_run.item_kind = ItemKind::none;
  the_run.item_name.clear();
  the_run.item_ext.clear();
  std::string word;
  if (!the_run.pending_text.empty()) {
    word.swap(the_run.pending_text);
  } else if (!read_word(word)) {
    the_run.end_of_input = true;
    return;
  }
  WordItem item = split_word(word);
  the_run.item_kind = item.kind;
  the_run.pending_text = item.pending;
  if (item.kind == ItemKind::semicolon) {
    the_run.item_path.clear();
    the_run.end_of_target = true;
    return;
  }
  if (item.kind == ItemKind::using_keyword) {
    the_run.item_path.clear();
    return;
  }
  if (item.has_options) take_options(item.options);
  the_run.item_path = item.path;
  the_run.item_name = item.name;
  the_run.item_ext = item.ext;
  if (the_run.item_name.empty()) {
    report("QXBLD ERROR - String with nul name field", "", kReportError);
    return;
  }
  if (!host_names()) cut_fields();
  if (the_run.item_path.empty())
    the_run.item_path = the_run.input_dir;
  else
    resolve_path(the_run.item_path, the_run.input_dir);
}

void read_targets() {
  ask_for_sources();
  while (!the_run.end_of_input) {
    the_run.end_of_target = false;
    read_item();
    if (the_run.item_kind == ItemKind::none) break;
    if (strcasecmp(the_run.item_ext.c_str(), ".EXE") == 0) {
      read_definition(true);
    } else if (strcasecmp(the_run.item_ext.c_str(), ".LIB") == 0) {
      read_definition(false);
    } else {
      report("Invalid target type ", the_run.item_ext.c_str(), kReportError);
      printf("CHECK SEMICOLONS at end of target definitions\n");
    }
    if (!the_run.end_of_target && !the_run.end_of_input) skip_to_next_target("");
  }
  dos_close(the_run.input_stream);
  the_run.input_stream = nullptr;
  std::vector<SourceAhead>().swap(the_run.sources_ahead);
  if (the_run.error_count != 0) {
    the_run.abort_flag = true;
    finish_run();
  }
}
