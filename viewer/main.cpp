// qxview: shows hypertext card files.  QXVIEW <filename> <number>, the
// number choosing the documentation card (1) or the analysis card (2).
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

int main(int argc, char **argv) {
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
  if (mouse_state != 0) hide_mouse(0);
  Mmemory_report();
  mouse_state = 0;
  install_the_mouse();
  main_loop();
  ORVcleanup(nullptr);
}
