// The line reader: one shared 5000-byte buffer through which one stream at
// a time is read line by line, with the true byte offset of each next line.
// The reader cycles between idle (no buffer, no owner), owned (buffer and
// owner), ended (end seen; the buffer goes at the next call) and released
// (owner cleared by a call with a null line).  Its buffer holds the piece of
// the line just read; its state is the support library's record's.
#include "support/line_reader.h"

#include <cstring>

#include "machine/dos_file.h"
#include "support/file_table.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/state.h"

namespace {

void free_reader_buffer() {
  char *&buffer = the_support.reader_buffer;
  if (buffer) buffer = Mfree(buffer, kLineReaderSize);
}

}  // namespace

void release_line_reader(DosFile *stream) {
  if (!stream || stream != the_support.reader_owner) return;
  Mtrace(Mtrace_files, "closing Mgets, freeing the getsbuff file %p", static_cast<void *>(stream));
  free_reader_buffer();
  the_support.reader_owner = nullptr;
  the_support.reader_end_seen = false;
}

int Mgets(char *line, int max, DosFile *stream, int32_t *position, int16_t *too_long) {
  SupportState &s = the_support;
  Mtrace(Mtrace_files, "Mgets line %p, fin %p, getsbuff %p", static_cast<void *>(line),
         static_cast<void *>(stream), static_cast<void *>(s.reader_buffer));
  bool registered = file_is_open_for(stream, 'r');
  Mtrace(Mtrace_files, "using %p,  eof_proc %d, feof %d", static_cast<void *>(s.reader_owner),
         s.reader_end_seen, registered && dos_eof(stream));
  if (!registered) Mfatal("QX:Mgets file %p not open for read", static_cast<void *>(stream));
  if (s.reader_owner && s.reader_owner != stream)
    Mfatal("Attempt for two files to use Mgets: using %p, fin %p",
           static_cast<void *>(s.reader_owner), static_cast<void *>(stream));
  if (!line) {
    Mtrace(Mtrace_files, "Mgets NULL  line - might free getsbuff");
    release_line_reader(stream);
    s.reader_owner = nullptr;
    return 0;
  }
  if (s.reader_end_seen && dos_eof(stream)) {
    Mtrace(Mtrace_files, "Mgets %p eof done, free buffer and return 0",
           static_cast<void *>(stream));
    free_reader_buffer();
    return 0;
  }
  if (!s.reader_buffer) {
    Mtrace(Mtrace_files, "Mgets: allocate getsbuff file %p", static_cast<void *>(stream));
    s.reader_owner = stream;
    s.reader_buffer = static_cast<char *>(ORValloc(kLineReaderSize));
    s.reader_end_seen = false;
    s.reader_line_count = 0;
  }
  if (too_long) *too_long = 0;
  if (max < 1) max = 1;
  int n = 0;
  line[0] = '\0';
  for (;;) {
    int room = max - n < kLineReaderSize - 1 ? max - n : kLineReaderSize - 1;
    size_t got = dos_gets(stream, s.reader_buffer, static_cast<size_t>(room) + 1);
    if (dos_error(stream))
      Mserious("HI:file error in Mgets %p, linecount %d", static_cast<void *>(stream),
               s.reader_line_count);
    Mtrace(Mtrace_files, "got %d, getsb\n%.5000sEOgets", static_cast<int>(got), s.reader_buffer);
    if (memchr(s.reader_buffer, '\0', got)) {
      Mdump("Mgets zero byte after line %d near offset %ld", s.reader_line_count, dos_tell(stream));
      Mfatal("QX:EOF problem");
    }
    if (got == 0) {
      // The end of the data stands for one more byte, as a line end does.
      s.reader_end_seen = true;
      if (n == 0 || line[n - 1] != '\n') line[n++] = '\n';
      line[n] = '\0';
      Mtrace(Mtrace_files, "giving last feof %d, line %s", dos_eof(stream), line);
      if (position) *position = static_cast<int32_t>(dos_tell(stream) + 1);
      return 1;
    }
    memcpy(line + n, s.reader_buffer, got);
    n += static_cast<int>(got);
    line[n] = '\0';
    if (line[n - 1] == '\n') {
      if (position) *position = static_cast<int32_t>(dos_tell(stream));
      ++s.reader_line_count;
      Mtrace(Mtrace_files, "complete line %s", line);
      return 1;
    }
    if (n >= max) {
      Mserious("Line too long to handle %.30s", line);
      if (position) *position = static_cast<int32_t>(dos_tell(stream));
      if (too_long) *too_long = 1;
      return 1;
    }
  }
}
