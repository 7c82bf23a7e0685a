// The command line: QXVIEW <filename> <number>, the number choosing the card
// "QXBLD Documentation" (1) or "QXBLD Analysis" (2).  The card file and the
// card chosen (ORVfile_name, ORVcard_name) are the display program's
// record's (viewer/state.h).
#pragma once

// Walks the command line.  Returns when the arguments are accepted; usage
// and argument errors are printed on standard output and end the program
// with status 1 (--help and --version end it with status 0), through
// Mend_program.
void read_arguments(int argc, char **argv);
