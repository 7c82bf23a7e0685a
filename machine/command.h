// Running outside programs as DOS ran them: a command line through the
// command interpreter ($COMSPEC when set, else /bin/sh, started as
// `interp -c command`), or a program in place of the running one.
#pragma once
#include <string>

// Runs a command line and waits for it, as system() does: the command in a
// process group of its own, Ctrl-C and Ctrl-\ ignored here meanwhile.  With
// show_output the terminal is handed to the command while it runs (its
// foreground too, so those keys reach the command); otherwise it reads
// nothing and its standard output and standard error go to the null
// device.  Returns the command's exit status, or a negative number when the
// interpreter could not be started.
int dos_system(const char *command, bool show_output);

// For a signal that ends the program: ends the command running, if any, and
// everything in its process group (with SIGHUP for SIGHUP, else SIGTERM),
// and takes the terminal's foreground back.  Safe in a signal handler.
void command_end_running(int host_signal);

// Quotes a text for the interpreter so that it stays one plain word.
std::string dos_quote_word(const char *text);

// Runs a program (a DOS path; NAME.EXE finds the host executable NAME) with
// its arguments (argv style, argv[0] the program's name, null-terminated),
// waits for it and returns its exit status, or -1 when it could not start.
int dos_run_program(const char *dos_program, char *const argv[]);
