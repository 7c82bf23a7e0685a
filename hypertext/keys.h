// Card-defined function keys: the key block that ends a card's text, a
// card's labels on the status line, running a key's action and the table of
// functions that cards call by name.  The labels themselves and the turning
// of mouse clicks into keys live with the status line, below the forms that
// use them too (support/key_labels.h, support/click_keys.h).
//
// Positions here are screen cells (column, row) counted from 0.  A key block
// line reads "key label action", for example "F5 Index HT help.ht Contents"
// or "F6 Run C myfunction".
#pragma once
#include <cstdint>

#include "hypertext/records.h"
#include "support/click_keys.h"
#include "support/key_labels.h"

struct DosFile;
struct Window;

// One function that cards and action cards may call by name.
struct CFunctionRow {
  char name[30];                     // at most 29 characters, compared exactly
  void (*function)(char *argument);  // called with the calling card's name
};

// Hook: the application's C-function table, the rows the application fills
// (the viewer's), and the number of its rows in use, which the application
// sets before the first card is shown.  Unset (null, 0 rows), no function is
// found.
extern CFunctionRow *ORVc_functions;
extern int16_t ORVc_function_count;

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

// Builds the card's labels (Esc GoBack, F1 Help unless the card's name
// contains "Help", F2 Print, then the card's own) and stores them with the card.
void prepare_key_labels(CardRecord *card);
// Draws a card's labels on the status line, with "PgU" when the view does not
// start at the card's first row and "PgD" when rows lie below it.
void show_card_key_labels(CardRecord *card, Window *status, KeyLabel *labels);

// Runs the card's first definition for the scan code, if any, and redraws
// the card's labels afterwards.
void try_function(CardRecord *card, int scan);
// Runs one definition for the card, handing the action a copy of its name.
void do_the_HTkey(KeyDefinition *definition, CardRecord *card);
// Carries out the definition's action: "HT file card" shows that card, "C
// name" calls the registered function; anything else is a serious message.
void do_function_for_key(KeyDefinition *definition, char *card_name);
// Calls the registered function of that name with the argument.  Returns 1
// when it was found (and called), else 0.
int ORVcall_Cfunction(const char *name, char *argument);
