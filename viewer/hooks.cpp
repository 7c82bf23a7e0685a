// The application hooks of the display program: the call points exist for
// applications built on the library; here they do nothing or only leave a
// line in the trace.
#include "support/messages.h"
#include "viewer/shell.h"

void APPLcleanup(const char *message) { Mdump("APPLcleanup %s", message ? message : ""); }

// The display program names no trace file.
void APPLtrace_name(char *) {}

void APPLfloat_error() {}
