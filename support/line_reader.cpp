// The line reader: one shared 5000-byte buffer through which one stream at
// a time is read line by line, with the true byte offset of each next line.
// The reader cycles between idle (no buffer, no owner), owned (buffer and
// owner), ended (end seen; the buffer goes at the next call) and released
// (owner cleared by a call with a null line).
#include "support/line_reader.h"

#include <cstring>

#include "machine/dos_file.h"
#include "support/file_table.h"
#include "support/memory.h"
#include "support/messages.h"

namespace {

char *reader_buffer = nullptr;  // holds the piece of the line just read
DosFile *reader_owner = nullptr;
bool end_seen = false;
int16_t line_count = 0;  // complete lines since the buffer was made

void free_reader_buffer() {
  if (reader_buffer) reader_buffer = Mfree(reader_buffer, kLineReaderSize);
}

}  // namespace

void release_line_reader(DosFile *stream) {
  if (!stream || stream != reader_owner) return;
  Mtrace(Mtrace_files, "closing Mgets, freeing the getsbuff file %p", static_cast<void *>(stream));
  free_reader_buffer();
  reader_owner = nullptr;
  end_seen = false;
}

int Mgets(char *line, int max, DosFile *stream, int32_t *position, int16_t *too_long) {
  Mtrace(Mtrace_files, "Mgets line %p, fin %p, getsbuff %p", static_cast<void *>(line),
         static_cast<void *>(stream), static_cast<void *>(reader_buffer));
  bool registered = file_is_open_for(stream, 'r');
  Mtrace(Mtrace_files, "using %p,  eof_proc %d, feof %d", static_cast<void *>(reader_owner),
         end_seen, registered && dos_eof(stream));
  if (!registered) Mfatal("QX:Mgets file %p not open for read", static_cast<void *>(stream));
  if (reader_owner && reader_owner != stream)
    Mfatal("Attempt for two files to use Mgets: using %p, fin %p",
           static_cast<void *>(reader_owner), static_cast<void *>(stream));
  if (!line) {
    Mtrace(Mtrace_files, "Mgets NULL  line - might free getsbuff");
    release_line_reader(stream);
    reader_owner = nullptr;
    return 0;
  }
  if (end_seen && dos_eof(stream)) {
    Mtrace(Mtrace_files, "Mgets %p eof done, free buffer and return 0",
           static_cast<void *>(stream));
    free_reader_buffer();
    return 0;
  }
  if (!reader_buffer) {
    Mtrace(Mtrace_files, "Mgets: allocate getsbuff file %p", static_cast<void *>(stream));
    reader_owner = stream;
    reader_buffer = static_cast<char *>(ORValloc(kLineReaderSize));
    end_seen = false;
    line_count = 0;
  }
  if (too_long) *too_long = 0;
  if (max < 1) max = 1;
  int n = 0;
  line[0] = '\0';
  for (;;) {
    int room = max - n < kLineReaderSize - 1 ? max - n : kLineReaderSize - 1;
    size_t got = dos_gets(stream, reader_buffer, static_cast<size_t>(room) + 1);
    if (dos_error(stream))
      Mserious("HI:file error in Mgets %p, linecount %d", static_cast<void *>(stream), line_count);
    Mtrace(Mtrace_files, "got %d, getsb\n%.5000sEOgets", static_cast<int>(got), reader_buffer);
    if (memchr(reader_buffer, '\0', got)) {
      Mdump("Mgets zero byte after line %d near offset %ld", line_count, dos_tell(stream));
      Mfatal("QX:EOF problem");
    }
    if (got == 0) {
      // The end of the data stands for one more byte, as a line end does.
      end_seen = true;
      if (n == 0 || line[n - 1] != '\n') line[n++] = '\n';
      line[n] = '\0';
      Mtrace(Mtrace_files, "giving last feof %d, line %s", dos_eof(stream), line);
      if (position) *position = static_cast<int32_t>(dos_tell(stream) + 1);
      return 1;
    }
    memcpy(line + n, reader_buffer, got);
    n += static_cast<int>(got);
    line[n] = '\0';
    if (line[n - 1] == '\n') {
      if (position) *position = static_cast<int32_t>(dos_tell(stream));
      ++line_count;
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
