/* readln.h - reading input lines that fit a fixed buffer. */
#ifndef READLN_H
#define READLN_H

#include <stdio.h>

#include "cdefs.h"

/* Reads one line into buf without its line end (LF or CR LF); returns 0 at
 * the end of the input, -1 for a line longer than size - 1, whose rest is
 * then skipped so it is not taken for the next line, else 1. */
int readln(FILE *in, char *buf, int size);

#endif
