// Redirect cards: a card whose header names another file ("FILE name",
// optionally "CARD card") stands for a card of that file, which is shown in
// its place.
#include "hypertext/redirect.h"

#include <cstring>
#include <string>

#include "hypertext/card_labels.h"
#include "hypertext/engine.h"
#include "hypertext/state.h"
#include "hypertext/threads.h"
#include "machine/cp437.h"
#include "support/files.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"

void change_file(CardRecord *request, const char *remainder, int picking) {
  Mtrace(Mtrace_hypertext, "change file,rem -%s-", remainder);
  // The file name is the second word; "CARD" is looked for after it.
  const char *p = Mtrim_front(remainder);
  while (*p && *p != ' ' && *p != '\t') ++p;
  p = Mtrim_front(p);
  const char *name_end = p;
  while (*name_end && *name_end != ' ' && *name_end != '\t') ++name_end;
  std::string name(p, name_end);
  std::string host_name = request->utf8_text ? cp437_text_to_utf8(name.c_str()) : name;

  char path[kPathSize];
  path[0] = '\0';
  if (!name.empty()) Mlook_for_card_file(host_name.c_str(), request->file, path, sizeof path);
  if (path[0] == '\0') {
    Muser("Unable to find file %s (not even from environment)", name.c_str());
    return;
  }
  if (host_name != path) Mdump("File %s does not exist, using %s", host_name.c_str(), path);

  const char *card = strstr(name_end, "CARD");
  if (card) card = Mtrim_front(card + 4);
  the_engine.suppress_next_thread = 1;
  if (card && *card) {
    Mdump("Changed to file %s,card %s", path, card);
    char *pick = ORVshow_ht(new_card(path, card), picking);
    if (picking && pick) Mfree_copy(pick);
    show_card_key_labels(request, the_support.Mstatus_window, request->key_labels);
    Mtrace(Mtrace_hypertext, "change_file returning");
    if (Mtrace_hypertext) list_threads();
  } else {
    orvht(path, request->card_name);
    show_card_key_labels(request, the_support.Mstatus_window, request->key_labels);
  }
  the_engine.suppress_next_thread = 0;
}
