// The command line: QXVIEW <filename> <number>, the number choosing the card
// "QXBLD Documentation" (1) or "QXBLD Analysis" (2).
#pragma once
#include <cstdint>

#include "viewer/start_up.h"

// The card file and the card chosen on the command line.
extern char ORVfile_name[kShellTextSize];
extern char ORVcard_name[kShellTextSize];
// Arguments examined so far (it stops counting at the second).
extern int16_t argument_counter;

// Walks the command line.  Returns when the arguments are accepted; usage
// and argument errors are printed on standard output and end the program
// with status 1 (--help and --version end it with status 0).
void read_arguments(int argc, char **argv);
