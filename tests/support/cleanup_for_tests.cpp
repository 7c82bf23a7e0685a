// The termination the support library ends in, for the tests: it throws the
// reason (FatalEnd), which the test catches in its own process.  It is the
// support library's orderly_termination from before the first test.
#include "support/state.h"
#include "support_fixture.h"

namespace {

[[noreturn]] void end_for_tests(const char *message) {
  throw FatalEnd{message ? message : "(normal end)"};
}

[[maybe_unused]] const bool termination_set = [] {
  support_hooks.orderly_termination = end_for_tests;
  return true;
}();

}  // namespace
