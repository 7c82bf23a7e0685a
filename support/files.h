// The open-file table, the line reader and writer, and the search for files.
// Every file the program opens through its own code is registered here, so
// that a second opening for the same purpose is refused and whatever is still
// open at the end is reported and closed.  Names are DOS paths of at most 50
// characters, compared exactly.
#pragma once
#include <cstddef>
#include <cstdint>

struct DosFile;

// One registered stream, newest first in open_file_table.
struct OpenFile {
  OpenFile *next;
  char operation;   // 'r' input, 'w' output (appending is recorded as 'w')
  char *name;       // owned copy of the name as given to the open call
  DosFile *stream;
};

// The registered streams, newest first.
extern OpenFile *open_file_table;
// Open input entries.
extern int16_t open_input_count;
// Open output entries.
extern int16_t open_output_count;

// The program's own path (DOS form) and its directory (the path cut at its
// last backslash): owned copies kept by the application at start-up, where
// the colour file and the help file are looked for; null before.
extern char *ORVprogram_path;
extern char *ORVprogram_directory;

// Size of the buffers that receive a found path (Mlook_for_path_to).
inline constexpr size_t kPathSize = 160;
// Longest file name the table accepts.  On DOS it was 50; here the kit and
// card files are found under host directories that are often deeper, so the
// table takes every path the lookups can produce.
inline constexpr int kMaxFileName = kPathSize - 1;

// Opens for input and registers as 'r'; never null (failure is fatal).
DosFile *open_read_file(const char *name);
// Creates or empties for output and registers as 'w'; never null.
DosFile *open_write_file(const char *name);
// Opens for appending and registers as 'w'; never null.
DosFile *open_append_file(const char *name);
// The common worker of the three opens: operation 'r', 'w' or 'a'.
DosFile *new_file_pointer(const char *name, char operation);
// Unregisters ('r') and closes; an unregistered stream is fatal.
void finish_input_file(DosFile *stream);
// Unregisters ('w'), flushes, commits to disk and closes.
void finish_output_file(DosFile *stream);
// Closes every registered stream.
void close_all_open_files();
// Writes the table as dump lines.
void list_open_files();
// 1 if any file is open (after writing the counts and the table as dump
// lines), else 0.
int open_files_report();
// 1 if the stream is registered for the operation ('r' or 'w'), else 0.
int file_is_open_for(DosFile *stream, char operation);
// 1 if a normal file of that name exists, else 0 (also for a name holding
// the wildcards '*' or '?').
int file_exists(const char *name);
// 1 if the name begins with a separator (backslash or slash) or with a
// letter, a colon and a separator, else 0.
int is_full_path(const char *name);
// Looks for the file in the current directory, then in the directory (when
// not null), then in the toolkit home (QXKIT, default "c:\QXKIT\"); fills
// result (result_size bytes) with the path found, joined with one backslash,
// or with an empty string.  A full path is looked for only where it points;
// a place whose path does not fit result is passed over.
void Mlook_for_path_to(const char *name, char *result, size_t result_size,
                       const char *directory);
// Extracts a missing file from the archive data.cra (".dat") or ht.cra in
// the current directory with pkxarc; the caller tests again for the file.
void try_to_unarchive(const char *name);

// The engine reads its lines in chunks of at most this many characters (the
// maximum its Mgets calls give); a line buffer holds one byte more.
inline constexpr int kLineChunk = 149;

// Reads the next line of the stream (at most max characters, line holding
// max + 1 bytes); a delivered line ends in '\n' unless cut for length.
// *position (when given) receives the byte offset where the next line starts
// (where the remainder starts after a cut; one past the file's end after the
// last line); *too_long (when given) is set for a cut line.  A zero byte in
// the file is fatal.  A null line releases the reader.  Returns 1 when a line was
// delivered, 0 at the end of data or on release.  One stream at a time.
int Mgets(char *line, int max, DosFile *stream, int32_t *position, int16_t *too_long);
// Releases the line reader when the stream owns it (a stream being closed
// can no longer own it).
void release_line_reader(DosFile *stream);
// Appends bytes start..stop (stop < 0: to the end) of the named file to out.
void Mblock_append(DosFile *out, const char *input_name, int32_t start, int32_t stop);
// Buffered formatted output to the stream.  A null format flushes the buffer
// to the stream; a null stream (with a null format) releases the buffer.
void Mprintf(DosFile *stream, const char *format, ...) __attribute__((format(printf, 2, 3)));
