// Card-defined function keys: the key block that ends a card's text, the key
// labels of the status line, running a key's action, the table of functions
// that cards call by name, and turning mouse clicks into key presses.
//
// Positions here are screen cells (column, row) counted from 0; the status
// line is row 24.  A key block line reads "key label action", for example
// "F5 Index HT help.ht Contents" or "F6 Run C myfunction".
#pragma once
#include <cstdint>

#include "hypertext/records.h"

struct DosFile;
struct Window;

// One function that cards and action cards may call by name.
struct CFunctionRow {
  char name[30];                     // at most 29 characters, compared exactly
  void (*function)(char *argument);  // called with the calling card's name
};

// The application's C-function table and the number of rows in use; defined
// by the application (the viewer has the one row "dummy").
extern CFunctionRow ORVc_functions[];
extern int16_t ORVc_function_count;

// Mouse translation state.  The click cell is stored by the mouse handler
// before it calls ORVstuff_buffer_for_mouse; the rest describes the labels
// last drawn.
extern int16_t mouse_click_row;
extern int16_t mouse_click_column;
extern int16_t pgu_row;              // row where "PgU" was last drawn, -1: not drawn
extern int16_t pgd_row;              // row where "PgD" was last drawn, -1: not drawn
extern int16_t entry_labels_shown;   // 1 while data-entry labels are shown, 0 for a card's
extern KeyLabel *current_key_labels;  // the label list last drawn; not owned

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
// 59..68 for F1..F10, else -1.
int key_scan_code(const char *key);
// Frees a definition list with its texts; returns null for the caller to store.
KeyDefinition *free_key_definitions(KeyDefinition *list);

// Builds the card's labels (Esc GoBack, F1 Help unless the card's name
// contains "Help", F2 Print, then the card's own) and stores them with the card.
void prepare_key_labels(CardRecord *card);
// Draws a card's labels on the status line, with "PgU" when the view does not
// start at the card's first row and "PgD" when rows lie below it.
void show_card_key_labels(CardRecord *card, Window *status, KeyLabel *labels);
// Draws a data-entry form's labels on the status line (no "PgU"/"PgD") and
// puts the mouse translation into data-entry mode.
void show_entry_key_labels(Window *status, KeyLabel *labels);
// Frees a label list with its texts; returns null for the caller to store.
KeyLabel *free_key_labels(KeyLabel *list);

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

// Makes the named key (F1..F10 or Esc) the next key read, discarding waiting
// keys; any other name is a serious message.
void put_function_key(const char *key_name);
// Makes Enter the next key read, discarding waiting keys.
void stuff_enter_key();
// Turns the last mouse click into the key it stands for and makes that the
// next key read: a label, PgU/PgD, Enter or Ctrl-H/Ctrl-P in a form, else
// Ctrl-Z (a click somewhere on the card).
void ORVstuff_buffer_for_mouse();
