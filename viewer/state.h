// The display program's state, in one record: the title, the trace file's
// name, the card file and the card the command line chose, the mouse
// handler's count, busy flag and stack, the colours of the frame's lines,
// and how far the termination has come.  One instance, the_viewer;
// reset_viewer makes it, and every layer below, as at start.
#pragma once
#include <cstdint>

#include "viewer/start_up.h"
#include "window/window.h"

// The mouse handler's own stack, as the driver's dispatcher is given it.
inline constexpr int kMouseStackSize = 1000;

struct ViewerState {
  // The title line's text, "Hypertext Display" until the main loop adds the
  // card (viewer/start_up.h).
  char ORVtitle[kShellTextSize] = "Hypertext Display";
  // The trace file's name; only APPLtrace_name fills it (the viewer gives
  // none).
  char ORVtrace_name[kTraceNameSize] = "";

  // The command line (viewer/command_line.h): the card file and the card
  // chosen, and the arguments examined so far (it stops counting at the
  // second).
  char ORVfile_name[kShellTextSize] = "";
  char ORVcard_name[kShellTextSize] = "";
  int16_t argument_counter = 0;

  // The mouse handler (viewer/mouse_events.h): the events handled so far,
  // set while one is handled (an event arriving meanwhile is dropped), and
  // its stack.
  uint32_t mouse_event_count = 0;
  int16_t mouse_busy = 0;
  char mouse_stack[kMouseStackSize] = {};

  // The colours the frame's lines remember (fill_window keeps a pointer).
  ColourPair status_colours{};
  ColourPair title_colours{};

  // The termination (viewer/cleanup.h): set once it has begun, and while a
  // signal handler ends the program.
  bool terminating = false;
  bool in_signal_handler = false;
};

// The display program's state.
extern ViewerState the_viewer;

// Makes the record as at start, and the record of every layer below it
// (reset_engine): a test then runs the program's code afresh in its own
// process.  The hooks stay.
void reset_viewer();
