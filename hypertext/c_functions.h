// The table of functions that cards call by name: the "C" actions of key
// definitions and of action cards look a name up in it and call its
// function with the calling card's name.  The application fills the rows.
#pragma once
#include <cstdint>

// One function that cards and action cards may call by name.
struct CFunctionRow {
  char name[30];                     // at most 29 characters, compared exactly
  void (*function)(char *argument);  // called with the calling card's name
};

// Hook: the application's C-function table, the rows the application fills
// (the viewer's), and the number of its rows in use, which the application
// sets before the first card is shown.  Unset (null, 0 rows), no function is
// found.
extern CFunctionRow *ORVc_functions;
extern int16_t ORVc_function_count;

// Calls the registered function of that name with the argument.  Returns 1
// when it was found (and called), else 0.
int ORVcall_Cfunction(const char *name, char *argument);
