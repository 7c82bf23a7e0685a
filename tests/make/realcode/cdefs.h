/* cdefs.h - definitions every file of the calculator uses.
 *
 * The fixed limits, the size type and the small macros that the library
 * and the program share.  Include it first.
 */
#ifndef CDEFS_H
#define CDEFS_H

#include <stddef.h>
#include "config.h"

/* Number of elements of an array (not of a pointer). */
#define COUNT_OF(a) (sizeof (a) / sizeof (a)[0])

/* Marks a parameter that a routine of a common signature does not need. */
#ifdef __GNUC__
#  define CALC_UNUSED __attribute__((unused))
#else
#  define CALC_UNUSED
#endif

#endif
