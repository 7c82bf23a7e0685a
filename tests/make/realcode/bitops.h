/* bitops.h - the bitwise built-ins as rows of the function table.
 *
 * func.c defines the routines and puts BITOPS_FUNCS into its table, so a
 * build without them (CALC_NO_BITOPS) drops both together.
 */
#ifndef BITOPS_H
#define BITOPS_H

#define BITOPS_FUNCS \
  { "and", 2, fn_and }, \
  { "or",  2, fn_or  }, \
  { "xor", 2, fn_xor }, \
  { "shl", 2, fn_shl },

/* Shifts beyond this count are refused as out of range. */
#define BITOPS_MAX_SHIFT 62

#endif
