// The generated batch file qxbldg.bat and the response files it hands to the
// librarian (.lbm) and the linker (.exm).  The batch file calls the toolkit's
// master batch files qxcomp, qxlib and qxlink, found in the input directory
// or else in the toolkit home.  With /S every call is also written into
// qxbldg.sh (make/shell_script).
#pragma once
#include <string>

// "@echo off", the title line and, when the calls are wanted, the start of
// the log (with the listing of the input file under /L).
void write_batch_header();

// The directory (ending in a backslash) that holds a master file, NAME.bat
// or with /S the shell script NAME: the input directory, else the toolkit
// home, and for a shell script else the program's own directory, where the
// kit's scripts are installed.  When none holds it the console is told and
// the run ends (exit code 99), unless it is a master batch file beside the
// shell scripts of /S, whose call then names the toolkit home; without /S
// the console is told too that qxbld /S builds natively.
std::string find_master(const std::string &file_name, bool script);

// The compile, library and link calls with their response files, and the
// closing lines; or the report "Nothing to Compile/Lib/Link".  A run with
// names that DOS cannot carry (/S) writes the response files and the calls
// of qxbldg.sh, but qxbldg.bat, in place of its calls, only says which
// name and that qxbldg.sh builds the run.
void write_calls();
