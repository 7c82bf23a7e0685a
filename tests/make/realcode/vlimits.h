/* vlimits.h - the range of a calculator value.
 *
 * Values are 64-bit signed integers; these bounds are what the overflow
 * checks of value.c compare against.
 */
#ifndef VLIMITS_H
#define VLIMITS_H

#include <limits.h>

#define VALUE_MAX   LLONG_MAX
#define VALUE_MIN   LLONG_MIN
#define VALUE_BITS  64

/* Longest decimal or hexadecimal text of a value, sign included. */
#define VALUE_TEXT_LEN 22

#endif
