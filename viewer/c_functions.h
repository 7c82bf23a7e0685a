// The display program's rows of the C-function table, which the engine
// calls by name (hypertext/c_functions.h).
#pragma once
#include <cstdint>

struct CFunctionRow;

// The rows ("dummy", "database") and their number; install_hooks points the
// engine's table at them and the main loop puts them in use.
extern const CFunctionRow viewer_c_functions[];
extern const int16_t ORVc_function_rows;
