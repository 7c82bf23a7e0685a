// Carrying out a card's key definitions: the first definition for a pressed
// key runs its action, "HT file card" showing that card of that file and "C
// name" calling the registered function of that name with the card's name.
// An action that cannot be carried out costs only the key press.
#pragma once

#include "hypertext/records.h"

// Runs the card's first definition for the scan code, if any, and redraws
// the card's labels afterwards.
void try_function(CardRecord *card, int scan);
// Runs one definition for the card, handing the action a copy of its name.
void do_the_HTkey(KeyDefinition *definition, CardRecord *card);
// Carries out the definition's action for the card of that name in the card
// file: "HT file card" shows that card, its file looked for as a redirect's
// is (beside the card file too), the file name made UTF-8 again when the
// card file is UTF-8 text; "C name" calls the registered function;
// anything else is a serious message.
void do_function_for_key(KeyDefinition *definition, char *card_name, const char *card_file,
                         bool utf8_text);
