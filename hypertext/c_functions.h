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

// The application's table (the viewer's rows) and the number of its rows
// in use are the hooks ORVc_functions and ORVc_function_count
// (hypertext/state.h).

// Calls the registered function of that name with the argument.  Returns 1
// when it was found (and called), else 0.
int ORVcall_Cfunction(const char *name, char *argument);
