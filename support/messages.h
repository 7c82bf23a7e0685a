// Messages for the user and the fatal error.  Where a message goes depends on
// ORVscreen_state: 'U' console (before the screen is set up), 'W' message
// window, 'T' console (while terminating).  For its users this also brings in
// the trace file (support/trace.h), the screen lines (support/screen_lines.h)
// and the message window (support/message_window.h), which every message
// passes through.
#pragma once
#include <cstdint>

#include "support/message_window.h"
#include "support/screen_lines.h"
#include "support/trace.h"

// 'U' start-up, 'W' windows are up, 'T' terminating.
extern char ORVscreen_state;

// Largest message: the shared buffer holds 799 characters and the zero.
inline constexpr int kMessageSize = 800;

// Beeps, discards type-ahead and shows a serious message.  Before the screen
// is set up ('U') it ends the program with the message prefixed by "S".
void Mserious(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Shows a message about something the user should know or fix.
void Muser(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Shows a confirmation message.
void Mok(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Ends the program through orderly_termination with the message as the reason.
[[noreturn]] void Mfatal(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Waits for a key, stores its scan code (when scan is not null) and returns
// its character code.  Ctrl-C ends the program.
int Mget_key(uint16_t *scan);

// Hook: the program's one orderly termination, which Mfatal ends in with its
// reason (the viewer gives ORVcleanup); it should not return.  Unset (or
// returning), the reason is printed on standard output and the program ends
// with status 1.
extern void (*orderly_termination)(const char *message);
