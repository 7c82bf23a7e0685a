// Building a card's label list and drawing it for the card's view.
#include "hypertext/card_labels.h"

#include <cstring>

#include "support/key_labels.h"
#include "support/lists.h"
#include "support/state.h"
#include "window/window.h"

namespace {

// Appends a label at *column and moves *column past it and two blanks.
KeyLabel *add_label(KeyLabel *list, const char *key_name, const char *label, long *column) {
  // The label starts at *column as it stands before the move: "Esc" with "GoBack" takes 3 + 6 + 2
  // = 11 columns, so F1 starts at column 11 and, after "Help", F2 at 19.
  KeyLabel *cell = new_key_label(key_name, label, *column);
  *column += static_cast<long>(strlen(key_name)) + static_cast<long>(strlen(label)) + 2;
  return Mappend(cell, list);
}

}  // namespace

void prepare_key_labels(CardRecord *card) {
  card->key_labels = free_key_labels(card->key_labels);
  KeyLabel *list = nullptr;
  long column = 0;
  list = add_label(list, "Esc", "GoBack", &column);
  // The name is searched anywhere and with regard to case: "HelpKeys" gets no F1 label, "help"
  // does.
  if (!strstr(card->card_name, "Help")) list = add_label(list, "F1", "Help", &column);
  list = add_label(list, "F2", "Print", &column);
  for (KeyDefinition *definition = card->key_definitions; definition;
       definition = definition->next)
    list = add_label(list, definition->key_name, definition->label, &column);
  card->key_labels = list;
}

void show_card_key_labels(CardRecord *card, Window *status, KeyLabel *labels) {
  the_support.entry_labels_shown = 0;
  bool more_above = false, more_below = false;
  if (card->window && card->area) {
    more_above = card->area->start_row > 0;
    // With 31 area rows and 20 in the window, a view starting at row 10 leaves one row below;
    // starting at row 11 it leaves none.
    more_below = card->area->start_row + card->window->interior_height < card->area->vrow;
  }
  draw_key_labels(status, labels, more_above, more_below);
}
