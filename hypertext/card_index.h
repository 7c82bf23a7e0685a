// The index of a card file: a card "Cards in <file>" made on the spot, not
// read from the file, that lists every card of the file in file order with
// its kind (HT, DOIT, FILE), each reachable one as a button.  It is a card
// like the others: its buttons lead to the cards of the file it lists, and
// it pages, searches, prints and goes back with Esc.  The index cards on the
// screen are the engine's record's (hypertext/state.h).
#pragma once

#include "hypertext/records.h"

// Shows the index of the card file in front and returns when the user leaves
// it.  Nothing is shown when the file cannot be read (a message says why).
void show_card_index(const char *file);
// True for an index card that show_card_index has on the screen.
bool is_card_index(const CardRecord *card);
// Prints an index card as F2 prints a card, through a card file of its rows
// written for the purpose (a temporary file under $TMPDIR, else /tmp,
// removed afterwards).
void print_card_index(CardRecord *card);
