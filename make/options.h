// The start of a make run: banner, directories, the command-line options and
// their usage text, the documentation display, and the opening of the files.
#pragma once
#include <string>

// Banner, directories and options (steps 1 to 8 of a run's start).  Ends the
// run on a usage request (101), parameter errors (100) or when neither a run
// nor an analysis is asked for (110); --help and --version end it with 0.
void start_run(int argc, char **argv);

// Prints the usage text and ends the run with exit code 101.
[[noreturn]] void show_usage();

// Runs qxview.exe on qxbld.doc in place of the make utility (the run ends
// with its status); returns when either cannot be found or the viewer did not
// start.
void show_documentation();

// Opening phase: toolkit home, the output directory held against a second
// run (waiting while another holds it), input file, qxbldg.bat with its
// header, with /S qxbldg.sh with its own and, for an analysis, qxbldg.ht.
// Ends the run with 21, 22, 24 or 23 when a file cannot be opened (22 also
// when the output directory cannot be held).
void open_run_files();
