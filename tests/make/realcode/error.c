/* error.c - messages for the calculator's errors. */
#include "error.h"

/* Messages are found by using the error code as an index, so their order must match enum
   calc_error: CALC_EDIVZERO is 4 and finds "division by zero". */
static const char *const error_texts[] = {
  "no error",
  "syntax error",
  "too long",
  "number too large",
  "division by zero",
  "overflow",
  "argument out of range",
  "undefined variable",
  "unknown function",
  "wrong number of arguments",
  "no room left"
};

const char *error_text(enum calc_error err)
{
  /* The cast makes a negative code huge, so one comparison covers both ends. */
  if ((size_t) err >= COUNT_OF(error_texts))
    return "unknown error";
  return error_texts[err];
}
