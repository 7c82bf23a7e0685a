// Looking a name up in the C-function table, in table order, exactly.
#include "hypertext/c_functions.h"

#include <cstring>

CFunctionRow *ORVc_functions = nullptr;
int16_t ORVc_function_count = 0;

int ORVcall_Cfunction(const char *name, char *argument) {
  for (int i = 0; i < ORVc_function_count; ++i) {
    CFunctionRow &row = ORVc_functions[i];
    if (row.function && strncmp(row.name, name, sizeof row.name) == 0) {
      row.function(argument);
      return 1;
    }
  }
  return 0;
}
