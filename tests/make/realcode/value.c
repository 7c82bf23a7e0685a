/* value.c - checked arithmetic on calculator values.
 *
 * Each check runs before the operation, so no signed overflow ever
 * happens in C terms.
 */
#include "value.h"

enum calc_error value_add(value_t a, value_t b, value_t *out)
{
  /* b is moved to the other side of the comparison, so the test itself cannot overflow. */
  if ((b > 0 && a > VALUE_MAX - b) || (b < 0 && a < VALUE_MIN - b))
    return CALC_EOVERFLOW;
  *out = a + b;
  return CALC_OK;
}

enum calc_error value_sub(value_t a, value_t b, value_t *out)
{
  if ((b < 0 && a > VALUE_MAX + b) || (b > 0 && a < VALUE_MIN + b))
    return CALC_EOVERFLOW;
  *out = a - b;
  return CALC_OK;
}

enum calc_error value_mul(value_t a, value_t b, value_t *out)
{
  if (a != 0 && b != 0) {
    /* Each sign pair divides the bound its product approaches. With different signs the positive
       operand is the divisor, so VALUE_MIN is never divided by -1. */
    if (a > 0 ? (b > 0 ? a > VALUE_MAX / b : b < VALUE_MIN / a)
              : (b > 0 ? a < VALUE_MIN / b : a < VALUE_MAX / b))
      return CALC_EOVERFLOW;
  }
  *out = a * b;
  return CALC_OK;
}

enum calc_error value_div(value_t a, value_t b, value_t *out)
{
  if (b == 0)
    return CALC_EDIVZERO;
  if (a == VALUE_MIN && b == -1)
    return CALC_EOVERFLOW;
  *out = a / b;
  return CALC_OK;
}

enum calc_error value_mod(value_t a, value_t b, value_t *out)
{
  /* VALUE_MIN % -1 would overflow in C, so a divisor of -1 gets its remainder 0 directly below. */
  if (b == 0)
    return CALC_EDIVZERO;
  *out = b == -1 ? 0 : a % b;
  return CALC_OK;
}

enum calc_error value_pow(value_t a, value_t b, value_t *out)
{
  value_t result = 1;
  enum calc_error err;

  if (b < 0)
    return CALC_EDOMAIN;
  /* 0, 1 and -1 never grow, so they are answered without looping b times; 0 to the power 0 gives
     1. */
  if (a == 0 || a == 1) {
    *out = b == 0 ? 1 : a;
    return CALC_OK;
  }
  if (a == -1) {
    *out = b % 2 == 0 ? 1 : -1;
    return CALC_OK;
  }
  /* |a| >= 2 overflows within VALUE_BITS steps, so the loop is short. */
  for (; b > 0; b--) {
    /* Products collect in result, which keeps *out untouched if a later step overflows. */
    err = value_mul(result, a, &result);
    if (err != CALC_OK)
      return err;
  }
  *out = result;
  return CALC_OK;
}

enum calc_error value_neg(value_t a, value_t *out)
{
  return value_sub(0, a, out);
}
