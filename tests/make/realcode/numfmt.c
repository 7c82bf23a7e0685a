/* numfmt.c - writing values in an output base.
 *
 * Digits are taken from the magnitude as an unsigned number, so the most
 * negative value is written like any other.
 */
#include "numfmt.h"

#ifdef CALC_DECIMAL_ONLY
#  define NUMFMT_MAX_BASE 10
#  define DIGIT_CHAR(d) ((char) ('0' + (d)))
#else
#  include "digits.h"
#  define NUMFMT_MAX_BASE DIGITS_MAX_BASE
#endif

int numfmt_append(struct strbuf *sb, value_t v, int base)
{
  unsigned long long m;
  size_t start;

  if (base != 10 && base != 16)
    return -1;
  if (base > NUMFMT_MAX_BASE)
    return -1;
  m = v < 0 ? 0ULL - (unsigned long long) v : (unsigned long long) v;
  if (v < 0)
    strbuf_putc(sb, '-');
  if (base == 16)
    strbuf_puts(sb, "0x");
  start = sb->len;
  do {
    strbuf_putc(sb, DIGIT_CHAR(m % (unsigned) base));
    m /= (unsigned) base;
  } while (m != 0);
  strbuf_reverse_from(sb, start);
  return 0;
}
