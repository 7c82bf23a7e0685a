/* strbuf.c - bounded text building. */
#include "strbuf.h"

void strbuf_init(struct strbuf *sb, char *buf, size_t size)
{
  sb->buf = buf;
  sb->size = size;
  sb->len = 0;
  sb->cut = 0;
  buf[0] = '\0';
}

void strbuf_putc(struct strbuf *sb, char c)
{
  /* One byte stays reserved for the NUL: with size 4, the fourth character is refused and sets
     cut. */
  if (sb->len + 1 >= sb->size) {
    sb->cut = 1;
    return;
  }
  sb->buf[sb->len++] = c;
  sb->buf[sb->len] = '\0';
}

void strbuf_puts(struct strbuf *sb, const char *s)
{
  while (*s != '\0')
    strbuf_putc(sb, *s++);
}

void strbuf_reverse_from(struct strbuf *sb, size_t from)
{
  size_t i = from, j = sb->len;
  char t;

  /* Swaps from both ends inward; an empty or one-character tail never enters the loop. */
  while (i + 1 < j) {
    j--;
    t = sb->buf[i];
    sb->buf[i] = sb->buf[j];
    sb->buf[j] = t;
    i++;
  }
}
