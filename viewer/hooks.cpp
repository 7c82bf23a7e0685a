// The display program's hooks: the routines it gives the layers below at
// start-up, and the application hooks whose call points exist for
// applications built on the library (here they do nothing or only leave a
// line in the trace).
#include "viewer/hooks.h"

#include "entry/state.h"
#include "hypertext/command_trust.h"
#include "hypertext/engine.h"
#include "hypertext/state.h"
#include "machine/face.h"
#include "support/colours.h"
#include "support/messages.h"
#include "support/state.h"
#include "viewer/c_functions.h"
#include "viewer/cleanup.h"
#include "viewer/mouse_events.h"
#include "window/state.h"

void install_hooks() {
  machine_hooks.input_ended = ORVcleanup;
  window_hooks.adapter_detected = set_colour_names;
  support_hooks.orderly_termination = ORVcleanup;
  form_hooks.show_card = orvht;
  engine_hooks.install_mouse = install_the_mouse;
  engine_hooks.ORVc_functions = viewer_c_functions;
  support_hooks.command_may_run = card_command_may_run;
}

void APPLcleanup(const char *message) { Mdump("APPLcleanup %s", message ? message : ""); }

// The display program names no trace file.
void APPLtrace_name(char *) {}

void APPLfloat_error() {}
