// The display program's C-function table (declared with the key layer,
// which calls its rows by name).
#include "hypertext/keys.h"

namespace {

// The display program registers no real routine; this one keeps the call
// path of the table alive and does nothing.
void dummy(char *) {}

}  // namespace

CFunctionRow ORVc_functions[] = {
    {"dummy", dummy},
};
int16_t ORVc_function_count = 0;
