/* report.h - what qxcalc prints for each line and at the end.
 *
 *   = 42                             an expression's value
 *   x = 42                           an assignment
 *   line 3, column 5: overflow       an error
 *   6 lines, 1 error                 the closing count
 */
#ifndef REPORT_H
#define REPORT_H

#include <stdio.h>

#include "cdefs.h"
#include "calc.h"
#include "options.h"

/* Prints the result of input line `lineno` on out. */
void report_result(FILE *out, const struct options *opt, int lineno,
                   const struct calc_result *r);

/* Prints the closing count unless opt->quiet. */
void report_summary(FILE *out, const struct options *opt, int lines, int errors);

#endif
