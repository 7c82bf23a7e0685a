// The key a mouse click stands for, and stuffing keys at the front of the
// keyboard buffer.  Positions are screen cells (column, row); the labels
// and marks looked at are those last drawn (support/key_labels.h).
#include "support/click_keys.h"

#include <cstdlib>
#include <strings.h>

#include "support/key_labels.h"
#include "support/messages.h"
#include "support/state.h"
#include "window/keyboard.h"
#include "window/pc_keys.h"

const PcKey kClick = kCtrlZ;

namespace {

bool in_columns(int column, int first, int width) {
  return column >= first && column < first + width;
}

// Discards waiting keys and makes the key the next one read.
void stuff_in_front(PcKey key) {
  flush_keys();
  stuff_key(0, key.character, key.scan);
}

}  // namespace

int key_scan_code(const char *key) {
  if (key[0] != 'F') return -1;
  char *end = nullptr;
  long number = strtol(key + 1, &end, 10);
  if (end == key + 1) return -1;
  if (number < 1 || number > 10) return -1;
  return function_key(static_cast<int>(number)).scan;
}

void put_function_key(const char *key_name) {
  PcKey key;
  int scan = key_scan_code(key_name);
  if (scan != -1) {
    key = {0, scan};
  } else if (strcasecmp(key_name, "esc") == 0) {
    key = kEsc;
  } else {
    Mserious("KEY:put_function_key (%s) failed", key_name);
    return;
  }
  Mdump("stuff with ascii %x scan %x", key.character, key.scan);
  stuff_in_front(key);
}

void stuff_enter_key() { stuff_in_front(kEnter); }

void ORVstuff_buffer_for_mouse() {
  int row = the_support.mouse_click_row, column = the_support.mouse_click_column;
  Mtrace(Mtrace_mouse, "ORVstuff_buffer_for_mouse row %d col %d", row, column);
  if (the_support.entry_labels_shown && row != kStatusRow) {
    stuff_in_front(kEnter);
    return;
  }
  if (the_support.custom_pick_list && in_columns(column, kPickListColumn, kOfferWidth)) {
    stuff_in_front(kCtrlP);
    return;
  }
  if (the_support.custom_item_help && in_columns(column, kItemHelpColumn, kOfferWidth)) {
    stuff_in_front(kCtrlH);
    return;
  }
  for (KeyLabel *label = the_support.current_key_labels; label; label = label->next) {
    if (label->row == row && column >= label->start_column && column <= label->end_column) {
      put_function_key(label->key_name);
      return;
    }
  }
  if (row == the_support.pgu_row && in_columns(column, kPgUColumn, kMarkWidth)) {
    stuff_in_front(kPgUp);
    return;
  }
  if (row == the_support.pgd_row && in_columns(column, kPgDColumn, kMarkWidth)) {
    stuff_in_front(kPgDn);
    return;
  }
  Mdump("No match to stuff");
  stuff_in_front(kClick);
}
