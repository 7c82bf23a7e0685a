// compile_commands.json: the compile of every source, as JSON.
#include "make/compile_database.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos_file.h"
#include "make/generated_file.h"
#include "make/host_names.h"
#include "make/records.h"
#include "make/run_state.h"

namespace {

// The length of the UTF-8 character that begins at text[at], or 0 when no
// well-formed one does (a stray byte, an overlong form, a surrogate).
size_t utf8_length(std::string_view text, size_t at) {
  auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
  unsigned lead = byte(0);
  size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // The range of the second byte, which rules out the overlong forms, the
  // surrogates and what lies past U+10FFFF.
  unsigned low = 0x80, high = 0xBF;
  if (lead < 0xC2 || lead > 0xF4) return 0;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < n; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return n;
}

// Adds the text as a JSON string.  A byte that is no part of a UTF-8
// character (a host name may hold any) stands as U+FFFD, since JSON holds
// only characters.
void add_string(std::string &json, std::string_view text) {
  json += '"';
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", c);
      json += escape;
      ++i;
    } else if (c < 0x80) {
      json += static_cast<char>(c);
      ++i;
    } else if (size_t n = utf8_length(text, i)) {
      json.append(text.substr(i, n));
      i += n;
    } else {
      json += "\\ufffd";
      ++i;
    }
  }
  json += '"';
}

// The words of a text as the shell splits an unquoted one: at blanks, tabs
// and line ends.
void add_words(std::vector<std::string> &words, const char *text) {
  std::string_view rest = text ? text : "";
  const char *blanks = " \t\n";
  for (size_t start; (start = rest.find_first_not_of(blanks)) != std::string_view::npos;) {
    rest.remove_prefix(start);
    size_t end = std::min(rest.find_first_of(blanks), rest.size());
    words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
}

// The arguments of the source's compile, as the kit's qxcomp makes it.
std::vector<std::string> compile_arguments(const SourceFile *source) {
  std::vector<std::string> arguments;
  const char *cc = getenv("CC");
  add_words(arguments, cc && *cc ? cc : "cc");
  add_words(arguments, getenv("CFLAGS"));
  add_words(arguments, getenv("CPPFLAGS"));
  add_words(arguments, source->options);
  for (const std::string &dir : the_run.include_dirs) arguments.push_back("-I" + host_path(dir));
  arguments.insert(arguments.end(), {"-c", "-o", host_path(object_file(source)), host_path(source->full_name)});
  return arguments;
}

void add_entry(std::string &json, const std::string &directory, const SourceFile *source) {
  json += "  {\n    \"directory\": ";
  add_string(json, directory);
  json += ",\n    \"file\": ";
  add_string(json, host_path(source->full_name));
  json += ",\n    \"arguments\": [";
  const char *separator = "";
  for (const std::string &argument : compile_arguments(source)) {
    json += separator;
    add_string(json, argument);
    separator = ", ";
  }
  json += "]\n  }";
}

}  // namespace

bool write_compile_database() {
  std::string directory = host_path(the_run.output_dir);
  std::string json = "[";
  const char *separator = "\n";
  for (const SourceFile *source = the_run.source_list; source; source = source->next) {
    json += separator;
    add_entry(json, directory, source);
    separator = ",\n";
  }
  json += "\n]\n";
  DosFile *file = create_generated((the_run.output_dir + "compile_commands.json").c_str(), "wb");
  if (!file) return false;
  dos_write(file, json.data(), json.size());
  return commit_generated(file) == 0;
}
