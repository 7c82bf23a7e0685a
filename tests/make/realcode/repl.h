/* repl.h - reading a file of calculator lines and printing each result.
 *
 * Empty lines and lines whose first non-blank character is '#' are
 * comments; they are skipped but still counted for the line numbers.
 */
#ifndef REPL_H
#define REPL_H

#include <stdio.h>

#include "cdefs.h"
#include "calc.h"
#include "options.h"

struct repl_counts {
  int lines;    /* lines computed */
  int errors;   /* of those, lines that ended with an error */
};

/* Computes every line of in in one session, printing results on out. */
struct repl_counts repl_run(FILE *in, FILE *out, const struct options *opt);

#endif
