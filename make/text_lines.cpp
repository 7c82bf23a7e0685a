// Reading a file's lines from its descriptor as the include scan takes them.
#include "make/text_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/dos_file.h"

namespace {

// Keeps the bytes not yet delivered and reads until the buffer is full or
// the file (or its text, at its Ctrl-Z) ends; what follows a read in the
// file decides whether a Ctrl-Z at its end ends the text.
void refill(TextLines &lines) {
  memmove(lines.buf, lines.buf + lines.pos, lines.len - lines.pos);
  lines.len -= lines.pos;
  lines.pos = 0;
  while (!lines.end && lines.len < sizeof lines.buf) {
    ssize_t got = read(lines.fd, lines.buf + lines.len, sizeof lines.buf - lines.len);
    if (got > 0) {
      long at = static_cast<long>(lseek(lines.fd, 0, SEEK_CUR)) - got;
      size_t text =
          dos_text_length_in_file(lines.fd, at, lines.buf + lines.len, static_cast<size_t>(got));
      lines.len += text;
      lines.end = text < static_cast<size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      lines.failed = got < 0;
      lines.end = true;
    }
  }
}

}  // namespace

void start_text_lines(TextLines &lines, int fd) {
  lines.fd = fd;
  lines.pos = lines.len = 0;
  lines.end = lines.failed = false;
}

size_t next_text_line(TextLines &lines, char *line, size_t size) {
  if (size == 0) return 0;
  // A line takes at most size bytes of the file: size - 1 characters, the
  // last of which may be a CR LF.
  if (lines.len - lines.pos < size) refill(lines);
  size_t done = 0;
  while (done + 1 < size && lines.pos < lines.len) {
    char c = lines.buf[lines.pos++];
    if (c == '\r') {
      // CR LF ends the line, and so does a CR alone.
      if (lines.pos < lines.len && lines.buf[lines.pos] == '\n') ++lines.pos;
      c = '\n';
    }
    line[done++] = c;
    if (c == '\n') break;
  }
  line[done] = '\0';
  return done;
}
