// The command line: QXVIEW <filename> <number>.  Usage and argument errors
// are printed on standard output before any screen change and end the
// program at once with status 1.
#include "viewer/command_line.h"

#include <cstdio>
#include <cstring>

#include "support/messages.h"
#include "viewer/state.h"

namespace {

// The usage text; the console's last line is ended after it.
void print_usage() {
  printf("\nUsage QXVIEW <filename> <number>");
  printf("\n   number = 1 for QXBLD documentation");
  printf("\n            2 for QXBLD analysis\n");
  printf("\n   usually file is QXBLD.DOC for documentation");
  printf("\n                   QXVIEWG.HT for analysis\n");
}

// Applies the argument to the next position; false when it is rejected.
// A file name longer than its field is rejected rather than cut, so that a
// different file is never opened.
bool accept_argument(const char *argument) {
  ViewerState &v = the_viewer;
  if (argument[0] == '?') return false;
  int16_t position = v.argument_counter;
  if (v.argument_counter < 2) ++v.argument_counter;
  switch (position) {
    case 0:
      if (strlen(argument) >= sizeof v.ORVfile_name) return false;
      snprintf(v.ORVfile_name, sizeof v.ORVfile_name, "%s", argument);
      return true;
    case 1:
      if (strcmp(argument, "1") == 0) {
        snprintf(v.ORVcard_name, sizeof v.ORVcard_name, "%s", "QXBLD Documentation");
        return true;
      }
      if (strcmp(argument, "2") == 0) {
        snprintf(v.ORVcard_name, sizeof v.ORVcard_name, "%s", "QXBLD Analysis");
        return true;
      }
      printf("\nSecond arg to QXVIEW should be 1 or 2");
      return false;
    default:
      printf("\nIgnoring extra argument %s", argument);
      return true;
  }
}

}  // namespace

void read_arguments(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    const char *argument = argv[i];
    if (strcmp(argument, "--help") == 0) {
      print_usage();
      Mend_program(0);
    }
    if (strcmp(argument, "--version") == 0) {
      printf("qxview (QX toolkit) 1.0\n");
      Mend_program(0);
    }
    if (!accept_argument(argument)) {
      if (argument[0] != '?') printf("\nInvalid parameter %s", argument);
      print_usage();
      Mend_program(1);
    }
  }
  if (argc < 2) {
    print_usage();
    Mend_program(1);
  }
}
