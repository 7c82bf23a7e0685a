// The developer's trace file: "T:" lines written under a module switch and
// "D:" dump lines, each preceded by its newline.  The viewer names no trace
// file, so by default nothing is written.  The trace file and the switch
// Mtrace_all, which writes every trace line and commits the file after
// each, are the support library's record's (support/state.h).
#pragma once
#include <cstdint>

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

// Writes a "T:" trace line when the module switch or Mtrace_all is on.  A
// failed write drops the file and ends the program.
void Mtrace(int16_t module_switch, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// Turns the tick and writes a "D:" dump line into the trace file.  A failed
// write drops the file and ends the program.
void Mdump(const char *format, ...) __attribute__((format(printf, 1, 2)));
