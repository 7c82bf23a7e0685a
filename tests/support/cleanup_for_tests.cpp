// The termination the support library ends in, for the tests: the reason on
// standard error and exit status 1, as the program's own termination ends.
#include <unistd.h>

#include <cstdio>

#include "support/messages.h"

void ORVcleanup(const char *message) {
  ORVscreen_state = 'T';
  fflush(stdout);
  fprintf(stderr, "Termination:%s\n", message ? message : "(normal end)");
  fflush(stderr);
  _exit(1);
}
