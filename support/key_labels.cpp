// The status line's key labels: making a label, drawing a list of them with
// the "PgU" and "PgD" marks, and freeing a list.  Positions are screen cells
// (column, row); the status line's text goes to its window row 0.
#include "support/key_labels.h"

#include <cstring>

#include "support/colours.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "window/mouse.h"
#include "window/window.h"

namespace {

// Columns are kept in 16 bits; a card with very many keys saturates them
// instead of wrapping round onto the visible line.
int16_t column16(long column) {
  return static_cast<int16_t>(column > INT16_MAX ? INT16_MAX : column);
}

}  // namespace

// The snapshot borrows the label list rather than copying it, so the list must stay allocated
// until restore_label_state has put it back.
LabelState current_label_state() {
  const SupportState &s = the_support;
  return {s.current_key_labels, s.pgu_row, s.pgd_row, s.entry_labels_shown};
}

// Only the state that clicks are matched against comes back; nothing is redrawn. This is also how
// entry_labels_shown returns to 0 after show_entry_key_labels, if it was 0 when saved.
void restore_label_state(const LabelState &state) {
  SupportState &s = the_support;
  s.current_key_labels = state.labels;
  s.pgu_row = state.pgu_row;
  s.pgd_row = state.pgd_row;
  s.entry_labels_shown = state.entry_labels_shown;
}

KeyLabel *new_key_label(const char *key_name, const char *label, long start_column) {
  KeyLabel *cell = static_cast<KeyLabel *>(ORValloc(sizeof(KeyLabel)));
  cell->next = nullptr;
  cell->key_name = Mcopyof(key_name);
  cell->label = Mcopyof(label);
  // A click matches up to and including end_column, so the clickable span runs past the text: key
  // "F1" and label "Help" from column 10 are drawn in 10 to 15, and end is 10 + 2 + 4 + 1 = 17.
  long end = start_column + static_cast<long>(strlen(key_name)) + static_cast<long>(strlen(label)) + 1;
  cell->start_column = column16(start_column);
  cell->end_column = column16(end);
  cell->row = kStatusRow;
  return cell;
}

void draw_key_labels(Window *status, KeyLabel *labels, bool more_above, bool more_below) {
  hide_mouse(1);
  int16_t row = status ? status->top : static_cast<int16_t>(kStatusRow);
  // Row -1 equals no clicked row, so a mark that is not shown cannot be hit.
  the_support.pgu_row = more_above ? row : static_cast<int16_t>(-1);
  the_support.pgd_row = more_below ? row : static_cast<int16_t>(-1);
  const ColourPair &bottom = the_support.colour_table[kSlotBottom];
  const ColourPair &function = the_support.colour_table[kSlotFunction];
  if (status) {
    fill_window(status, nullptr, bottom.foreground, bottom.background, ' ');
    if (more_above)
      put_window_text(status, kPgUColumn, 0, function.foreground, function.background, "PgU");
    if (more_below)
      put_window_text(status, kPgDColumn, 0, function.foreground, function.background, "PgD");
  }
  for (KeyLabel *label = labels; label; label = label->next) {
    if (status) {
      int word_column = label->start_column + static_cast<int>(strlen(label->key_name));
      put_window_text(status, label->start_column, 0, function.foreground, function.background,
                      label->key_name);
      put_window_text(status, word_column, 0, bottom.foreground, bottom.background,
                      label->label);
    }
    // Set even without a status window, because clicks are compared with this row and not with
    // what was drawn.
    label->row = row;
  }
  hide_mouse(0);
  // The list is kept by pointer for later clicks, so it must outlive its display or be released
  // through free_key_labels.
  the_support.current_key_labels = labels;
  Mshow_memory_left();
}

// While the flag is set, a click off kStatusRow becomes Enter. Drawing does not clear it.
void show_entry_key_labels(Window *status, KeyLabel *labels) {
  the_support.entry_labels_shown = 1;
  draw_key_labels(status, labels, false, false);
}

KeyLabel *free_key_labels(KeyLabel *list) {
  for (KeyLabel *label = list; label; label = label->next) {
    Mfree_copy(label->key_name);
    Mfree_copy(label->label);
  }
  // Only the head is compared, so pass the whole list; a pointer held in a saved LabelState is not
  // cleared.
  if (list && the_support.current_key_labels == list) the_support.current_key_labels = nullptr;
  return list_free(list, sizeof(KeyLabel));
}
