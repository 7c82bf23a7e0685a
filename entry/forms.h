// Data-entry forms: a framed window with fixed texts and editable one-line
// fields, placed anywhere on the screen, with its key labels on the status
// line.  A caller creates the form, adds texts and fields, runs it with
// custom_data_entry, reads each field's value and frees the form.
//
// Coordinates: every operation here takes (row, column), the data-entry
// order.  Rows and columns of texts and fields count in the whole window,
// frame included (row 0 and column 0 are the frame); a field is one row high.
#pragma once
#include <cstdint>

#include "support/click_keys.h"

struct KeyLabel;

// A field's check: takes the text (trimmed of blanks at both ends) and
// returns non-zero when it is acceptable.  It shows its own messages.
using CustomValidation = char (*)(const char *text);
// A field's pick list: lets the user choose and returns an owned string
// (Mcopyof, freed with Mfree_copy), or null for no choice.
using CustomPickList = char *(*)();

// Longest fixed text (99 characters and the zero).
inline constexpr int kCustomTextSize = 100;
// Longest field value (50 characters and the zero), and so the widest field.
inline constexpr int kCustomValueSize = 51;
inline constexpr int kCustomMaxWidth = kCustomValueSize - 1;
// Value of a field that has not been given one yet.
inline constexpr const char *kCustomUnset = "ZZZ";

// One fixed text of a form.
struct CustomText {
  CustomText *next;
  int16_t row;
  int16_t column;
  char text[kCustomTextSize];
};

// One editable field of a form.
struct CustomEntry {
  CustomEntry *next;
  char value[kCustomValueSize];    // the accepted value; "ZZZ" until one is given
  char initial[kCustomValueSize];  // what editing starts from while the value is "ZZZ"
  int16_t row;
  int16_t column;
  int16_t width;                   // 1..50 cells
  CustomValidation validate;       // null: every text is valid
  CustomPickList pick_list;        // null: Ctrl-P does nothing
  char *item_help;                 // owned copy shown by Ctrl-H, or null
};

// One form (an accounted block).
struct CustomScreen {
  int16_t row;         // screen position of the window's top-left corner
  int16_t column;
  int16_t width;       // window width, frame included
  int16_t height;      // rows inside the frame; the window is height + 2 rows
  CustomText *texts;   // newest first
  CustomEntry *entries;  // in the order added
  KeyLabel *labels;    // the form's status-line labels, in the order shown
};

// While a form runs, its current field's item-help text and pick list are
// custom_item_help and custom_pick_list (support/click_keys.h), where the
// mouse translation reads them to offer Ctrl-H and Ctrl-P.  The labels all
// forms share and the key that ended the last form
// (custom_ending_character) are the layer's record's, and F1 shows its help
// card through the hook show_card (entry/state.h).

// A new empty form with the labels "Esc Exec" and "F1 Help"; the shared
// "CtrlH ITEM HELP" and "CtrlP PICK LIST" labels are made if they do not exist.
CustomScreen *Mcreate_custom_screen(int row, int column, int height, int width);
// Adds a fixed text; a text over 99 characters is cut in the caller's string.
void add_custom_text(CustomScreen *screen, char *text, int row, int column);
// Appends a field of width 1..50 (clamped) starting from the initial text (cut
// to 50 characters in the caller's string); validate, pick_list and
// item_help (copied) may be null.  Returns the field, whose value the caller
// reads after custom_data_entry.
CustomEntry *add_custom_entry(CustomScreen *screen, char *initial, int row, int column,
                              int width, CustomValidation validate, CustomPickList pick_list,
                              const char *item_help);
// Runs the form until Esc (or Enter on a one-field form) is accepted; every
// value comes back trimmed.  Returns 0; -1 (after a serious message) when the
// window cannot be made or the form has no fields.
int custom_data_entry(CustomScreen *screen);
// Frees the form with its texts, fields and labels, and forgets the shared
// labels.
void free_custom_screen(CustomScreen *screen);
