/* options.h - the command line of qxcalc.
 *
 *   qxcalc [-x] [-q] [file]
 *
 * -x writes results in hexadecimal, -q leaves out the closing count; the
 * lines are read from file, or from standard input without one.
 */
#ifndef OPTIONS_H
#define OPTIONS_H

#include "cdefs.h"

struct options {
  int base;           /* 10, or 16 with -x */
  int quiet;          /* 1 with -q */
  const char *file;   /* the input file, or NULL for standard input */
};

/* Reads argv into *opt; returns 0, or -1 after printing the usage on stderr. */
int options_parse(struct options *opt, int argc, char **argv);

#endif
