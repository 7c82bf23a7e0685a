/* error.h - the errors a calculation can end with. */
#ifndef ERROR_H
#define ERROR_H

#include "cdefs.h"

enum calc_error {
  CALC_OK = 0,
  CALC_ESYNTAX,     /* the line is not an expression or assignment */
  CALC_ETOOLONG,    /* a line or name is longer than its limit */
  CALC_ENUMBER,     /* a number does not fit a value */
  CALC_EDIVZERO,    /* division or remainder by zero */
  CALC_EOVERFLOW,   /* a result does not fit a value */
  CALC_EDOMAIN,     /* an argument outside what the operation accepts */
  CALC_EUNDEFINED,  /* a variable that was never assigned */
  CALC_EFUNCTION,   /* a call of an unknown function */
  CALC_EARGS,       /* a call with the wrong number of arguments */
  CALC_EFULL        /* no room left for a node or variable */
};

/* The message for an error, such as "division by zero"; never NULL. */
const char *error_text(enum calc_error err);

#endif
