// Messages for the user and the fatal error.  Where a message goes depends on
// ORVscreen_state (the support library's record's, support/state.h): 'U'
// console (before the screen is set up), 'W' message window, 'T' console
// (while terminating).  For its users this also brings in
// the trace file (support/trace.h), the screen lines (support/screen_lines.h)
// and the message window (support/message_window.h), which every message
// passes through.
#pragma once
#include <cstdint>

#include "support/message_window.h"
#include "support/screen_lines.h"
#include "support/trace.h"

// Largest message: the shared buffer holds 799 characters and the zero.
inline constexpr int kMessageSize = 800;

// Beeps, discards type-ahead and shows a serious message.  Before the screen
// is set up ('U') it ends the program with the message prefixed by "S".
void Mserious(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Shows a message about something the user should know or fix.
void Muser(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Shows a confirmation message.
void Mok(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Ends the program through the hook orderly_termination (support/state.h)
// with the message as the reason.  Unset (or returning), the reason is
// printed on standard output and the program ends with status 1
// (Mend_program).
[[noreturn]] void Mfatal(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Waits for a key, stores its scan code (when scan is not null) and returns
// its character code.  Ctrl-C ends the program.
int Mget_key(uint16_t *scan);

// The end of a run of the program, carrying its exit status; at_once: the
// process ends without its exit handlers.  The program's main catches it
// and ends with the status, so that every way out of a run (the orderly
// termination, Mfatal without one, a usage error) ends in one place, where
// a test running the program's code catches it too.
struct ProgramEnd {
  int status;
  bool at_once;
};
// Ends the run with the status: throws ProgramEnd.
[[noreturn]] void Mend_program(int status, bool at_once = false);
