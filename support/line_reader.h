// The line reader: one shared 5000-byte buffer through which one stream at a
// time is read line by line, with the true byte offset of each next line.
#pragma once
#include <cstdint>

struct DosFile;

// The engine reads its lines in chunks of at most this many characters (the
// maximum its Mgets calls give); a line buffer holds one byte more.
inline constexpr int kLineChunk = 149;
// The shared buffer the reader takes from the heap on its first line.
inline constexpr int32_t kLineReaderSize = 5000;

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
