// The open-file table: every stream the program opens through its own code,
// newest first, with its name and purpose ('r' input, 'w' output), so that a
// second opening of a name for the same purpose is refused and whatever is
// still open at the end is reported and closed.  Names are compared exactly.
#pragma once
#include <cstdint>

#include "support/file_search.h"

struct DosFile;

// One registered stream.  The table (open_file_table, newest first) and the
// counts of its input and output entries are the support library's
// record's (support/state.h).
struct OpenFile {
  OpenFile *next;
  char operation;   // 'r' input, 'w' output (appending is recorded as 'w')
  char *name;       // owned copy of the name as given to the open call
  DosFile *stream;
};

// Longest file name the table accepts.  On DOS it was 50; here the kit and
// card files are found under host directories that are often deeper, so the
// table takes every path the lookups can produce.
inline constexpr int kMaxFileName = kPathSize - 1;

// Opens for input and registers as 'r'; never null (failure is fatal).  Its
// lines read a UTF-8 text file in code page 437 (machine/dos_file.h).
DosFile *open_read_file(const char *name);
// Opens a file to be written whole (dos_open_whole: it takes the old file's
// place when finish_output_file has written all of it) and registers it as
// 'w'; never null.
DosFile *open_write_file(const char *name);
// Opens for appending and registers as 'w'; never null.
DosFile *open_append_file(const char *name);
// The common worker of the three opens: operation 'r', 'w' or 'a'.
DosFile *new_file_pointer(const char *name, char operation);
// Unregisters ('r') and closes; an unregistered stream is fatal.
void finish_input_file(DosFile *stream);
// Unregisters ('w'), flushes, commits to disk and closes.  Returns 1 when
// all that was written reached the file, 0 after the serious message
// "File_error:Unable to write file %s" (a full disk, say).
int finish_output_file(DosFile *stream);
// Closes every registered stream.  A file still open for output is not
// kept: it was never finished, and the file it was to replace stays as it
// was (dos_abandon).
void close_all_open_files();
// Writes the table as dump lines.
void list_open_files();
// 1 if any file is open (after writing the counts and the table as dump
// lines), else 0.
int open_files_report();
// 1 if the stream is registered for the operation ('r' or 'w'), else 0.
int file_is_open_for(DosFile *stream, char operation);
// The name the stream was opened by, or null when it is not registered.
const char *open_file_name(DosFile *stream);
