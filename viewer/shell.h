// The display program's shell: its program-wide state and the steps of its
// start-up and main loop, and its one way out, ORVcleanup, which the layers
// below reach through the hooks the shell sets at start-up.
#pragma once
#include <cstdint>

struct CFunctionRow;

// Texts of 80 characters: the title, the file name and the card name.
inline constexpr int kShellTextSize = 81;
// The trace file name's buffer: at most 19 characters.
inline constexpr int kTraceNameSize = 20;

// The title line's text, "Hypertext Display" until the main loop adds the card.
extern char ORVtitle[kShellTextSize];
// The program's name in the completion line.
extern const char ORVprogram_name[];
// The trace file's name; only APPLtrace_name fills it (the viewer gives none).
extern char ORVtrace_name[kTraceNameSize];
// The card file and the card chosen on the command line.
extern char ORVfile_name[kShellTextSize];
extern char ORVcard_name[kShellTextSize];
// Arguments examined so far (it stops counting at the second).
extern int16_t argument_counter;

// The display program's rows of the C-function table and their number; the
// main loop puts them in use.
extern CFunctionRow viewer_c_functions[];
extern const int16_t ORVc_function_rows;

// Gives the layers below the routines they call upward, before anything
// else runs: the end of keyboard input and Mfatal end in ORVcleanup, the
// screen's adapter fixes the named colours, a form's F1 and the engine's
// mouse reinstallation reach the viewer's routines, and the engine's
// C-function table is the viewer's.
void install_hooks();
// Walks the command line.  Returns when the arguments are accepted; usage
// and argument errors are printed on standard output and end the program
// with status 1 (--help and --version end it with status 0).
void read_arguments(int argc, char **argv);
// Keeps the program's own path and its directory.
void keep_program_path();
// Asks the application for a trace file name and opens the trace file when
// one is given; a name of 20 or more characters ends the program.
void open_trace_file();
// Takes the screen: state 'W', the adapter, the cleared screen kept as the
// background, bright backgrounds, no cursor, and the status, third and
// title lines.
void set_up_screen();
// Shows the first card until the user agrees to quit.
void main_loop();

// Installs the handlers that end the program through ORVcleanup on a
// termination, interrupt, hang-up, abort, processor fault or floating-point
// error.
void install_signal_handlers();
// Ends the program for a termination, interrupt, abort or processor fault.
void catch_dead(int host_signal);
// Ends the program for a floating-point error, naming its cause first.
void floating_point_handler(int host_signal, int cause);

// The program's one orderly termination (a null message is a normal end);
// never returns.
[[noreturn]] void ORVcleanup(const char *message);

// Application hooks, called by the library at fixed points.
// Called by ORVcleanup near its end with its message (null: normal end).
void APPLcleanup(const char *message);
// Called once at start-up with the trace file name buffer (20 bytes).
void APPLtrace_name(char *buffer);
// Called by floating_point_handler before the program ends.
void APPLfloat_error();
