// A card's key block: the "BEGIN KEYS" line that ends the card's text and
// the key definitions after it, one a line up to the next card, read into
// the card's list in line order.  A definition line reads "key label
// action", for example "F5 Index HT help.ht Contents" or "F6 Run C
// myfunction"; the key is F1 to F10.  Errors in a block are fatal, as they
// are met while the card is being prepared.
#pragma once

#include "hypertext/records.h"

struct DosFile;

// Takes over the card file at a BEGIN line of a card's text: checks the line
// and reads the key block after it into the card.  A malformed line is fatal.
void cope_with_begin(DosFile *file, CardRecord *card, const char *line);
// Reads key definitions into the card up to the end of the card (the next
// header line or the end of the file).  Malformed definitions are fatal.
void prepare_keys(CardRecord *card, DosFile *file);
// Parses one definition line (leading white space skipped) into a new
// definition; a line without two words or without an action is fatal.
KeyDefinition *Prepare_a_key(const char *line);
// A new definition with owned copies of the texts; a key other than F1..F10
// is fatal.
KeyDefinition *ORVnew_key(const char *key, const char *label, const char *action);
// Frees a definition list with its texts; returns null for the caller to store.
KeyDefinition *free_key_definitions(KeyDefinition *list);
