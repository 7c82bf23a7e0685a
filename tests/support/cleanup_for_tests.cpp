// The termination the support library ends in, for the tests: the trace
// file closed, the reason on standard error and exit status 1.
#include <unistd.h>

#include <cstdio>

#include "machine/dos_file.h"
#include "support/messages.h"

void ORVcleanup(const char *message) {
  ORVscreen_state = 'T';
  if (Mtrace_file) dos_close(Mtrace_file);
  fflush(stdout);
  fprintf(stderr, "Termination:%s\n", message ? message : "(normal end)");
  fflush(stderr);
  _exit(1);
}
