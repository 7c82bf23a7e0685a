/* calc.h - the calculator library: one line in, one result out.
 *
 * A session keeps its variables from line to line.  A line is an
 * expression ("3 * (x + 1)") or an assignment ("x = 7"); names of
 * built-in functions are abs, min, max, gcd, and, or, xor and shl.
 */
#ifndef CALC_H
#define CALC_H

#include "cdefs.h"
#include "value.h"
#include "error.h"
#include "symtab.h"
#include "ast.h"

struct calc {
  struct symtab vars;
  struct node_pool pool;   /* the nodes of the line being computed */
};

struct calc_result {
  enum calc_error error;
  int column;                     /* on error: where, counting from 1 */
  value_t value;                  /* without error: the line's value */
  int assigned;                   /* 1 when the line assigned a variable */
  char name[CALC_NAME_LEN + 1];   /* that variable */
};

/* Starts a session with no variables. */
void calc_init(struct calc *c);

/* Computes one line (a trailing newline is allowed); an error changes no variable. */
struct calc_result calc_line(struct calc *c, const char *line);

#endif
