// Looking a name up in the C-function table, in table order, exactly.
#include "hypertext/c_functions.h"

#include <cstring>

#include "hypertext/state.h"

int ORVcall_Cfunction(const char *name, char *argument) {
  for (int i = 0; i < engine_hooks.ORVc_function_count; ++i) {
    const CFunctionRow &row = engine_hooks.ORVc_functions[i];
    if (row.function && strncmp(row.name, name, sizeof row.name) == 0) {
      row.function(argument);
      return 1;
    }
  }
  return 0;
}
