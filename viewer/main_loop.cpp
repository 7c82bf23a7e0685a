// The main loop: the first card, shown again until the user agrees to quit.
#include "viewer/main_loop.h"

#include <cstdio>
#include <cstring>

#include "entry/prompts.h"
#include "hypertext/engine.h"
#include "hypertext/state.h"
#include "support/messages.h"
#include "support/strings.h"
#include "viewer/c_functions.h"
#include "viewer/state.h"

// Insists on both names, completes the title, then alternates between orvht and the quit question;
// a zero from orvht ends the loop without asking.
void main_loop() {
  ViewerState &v = the_viewer;
  if (Mempty_string(v.ORVfile_name) || Mempty_string(v.ORVcard_name))
    Mfatal("Missing filename or cardname; \nType QXVIEW ? for usage");
  engine_hooks.ORVc_function_count = ORVc_function_rows;
  size_t length = strlen(v.ORVtitle);
  // Writes over the old terminator and cuts to the room left: 17 characters of "Hypertext Display"
  // leave 64 of 81 bytes.
  snprintf(v.ORVtitle + length, sizeof v.ORVtitle - length, " - %s", v.ORVcard_name);
  Mdisplay_title(v.ORVtitle);
  while (orvht(v.ORVfile_name, v.ORVcard_name)) {
    if (Mget_yes_or_no("Sure you want to quit?")) break;
  }
}
