// Running a key definition's action for the card in front.
#include "hypertext/key_actions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "hypertext/c_functions.h"
#include "hypertext/card_labels.h"
#include "hypertext/command_trust.h"
#include "hypertext/engine.h"
#include "machine/cp437.h"
#include "support/files.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"

// Definitions are searched in list order and the walk stops at the first match, so when two lines
// define F5 only the earlier one runs. A scan code without a definition changes nothing.
void try_function(CardRecord *card, int scan) {
  Mtrace(Mtrace_keys, "try_function key scan %d ", scan & 0xFF);
  for (KeyDefinition *definition = card->key_definitions; definition;
       definition = definition->next) {
    if (definition->scan_code == scan) {
      do_the_HTkey(definition, card);
      // A card shown by the action draws its own labels on the same status line, so this card's
      // labels must be put back.
      show_card_key_labels(card, the_support.Mstatus_window, card->key_labels);
      return;
    }
  }
}

void do_the_HTkey(KeyDefinition *definition, CardRecord *card) {
  Mdump("do_the_HTkey what %s ptr %p", definition->action, static_cast<void *>(card));
  char *card_name = Mcopyof(card->card_name);
  do_function_for_key(definition, card_name, card->file, card->utf8_text);
  Mfree_copy(card_name);
}

void do_function_for_key(KeyDefinition *definition, char *card_name, const char *card_file,
                         bool utf8_text) {
  Mtrace(Mtrace_keys, "do_function_for_key %s", card_name);
  char work[kLineChunk + 1];
  // The split below writes a null into the text, so it works on a copy; the definition must stay
  // whole for the next press of its key.
  snprintf(work, sizeof work, "%s", definition->action);
  if (Mbegins_with(work, "HT ")) {
    char *file = Mtrim_front(work + 3);
    // The first blank ends the file name and the rest is the card name: "HT help.ht Main Menu"
    // gives "help.ht" and "Main Menu". A card name may therefore hold blanks, a file name may not.
    char *blank = strchr(file, ' ');
    char *card = blank ? Mtrim_front(blank + 1) : nullptr;
    if (!card || !*card) {
      Mserious("ORVdo_function:Invalid what %s", work);
      return;
    }
    *blank = '\0';
    std::string name = utf8_text ? cp437_text_to_utf8(file) : std::string(file);
    // A file found nowhere is asked for as named, and reported so.
    char path[kPathSize];
    Mlook_for_card_file(name.c_str(), card_file, path, sizeof path);
    orvht(path[0] ? path : name.c_str(), card);
    Mtrace(Mtrace_keys, "returned from showing card req by fn key");
  } else if (Mbegins_with(work, "C ")) {
    Mtrace(Mtrace_keys, "do C function");
    char *name = Mtrim_front(work + 2);
    // A program the function starts is one of the card file's commands.
    CardActions interrupted = begin_card_actions(card_file);
    int called = ORVcall_Cfunction(name, card_name);
    // Ends the bracket before the result is tested, so it is closed for an unknown function name
    // too.
    end_card_actions(interrupted);
    if (called)
      Mtrace(Mtrace_keys, "ORVcall_Cfunction returned");
    else
      Mserious("ORVdo_function:No C function %s,%s", name, card_name);
  } else {
    Mserious("ORVdo_function:Invalid what %s", work);
  }
}
