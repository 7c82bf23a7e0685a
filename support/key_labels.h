// The key labels of the status line: each a key name, drawn in the Func
// colours, and its label word right after it in the Bott colours.  A card's
// labels and a form's labels are lists of these; the list last drawn
// (current_key_labels), the rows where "PgU" and "PgD" stand (pgu_row,
// pgd_row) and whether a form's labels are up (entry_labels_shown) are the
// state the mouse translation reads (support/click_keys.h), kept in the
// support library's record (support/state.h).
//
// Positions are screen cells (column, row) counted from 0.  The status line
// window is one row high and unframed, so a label's text goes to window row
// 0 at its start column.
#pragma once
#include <cstdint>

struct Window;

// One label of the status line: a key name and its label word.
struct KeyLabel {
  KeyLabel *next;
  char *key_name;        // owned copy, for example Esc or F2
  char *label;           // owned copy, for example GoBack
  int16_t start_column;  // first column on the status line
  int16_t end_column;    // start + length of key name + length of label + 1
  int16_t row;           // screen row of the status line when last drawn
};

// Where the marks "PgU" and "PgD" stand on the status line, and their width.
inline constexpr int kPgUColumn = 66;
inline constexpr int kPgDColumn = 70;
inline constexpr int kMarkWidth = 3;

// All the mouse translation reads of the status line: the labels, the rows
// of the marks and the mode.  Whatever covers the status line for a while
// (a form) keeps it and puts it back with the cells it covered, so that a
// click always means what the status line shows.
struct LabelState {
  KeyLabel *labels;
  int16_t pgu_row;
  int16_t pgd_row;
  int16_t entry_labels_shown;
};

// The label state as the status line now stands.
LabelState current_label_state();
// Makes the label state the one kept (the status line showing it again).
void restore_label_state(const LabelState &state);

// A new label of owned copies at the start column of the status row; its
// end column saturates at the largest 16-bit column instead of wrapping.
KeyLabel *new_key_label(const char *key_name, const char *label, long start_column);
// Draws the labels on the status line (null: only records the row), with
// "PgU" when more_above and "PgD" when more_below, and makes them the
// labels the mouse translation looks at.
void draw_key_labels(Window *status, KeyLabel *labels, bool more_above, bool more_below);
// Draws a form's labels (no "PgU"/"PgD") and puts the mouse translation
// into data-entry mode.
void show_entry_key_labels(Window *status, KeyLabel *labels);
// Frees a label list with its texts; returns null for the caller to store.
KeyLabel *free_key_labels(KeyLabel *list);
