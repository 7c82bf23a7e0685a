// The start-up steps between the command line and the screen: the program's
// own path and directory, and the trace file the application may name; with
// the sizes of the shell's texts that start-up fills or leaves for later
// (the title and the trace file's name, ORVtitle and ORVtrace_name, are the
// display program's record's, viewer/state.h).
#pragma once

// Texts of 80 characters: the title, the file name and the card name.
inline constexpr int kShellTextSize = 81;
// The trace file name's buffer: at most 19 characters.
inline constexpr int kTraceNameSize = 20;

// The program's name in the completion line.
extern const char ORVprogram_name[];

// Keeps the program's own path and its directory.
void keep_program_path();
// Asks the application for a trace file name and opens the trace file when
// one is given; a name of 20 or more characters ends the program with
// status 1 (Mend_program).
void open_trace_file();
