/* eval.h - computing the value of a parsed line.
 *
 * The built-in functions of func.h take the evaluation context, and the
 * context holds the lookup of built-ins, so each header includes the
 * other; eval_ctx is declared before func.h is read.
 */
#ifndef EVAL_H
#define EVAL_H

#include "cdefs.h"
#include "value.h"
#include "error.h"

typedef struct eval_ctx eval_ctx;

#include "func.h"
#include "ast.h"
#include "symtab.h"

struct eval_ctx {
  struct symtab *vars;
  const struct node_pool *pool;
  const struct func_entry *(*find)(const char *name);  /* built-in lookup, such as func_find */
  int bad_arg;                    /* set by a built-in: index of the argument at fault */
  int column;                     /* on error: where it happened */
};

/* Computes node `index` of ctx->pool into *out; on error ctx->column says where. */
enum calc_error eval_node(eval_ctx *ctx, int index, value_t *out);

#endif
