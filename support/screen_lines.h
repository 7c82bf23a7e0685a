// The frame's screen lines: the title line (row 0) and the status line (row
// 24).  The status line holds the progress text in columns 0 to 74, the tick
// in columns 75 and 76 and the free-memory indicator in columns 77 to 79;
// the key labels share the rest of it (support/key_labels.h).  Outside the
// windowed state the texts go to the console.  The lines' windows
// (Mtitle_window, Mstatus_window and Mthird_window, made at start-up) are the
// support library's record's (support/state.h).
#pragma once

// The screen rows of the title line and of the status line.
inline constexpr int kTitleRow = 0;
inline constexpr int kStatusRow = 24;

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
