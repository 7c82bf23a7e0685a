/* strbuf.h - text built up in a caller's fixed buffer.
 *
 * Appending never writes past the buffer: text that does not fit is cut
 * and the buffer remembers that it was.
 */
#ifndef STRBUF_H
#define STRBUF_H

#include "cdefs.h"

struct strbuf {
  char *buf;
  size_t size;    /* bytes of buf, the terminating NUL included */
  size_t len;
  int cut;        /* 1 once something did not fit */
};

/* Starts an empty text in buf of size bytes (size at least 1). */
void strbuf_init(struct strbuf *sb, char *buf, size_t size);

/* Appends one character. */
void strbuf_putc(struct strbuf *sb, char c);

/* Appends a NUL-terminated text. */
void strbuf_puts(struct strbuf *sb, const char *s);

/* Reverses the characters from position `from` to the end (digits come out backwards). */
void strbuf_reverse_from(struct strbuf *sb, size_t from);

#endif
