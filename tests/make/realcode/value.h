/* value.h - calculator values and checked arithmetic on them.
 *
 * A value is a 64-bit signed integer.  Every operation checks its result:
 * it stores the result in *out and returns CALC_OK, or returns an error and
 * leaves *out unchanged.
 */
#ifndef VALUE_H
#define VALUE_H

#include "cdefs.h"
#include "vlimits.h"
#include "error.h"

typedef long long value_t;

/* a + b; CALC_EOVERFLOW when it does not fit. */
enum calc_error value_add(value_t a, value_t b, value_t *out);

/* a - b; CALC_EOVERFLOW when it does not fit. */
enum calc_error value_sub(value_t a, value_t b, value_t *out);

/* a * b; CALC_EOVERFLOW when it does not fit. */
enum calc_error value_mul(value_t a, value_t b, value_t *out);

/* a / b rounded toward zero; CALC_EDIVZERO, or CALC_EOVERFLOW for MIN / -1. */
enum calc_error value_div(value_t a, value_t b, value_t *out);

/* Remainder of a / b, with the sign of a; CALC_EDIVZERO when b is 0. */
enum calc_error value_mod(value_t a, value_t b, value_t *out);

/* a to the power b; CALC_EDOMAIN for b < 0, CALC_EOVERFLOW when too large. */
enum calc_error value_pow(value_t a, value_t b, value_t *out);

/* -a; CALC_EOVERFLOW for the most negative value. */
enum calc_error value_neg(value_t a, value_t *out);

#endif
