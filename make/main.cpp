// qxbld: the toolkit's make utility for C programs.  It reads the make input
// file, time-stamps targets, sources and includes, and writes qxbldg.bat with
// the compile, library and link calls (and, on request, the analysis card
// file); it never runs the batch file itself.
#include "make/run.h"

int main(int argc, char **argv) { return run_qxbld(argc, argv); }
