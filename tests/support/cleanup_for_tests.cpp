// The termination the support library ends in, for the tests: the trace
// file closed, the reason on standard error and exit status 1.  It is the
// support library's orderly_termination from before the first test.
#include <unistd.h>

#include <cstdio>

#include "machine/dos_file.h"
#include "support/messages.h"

namespace {

void end_for_tests(const char *message) {
  ORVscreen_state = 'T';
  if (Mtrace_file) dos_close(Mtrace_file);
  fflush(stdout);
  fprintf(stderr, "Termination:%s\n", message ? message : "(normal end)");
  fflush(stderr);
  _exit(1);
}

[[maybe_unused]] const bool termination_set = [] {
  orderly_termination = end_for_tests;
  return true;
}();

}  // namespace
