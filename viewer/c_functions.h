// The C-function table: the routines that a card's actions may call by name
// ("C <name>" in a key definition or an action card).  The application
// fills it; the display program has the one routine "dummy".
#pragma once
#include <cstdint>

// A routine's name: 29 characters and the terminator.
inline constexpr int kCFunctionNameSize = 30;

// One row of the table: the name and the routine, which is given one text
// (the name of the action card that called it).
struct CFunctionEntry {
  char name[kCFunctionNameSize];
  void (*function)(const char *argument);
};

// The table's rows.
extern const CFunctionEntry C_function_table[];
// Rows in use: 0 at load, set to 1 by the main loop before the first card.
extern int16_t C_function_count;
