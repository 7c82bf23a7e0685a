// The open-file table: every stream the program opens through its own code,
// newest first, with its name and purpose.  A second opening of a name for
// the same purpose and the closing of an unregistered stream are fatal.
#include "support/file_table.h"

#include <cstdio>
#include <cstring>

#include "machine/dos_file.h"
#include "support/line_reader.h"
#include "support/lists.h"
#include "support/state.h"
#include "support/strings.h"
#include "window/screen.h"

namespace {

// The purpose a stream is recorded under: appending counts as output.
char table_operation(char operation) { return operation == 'a' ? 'w' : operation; }

void count_file(char operation, int change) {
  SupportState &s = the_support;
  if (operation == 'r')
    s.open_input_count = static_cast<int16_t>(s.open_input_count + change);
  else
    s.open_output_count = static_cast<int16_t>(s.open_output_count + change);
}

// Removes the stream's entry for the operation, keeping a copy of its name
// in name (kMaxFileName + 1 bytes); an unknown stream is fatal.
void unregister(DosFile *stream, char operation, char *name) {
  SupportState &s = the_support;
  OpenFile *entry = s.open_file_table;
  while (entry && !(entry->stream == stream && entry->operation == operation)) entry = entry->next;
  if (!entry) {
    Mok("FILES:attempt to close unopen file %p, operation %c", static_cast<void *>(stream),
        operation);
    list_open_files();
    Mfatal("Attempt to close %p", static_cast<void *>(stream));
  }
  snprintf(name, kMaxFileName + 1, "%s", entry->name);
  entry->name = Mfree_copy(entry->name);
  s.open_file_table = Mremove_from(entry, s.open_file_table, 1, sizeof(OpenFile));
  count_file(operation, -1);
}

}  // namespace

DosFile *new_file_pointer(const char *name, char operation) {
  SupportState &s = the_support;
  if (!name) Mfatal("File_error:Unable to open file %s for %c", "(no name)", operation);
  Mtrace(Mtrace_files, "new_file_pointer %s, %c", name, operation);
  char recorded = table_operation(operation);
  for (OpenFile *entry = s.open_file_table; entry; entry = entry->next) {
    if (entry->operation == recorded && strcmp(entry->name, name) == 0) {
      Mok("OPEN:file %s already open for %c", name, recorded);
      list_open_files();
      Mfatal("Attempt to open %s", name);
    }
  }
  if (strlen(name) > static_cast<size_t>(kMaxFileName))
    Mfatal("OPEN %s for %c;Filename too long", name, operation);
  const char mode[2] = {operation, '\0'};
  // The program's own output files are written whole: a file cut short
  // never takes the old one's place, and a link there is never followed.
  DosFile *stream = nullptr;
  if (operation == 'w')
    stream = dos_open_whole(name, mode);
  else if (operation == 'r' || operation == 'a')
    stream = dos_open(name, mode);
  Mtrace(Mtrace_files, "pointer %p", static_cast<void *>(stream));
  if (!stream) Mfatal("File_error:Unable to open file %s for %c", name, operation);
  count_file(recorded, 1);
  OpenFile *entry = static_cast<OpenFile *>(ORValloc(sizeof(OpenFile)));
  entry->operation = recorded;
  entry->name = Mcopyof(name);
  entry->stream = stream;
  s.open_file_table = Mcons(entry, s.open_file_table);
  if (Mtrace_files) list_open_files();
  return stream;
}

DosFile *open_read_file(const char *name) {
  Mtrace(Mtrace_files, "open_read_file %s", name ? name : "");
  // Card files written on Linux are UTF-8: their lines arrive in code page 437.
  DosFile *stream = new_file_pointer(name, 'r');
  // Only this function turns the conversion on; a direct new_file_pointer call with 'r' does not.
  dos_read_utf8_text(stream);
  return stream;
}

DosFile *open_write_file(const char *name) {
  Mtrace(Mtrace_files, "open_write_file %s", name ? name : "");
  return new_file_pointer(name, 'w');
}

DosFile *open_append_file(const char *name) {
  Mtrace(Mtrace_files, "open_append_file %s", name ? name : "");
  return new_file_pointer(name, 'a');
}

int finish_output_file(DosFile *stream) {
  Mtrace(Mtrace_files, "finish_output_file %p", static_cast<void *>(stream));
  char name[kMaxFileName + 1];
  unregister(stream, 'w', name);
  bool written = dos_flush(stream) == 0;
  commit_handle(dos_fileno(stream));
  // dos_close stands first so that it runs even when the flush failed; with the operands swapped,
  // && would skip it and leave the stream open.
  written = dos_close(stream) == 0 && written;
  // Output that never reached the file must not pass for written.
  if (!written) Mserious("File_error:Unable to write file %s", name);
  return written ? 1 : 0;
}

void finish_input_file(DosFile *stream) {
  Mtrace(Mtrace_files, "finish_input_file %p", static_cast<void *>(stream));
  char name[kMaxFileName + 1];
  unregister(stream, 'r', name);
  // The reader is looked up by the stream pointer, so it is released while that pointer is still
  // valid.
  release_line_reader(stream);
  dos_close(stream);
}

void close_all_open_files() {
  SupportState &s = the_support;
  Mdump("close_all_open_files");
  while (s.open_file_table) {
    OpenFile *entry = s.open_file_table;
    Mdump("closing %s %c %p", entry->name, entry->operation, static_cast<void *>(entry->stream));
    if (entry->operation == 'r') {
      finish_input_file(entry->stream);
      continue;
    }
    // Its writer never finished it, so what it holds is not the whole
    // file: the old file stays as it was.
    DosFile *stream = entry->stream;
    char name[kMaxFileName + 1];
    unregister(stream, 'w', name);
    dos_abandon(stream);
  }
}

void list_open_files() {
  SupportState &s = the_support;
  if (!s.open_file_table) {
    Mdump("No open files");
    return;
  }
  Mdump("list of open files");
  Mdump("Filename    Type    Pointer");
  for (OpenFile *entry = s.open_file_table; entry; entry = entry->next)
    Mdump("%-12s %c         %p", entry->name, entry->operation, static_cast<void *>(entry->stream));
}

int open_files_report() {
  SupportState &s = the_support;
  Mtrace(Mtrace_files, "open_files_report");
  if (!s.open_file_table) return 0;
  Mdump("\nopen in files %d", s.open_input_count);
  Mdump("\nopen out files %d", s.open_output_count);
  list_open_files();
  return 1;
}

int file_is_open_for(DosFile *stream, char operation) {
  Mtrace(Mtrace_files, "file_is_open_for %p, %c", static_cast<void *>(stream), operation);
  for (OpenFile *entry = the_support.open_file_table; entry; entry = entry->next)
    if (entry->stream == stream && entry->operation == operation) return 1;
  return 0;
}

const char *open_file_name(DosFile *stream) {
  for (OpenFile *entry = the_support.open_file_table; entry; entry = entry->next)
    if (entry->stream == stream) return entry->name;
  return nullptr;
}
