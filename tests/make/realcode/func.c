/* func.c - the table of built-in functions and their routines. */
#include <string.h>

#include "func.h"
#include "value.h"

#ifndef CALC_NO_BITOPS
  #include "bitops.h"
#endif

/* Built-ins share one signature and are reached by name through the table at the end, whose rows
   also hold the argument count that eval_call compares before calling. A routine returns an error
   code and writes its result through out; where one argument is to blame, it leaves that index in
   ctx->bad_arg for the error column. */
static enum calc_error fn_abs(eval_ctx *ctx CALC_UNUSED, const value_t *args, value_t *out)
{
  if (args[0] >= 0) {
    *out = args[0];
    return CALC_OK;
  }
  return value_neg(args[0], out);
}

static enum calc_error fn_min(eval_ctx *ctx CALC_UNUSED, const value_t *args, value_t *out)
{
  *out = args[0] < args[1] ? args[0] : args[1];
  return CALC_OK;
}

static enum calc_error fn_max(eval_ctx *ctx CALC_UNUSED, const value_t *args, value_t *out)
{
  *out = args[0] > args[1] ? args[0] : args[1];
  return CALC_OK;
}

static enum calc_error fn_gcd(eval_ctx *ctx, const value_t *args, value_t *out)
{
  value_t a, b, t;
  int i;

  /* The magnitude of VALUE_MIN does not fit a value_t, so it must be refused before the negations
     below. */
  for (i = 0; i < 2; i++)
    if (args[i] == VALUE_MIN) {
      ctx->bad_arg = i;
      return CALC_EOVERFLOW;
    }
  /* Every number divides zero, so two zeros have no greatest common divisor. */
  if (args[0] == 0 && args[1] == 0) {
    ctx->bad_arg = 0;
    return CALC_EDOMAIN;
  }
  a = args[0] < 0 ? -args[0] : args[0];
  b = args[1] < 0 ? -args[1] : args[1];
  /* Euclid's steps: 12 and 18 become 18 and 12, then 12 and 6, then 6 and 0, giving 6. A smaller
     first argument just costs one extra round. */
  while (b != 0) {
    t = a % b;
    a = b;
    b = t;
  }
  *out = a;
  return CALC_OK;
}

#ifndef CALC_NO_BITOPS
static enum calc_error fn_and(eval_ctx *ctx CALC_UNUSED, const value_t *args, value_t *out)
{
  *out = args[0] & args[1];
  return CALC_OK;
}

static enum calc_error fn_or(eval_ctx *ctx CALC_UNUSED, const value_t *args, value_t *out)
{
  *out = args[0] | args[1];
  return CALC_OK;
}

static enum calc_error fn_xor(eval_ctx *ctx CALC_UNUSED, const value_t *args, value_t *out)
{
  *out = args[0] ^ args[1];
  return CALC_OK;
}

/* a shifted left by n, as a multiplication so that overflow is caught. */
static enum calc_error fn_shl(eval_ctx *ctx, const value_t *args, value_t *out)
{
  enum calc_error err;

  /* This check must come before the shift below, since C leaves a negative count undefined. A
     valid call such as shl(3, 4) computes 3 * 16 = 48. */
  if (args[1] < 0 || args[1] > BITOPS_MAX_SHIFT) {
    ctx->bad_arg = 1;
    return CALC_EDOMAIN;
  }
  err = value_mul(args[0], (value_t) 1 << args[1], out);
  /* The count has passed its check, so an overflow is put down to the first argument. */
  if (err != CALC_OK)
    ctx->bad_arg = 0;
  return err;
}
#else
#define BITOPS_FUNCS
#endif

static const struct func_entry funcs[] = {
  { "abs", 1, fn_abs },
  { "min", 2, fn_min },
  { "max", 2, fn_max },
  { "gcd", 2, fn_gcd },
  BITOPS_FUNCS
};

const struct func_entry *func_find(const char *name)
{
  size_t i;

  for (i = 0; i < COUNT_OF(funcs); i++)
    if (strcmp(funcs[i].name, name) == 0)
      return &funcs[i];
  return NULL;
}
