// The main loop: the first card, shown again until the user agrees to quit.
#include "viewer/main_loop.h"

#include <cstdio>
#include <cstring>

#include "entry/prompts.h"
#include "hypertext/c_functions.h"
#include "hypertext/engine.h"
#include "support/messages.h"
#include "support/strings.h"
#include "viewer/c_functions.h"
#include "viewer/command_line.h"
#include "viewer/start_up.h"

// Checks both names, adds the card name to the title, then shows the card again after each refused
// quit; a zero from orvht ends the loop without asking.
void main_loop() {
  if (Mempty_string(ORVfile_name) || Mempty_string(ORVcard_name))
    Mfatal("Missing filename or cardname; \nType QXVIEW ? for usage");
  ORVc_function_count = ORVc_function_rows;
  size_t length = strlen(ORVtitle);
  // After the 17-character default title and the separator, 60 characters of the card name fit.
  snprintf(ORVtitle + length, sizeof ORVtitle - length, " - %s", ORVcard_name);
  Mdisplay_title(ORVtitle);
  while (orvht(ORVfile_name, ORVcard_name)) {
    if (Mget_yes_or_no("Sure you want to quit?")) break;
  }
}
