// ORVcleanup: the program's one orderly termination, for a normal end, a
// fatal error, a signal or the end of keyboard input.
#pragma once

// Takes the screen down and gives the terminal back, prints why the program
// ends (a null message is a normal end), warns about files left open and
// closes them, and ends with status 1 whatever the reason (Mend_program, or
// inside a signal handler the process itself); never returns.
[[noreturn]] void ORVcleanup(const char *message);
