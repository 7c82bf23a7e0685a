// Messages for the user, the fatal error, the developer's trace file and the
// two screen lines (title at row 0, status at row 24) with the activity tick
// and the free-memory indicator.  Where a message goes depends on
// ORVscreen_state: 'U' console (before the screen is set up), 'W' message
// window, 'T' console (while terminating).
#pragma once
#include <cstdint>

struct DosFile;
struct Window;

// 'U' start-up, 'W' windows are up, 'T' terminating.
extern char ORVscreen_state;
// Non-zero: every trace line is written whatever its switch, and the trace
// file is committed after each Mtrace and Mdump line.
extern int16_t Mtrace_all;

// Module trace switches (the first argument of Mtrace); fixed at build time.
inline constexpr int16_t Mtrace_keys = 0;       // key definitions and labels
inline constexpr int16_t Mtrace_print = 0;      // printing cards
inline constexpr int16_t Mtrace_mouse = 0;      // mouse events
inline constexpr int16_t Mtrace_lists = 0;      // list library
inline constexpr int16_t Mtrace_memory = 0;     // memory manager
inline constexpr int16_t Mtrace_entry = 0;      // data entry and prompts
inline constexpr int16_t Mtrace_hypertext = 0;  // hypertext engine
inline constexpr int16_t Mtrace_files = 0;      // open-file table and line I/O
inline constexpr int16_t Mtrace_strings = 0;    // string functions
inline constexpr int16_t Mtrace_messages = 0;   // messages, screen lines and colours

// The trace file, or null (the viewer normally runs without one).  Dropped
// (set to null, not closed) when a write to it fails.
extern DosFile *Mtrace_file;

// The screen rows of the title line and of the status line.
inline constexpr int kTitleRow = 0;
inline constexpr int kStatusRow = 24;

// The frame's one-row windows, made at start-up; null until then.
extern Window *Mtitle_window;   // title line, row kTitleRow
extern Window *Mstatus_window;  // status line, row kStatusRow
extern Window *Mthird_window;   // a third line, made but not shown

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
// Writes a "T:" trace line when the module switch or Mtrace_all is on.
void Mtrace(int16_t module_switch, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// Turns the tick and writes a "D:" dump line into the trace file.
void Mdump(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Shows the text (trailing white space is cut off in place) in the message
// window in the given colours and waits for a key.  State 'W' only.
void Mshow_message(int foreground, int background, char *text);
// Replaces the title line (console outside state 'W').
void Mdisplay_title(const char *text);
// Writes the text into the right half of the title line.
void Mdisplay_error(const char *text);
// Replaces the progress text of the status line (columns 0 to 74).
void Mdisplay_progress(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Writes a 40-column text at column 30 of the status line.
void Mdisplay_extra_progress(const char *text);
// Refreshes the free-memory indicator (kilobytes, columns 77 to 79).
void Mshow_memory_left();
// Shows activity: a blank turns the tick at column 76, any other character
// is shown at column 75; on the console while terminating ('.' for a blank).
void Mtick(char character);
// Waits for a key, stores its scan code (when scan is not null) and returns
// its character code.  Ctrl-C ends the program.
int Mget_key(uint16_t *scan);

// Hook: the program's one orderly termination, which Mfatal ends in with its
// reason (the viewer gives ORVcleanup); it should not return.  Unset (or
// returning), the reason is printed on standard output and the program ends
// with status 1.
extern void (*orderly_termination)(const char *message);
