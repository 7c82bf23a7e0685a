// qxview: shows hypertext card files.  QXVIEW <filename> <number>, the
// number choosing the documentation card (1) or the analysis card (2).
#include <cstdlib>

#include "support/colours.h"
#include "support/memory.h"
#include "support/messages.h"
#include "viewer/cleanup.h"
#include "viewer/command_line.h"
#include "viewer/hooks.h"
#include "viewer/main_loop.h"
#include "viewer/mouse_events.h"
#include "viewer/screen_setup.h"
#include "viewer/signal_handlers.h"
#include "viewer/start_up.h"
#include "window/mouse.h"
#include "window/state.h"

namespace {

// The start-up in its order, the main loop and the termination; every way
// out ends the run (Mend_program).
[[noreturn]] void run_viewer(int argc, char **argv) {
  install_hooks();
  // DOS was told "break on" here so that it checked for Ctrl-Break during
  // its calls; a POSIX host has no such setting, and Ctrl-C arrives as a key.
  hide_mouse(1);
  install_signal_handlers();
  read_arguments(argc, argv);
  keep_program_path();
  open_trace_file();
  ORVread_colors();
  set_up_screen();
  if (the_windows.mouse_state != kNoMouse) hide_mouse(0);
  Mmemory_report();
  the_windows.mouse_state = kNoMouse;
  install_the_mouse();
  main_loop();
  ORVcleanup(nullptr);
}

}  // namespace

int main(int argc, char **argv) {
  try {
    run_viewer(argc, argv);
  } catch (const ProgramEnd &end) {
    if (end.at_once) _Exit(end.status);
    return end.status;
  }
}
