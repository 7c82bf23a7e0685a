#include "viewer/c_functions.h"

namespace {

// The display program registers no real routine; this one keeps the call
// path of the table alive and does nothing.
void dummy(const char *) {}

}  // namespace

const CFunctionEntry C_function_table[] = {
    {"dummy", dummy},
};
int16_t C_function_count = 0;
