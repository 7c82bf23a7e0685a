/* total.h - the running total of calcsum. */
#ifndef TOTAL_H
#define TOTAL_H

#include <stdio.h>

#include "calc.h"

struct total {
  value_t sum;
  int errors;   /* lines left out */
};

/* Adds the result of input line `lineno`, or reports on out why it is left out. */
void total_add(struct total *t, FILE *out, int lineno, const struct calc_result *r);

/* Prints "sum = N" on out. */
void total_print(const struct total *t, FILE *out);

#endif
