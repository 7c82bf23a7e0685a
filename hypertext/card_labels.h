// A card's labels on the status line: Esc GoBack, F1 Help (unless the card's
// name holds "Help"), F2 Print and one label per key definition of the card,
// each one column after the last label's end, and their drawing with the
// "PgU" and "PgD" marks that the card's view calls for.  The labels
// themselves are the status line's (support/key_labels.h).
#pragma once

#include "hypertext/records.h"

struct Window;

// Builds the card's labels and stores them with the card, freeing its old ones.
void prepare_key_labels(CardRecord *card);
// Draws a card's labels on the status line, with "PgU" when the view does not
// start at the card's first row and "PgD" when rows lie below it, and puts
// the mouse translation into card mode.
void show_card_key_labels(CardRecord *card, Window *status, KeyLabel *labels);
