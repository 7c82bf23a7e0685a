/* numfmt.h - values as text in decimal or hexadecimal. */
#ifndef NUMFMT_H
#define NUMFMT_H

#include "cdefs.h"
#include "value.h"
#include "strbuf.h"

/* Appends v in base 10 or 16 (hexadecimal as 0x1F, negative as -0x1F);
 * returns 0, or -1 for a base this build does not write. */
int numfmt_append(struct strbuf *sb, value_t v, int base);

#endif
