/* config.h - the calculator's fixed limits.
 *
 * Every table and buffer of the library is sized from these numbers, so a
 * line, a name or an expression that exceeds them is refused with an error
 * instead of being cut silently.
 */
#ifndef CONFIG_H
#define CONFIG_H

#define CALC_MAX_LINE   255  /* characters of one input line */
#define CALC_NAME_LEN   15   /* characters of a variable or function name */
#define CALC_MAX_NODES  128  /* nodes of one parsed line */
#define CALC_MAX_ARGS   3    /* arguments of one function call */
#define CALC_MAX_VARS   32   /* variables of one session */
#define CALC_MAX_DEPTH  48   /* nesting of parentheses and unary signs */

#endif
