/* eval.c - the value of a parsed line, computed from its root node down.
 *
 * An assignment stores into the session's variables only when its whole
 * right side was computed, so a failed line changes nothing.
 */
#include "eval.h"
#include "func.h"

/* The tree is walked recursively, with operands computed before the operation that uses them.
   Error codes return up the call chain, while the column goes into the shared context where the
   failure is found; callers pass a child's error on without touching that column. */
static enum calc_error fail(eval_ctx *ctx, enum calc_error err, int column)
{
  ctx->column = column;
  return err;
}

static enum calc_error apply(char op, value_t a, value_t b, value_t *out)
{
  switch (op) {
  case '+': return value_add(a, b, out);
  case '-': return value_sub(a, b, out);
  case '*': return value_mul(a, b, out);
  case '/': return value_div(a, b, out);
  case '%': return value_mod(a, b, out);
  /* The parser builds binary nodes with six operators, so only '^' arrives here. */
  default:  return value_pow(a, b, out);
  }
}

static enum calc_error eval_call(eval_ctx *ctx, const struct node *n, value_t *out)
{
  const struct func_entry *f = ctx->find(n->name);
  value_t args[CALC_MAX_ARGS];
  enum calc_error err;
  int i;

  if (f == NULL)
    return fail(ctx, CALC_EFUNCTION, n->column);
  /* The routines index args without checking, so the count must match before one is called. */
  if (f->nargs != n->nargs)
    return fail(ctx, CALC_EARGS, n->column);
  for (i = 0; i < n->nargs; i++) {
    err = eval_node(ctx, n->args[i], &args[i]);
    if (err != CALC_OK)
      return err;
  }
  /* A routine may fail without naming an argument, as fn_abs can. Without this reset, the zero
     that calc_line puts in the context would blame the first argument. */
  ctx->bad_arg = -1;
  err = f->impl(ctx, args, out);
  if (err == CALC_OK)
    return CALC_OK;
  if (ctx->bad_arg >= 0)
    return fail(ctx, err, ast_cnode(ctx->pool, n->args[ctx->bad_arg])->column);
  return fail(ctx, err, n->column);
}

enum calc_error eval_node(eval_ctx *ctx, int index, value_t *out)
{
  const struct node *n = ast_cnode(ctx->pool, index);
  const struct symbol *sym;
  value_t a, b;
  enum calc_error err;

  switch (n->kind) {
  case NODE_NUMBER:
    *out = n->number;
    return CALC_OK;
  case NODE_VAR:
    sym = symtab_find(ctx->vars, n->name);
    if (sym == NULL)
      return fail(ctx, CALC_EUNDEFINED, n->column);
    *out = sym->value;
    return CALC_OK;
  case NODE_NEG:
    err = eval_node(ctx, n->left, &a);
    if (err == CALC_OK && (err = value_neg(a, out)) != CALC_OK)
      return fail(ctx, err, n->column);
    return err;
  case NODE_BINARY:
    err = eval_node(ctx, n->left, &a);
    if (err == CALC_OK)
      err = eval_node(ctx, n->right, &b);
    /* A failed left side skips the right one, and apply runs only when both a and b are set. */
    if (err == CALC_OK && (err = apply(n->op, a, b, out)) != CALC_OK)
      return fail(ctx, err, n->column);
    return err;
  case NODE_CALL:
    return eval_call(ctx, n, out);
  default:
    /* Only NODE_ASSIGN is left. The right side is read before the store, so "x = x + 1" fails
       while x is undefined. */
    err = eval_node(ctx, n->left, &a);
    if (err == CALC_OK && (err = symtab_set(ctx->vars, n->name, a)) != CALC_OK)
      return fail(ctx, err, n->column);
    if (err == CALC_OK)
      *out = a;
    return err;
  }
}
