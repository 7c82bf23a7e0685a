// The buffered writer: formatted output collected in one 5051-byte buffer
// and written in large pieces.  The buffer is not tied to a stream; callers
// flush (null format) before switching streams and before closing one.
#include "support/line_writer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "machine/dos_file.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/state.h"

namespace {

// The last byte is reserved for the terminating null, so the buffer holds at most 5050 characters.
constexpr int kWriterText = kLineWriterSize - 1;

// Writes the buffered text to the stream.  A failed write is told once for
// the stream (a full disk fails every write after the first); its owner
// tells the user again when it finishes the file and finds it not written
// in full.
void write_buffer(DosFile *stream) {
  SupportState &s = the_support;
  bool failed_before = dos_error(stream);
  bool written = dos_write(stream, s.writer_buffer, static_cast<size_t>(s.writer_length)) ==
                 static_cast<size_t>(s.writer_length);
  if ((!written || dos_error(stream)) && !failed_before) Mserious("QX:Mprintf:file error");
}

// Writes the buffered text to the stream and empties the buffer.
void flush_writer(DosFile *stream) {
  SupportState &s = the_support;
  if (s.writer_length > 0) {
    Mtrace(Mtrace_files, "writing %d,%s", s.writer_length, s.writer_buffer);
    if (strlen(s.writer_buffer) != static_cast<size_t>(s.writer_length)) {
      Mserious("QX:Mprintf - length conflict");
      Mtrace(Mtrace_files, "buf_length %d, buffer %.5050s", s.writer_length, s.writer_buffer);
    }
    write_buffer(stream);
  }
  s.writer_length = 0;
  s.writer_buffer[0] = '\0';
}

}  // namespace

void Mprintf(DosFile *stream, const char *format, ...) {
  SupportState &s = the_support;
  Mtrace(Mtrace_files, "Mprintf buf_len %d, buf %p", s.writer_length,
         static_cast<void *>(s.writer_buffer));
  if (!format) {
    Mtrace(Mtrace_files, "NULL format");
    if (stream) {
      if (s.writer_buffer) flush_writer(stream);
      return;
    }
  }
  if (!stream) {
    Mtrace(Mtrace_files, "might free buffer");
    if (s.writer_buffer) {
      Mtrace(Mtrace_files, "yes, free Mprintf buffer");
      s.writer_buffer = Mfree(s.writer_buffer, kLineWriterSize);
    }
    s.writer_length = 0;
    return;
  }
  if (!s.writer_buffer) {
    Mtrace(Mtrace_files, "new printf buffer");
    s.writer_buffer = static_cast<char *>(ORValloc(kLineWriterSize));
    s.writer_buffer[0] = '\0';
    s.writer_length = 0;
  }
  if (!format[0]) return;
  char text[kLineWriterSize];
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  if (n < 0) return;
  if (n > kWriterText) {
    Mserious("QX:Mprintf string starting %.20s too long", text);
    n = kWriterText;
  }
  Mtrace(Mtrace_files, "to write %.20s", text);
  if (s.writer_length + n <= kWriterText) {
    memcpy(s.writer_buffer + s.writer_length, text, static_cast<size_t>(n) + 1);
    s.writer_length += n;
    return;
  }
  Mtrace(Mtrace_files, "full--writing %.10s, len %d", s.writer_buffer, s.writer_length);
  // A failed write (a full disk) does not end the program: the file's
  // owner finds it not written in full when it finishes it.
  write_buffer(stream);
  memcpy(s.writer_buffer, text, static_cast<size_t>(n) + 1);
  s.writer_length = n;
}
