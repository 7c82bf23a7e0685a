/* func.h - the built-in functions, such as min, max and gcd.
 *
 * A built-in checks its arguments like any operation on values; on an
 * argument it refuses, it sets ctx->bad_arg so the error points there.
 */
#ifndef FUNC_H
#define FUNC_H

#include "cdefs.h"
#include "value.h"
#include "error.h"
#include "eval.h"

typedef enum calc_error (*func_impl)(eval_ctx *ctx, const value_t *args, value_t *out);

struct func_entry {
  const char *name;
  int nargs;         /* the number of arguments it takes */
  func_impl impl;
};

/* The built-in of that name, or NULL. */
const struct func_entry *func_find(const char *name);

#endif
