// The generated shell script qxbldg.sh (/S): the build of qxbldg.bat for
// this host, a POSIX sh script with host paths.  It makes the same calls in
// the same order, with the same arguments and response files, to the shell
// scripts qxcomp, qxlib and qxlink, found as the master batch files are
// found (the input directory, then the toolkit home), and says every
// message of the run as the batch file echoes it.
//
// Every name and argument stands in single quotes, so that no name changes
// what a line means.  The whole build is one function that the script's
// last lines call: a script cut short is no script the shell runs, and the
// script of an aborted run says its messages, builds nothing and ends with
// status 99.  The library and link calls get the target's extension as a
// last argument of their own, so that the kit's scripts name the file as
// the make input file does.
//
// When it runs, the compiles go up to QX_JOBS at once (default: the cores),
// each step's output kept together and added to the log makeoutg; the
// library steps, then the link steps follow, each phase only after the one
// before has fully succeeded.  The first failing step ends the script with
// that step's status; a failing compile does so once the running ones have
// ended, and with the test word TEST no compile starts after one has failed.
// Its last line then names every source, library or program whose step
// failed, with the step's status; a script that succeeds ends with a line
// of what it compiled, archived and linked.
#pragma once
#include <string>

struct ExeTarget;
struct LibTarget;
struct SourceFile;

// The script's fixed part and the start of the build: its title, QXERR and
// the log started afresh (with the listing of the input file under /L).
void write_script_header();

// Says one line of a message.
void script_say(const std::string &text);

// One compile call (started as the phase allows), the end of the compiles,
// one library call, one link call; master_dir is the DOS directory that
// holds the script.
void script_compile(const std::string &master_dir, const SourceFile *source);
void script_compiles_end();
void script_library(const std::string &master_dir, const LibTarget *lib);
void script_link(const std::string &master_dir, const ExeTarget *exe);

// The closing line of a build that made calls.
void script_build_end();

// The closing lines of /HY: wait for Enter, then show the analysis with the
// viewer (a DOS path; empty when it was not found).
void script_display(const std::string &viewer);

// Ends the build function and calls it (for an aborted run, with every
// step left out and status 99), then closes the script; false when it could
// not be written in full.
bool finish_script();
