// The interaction loop of the card in front, its movers and the mouse pick.
// Besides the keys of the card format's own, the loop knows those a reader
// of other text viewers reaches for: q, Space, b, Home, End, the wheel,
// the search keys / n N, g for the index of the file's cards and h ? for
// help.
// Positions are area (column, row); the view starts at the area's
// start_column and start_row and is the card window's size.
#include "hypertext/listen.h"

#include <cstring>

#include "hypertext/card_index.h"
#include "hypertext/card_labels.h"
#include "hypertext/card_window.h"
#include "hypertext/engine.h"
#include "hypertext/key_actions.h"
#include "hypertext/print.h"
#include "hypertext/search.h"
#include "hypertext/state.h"
#include "hypertext/threads.h"
#include "support/click_keys.h"
#include "support/colours.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "window/keyboard.h"
#include "window/pc_keys.h"
#include "window/screen.h"
#include "window/window.h"

namespace {

// Columns a Ctrl-Left or Ctrl-Right moves the view.
constexpr int kPanColumns = 8;
// Rows a turn of the wheel moves the view.
constexpr int kWheelRows = 3;

int view_height(const CardRecord *card) { return card->window->interior_height; }
int view_width(const CardRecord *card) { return card->window->interior_width; }
int view_top(const CardRecord *card) { return card->area->start_row; }

// Rows of the area lie below the view.
bool rows_below(const CardRecord *card) {
  return view_top(card) + view_height(card) < card->area->vrow;
}

// One page: the view's height less one row, at least one row.
int rows_per_page(const CardRecord *card) {
  int rows = view_height(card) - 1;
  return rows > 0 ? rows : 1;
}

void redraw_labels(CardRecord *card) {
  show_card_key_labels(card, the_support.Mstatus_window, card->key_labels);
}

void scroll_view(CardRecord *card, int lines) {
  scroll_window(card->window, lines, card->foreground, card->background);
  redraw_labels(card);
}

// Columns of the area lie right of the view.
bool columns_right(const CardRecord *card) {
  return card->area->start_column + view_width(card) < card->area->vcol;
}

bool has_label(const CardRecord *card, const char *key_name) {
  for (const KeyLabel *label = card->key_labels; label; label = label->next)
    if (strcmp(label->key_name, key_name) == 0) return true;
  return false;
}

// The card as one with another card in front of it, and as the one in
// front again.
void step_back(CardRecord *card) { draw_card_title(card, 0); }
void come_forward(CardRecord *card) {
  draw_card_title(card, 1);
  redraw_labels(card);
}

// Whether the view can move down (or up) at all.
bool can_scroll(const CardRecord *card, bool down) {
  return down ? rows_below(card) : view_top(card) > 0;
}

// A turn of the wheel: the view moves three rows, as far as the card goes;
// at the card's end (or top) nothing happens.
ButtonCell *wheel(CardRecord *card, ButtonCell *current, bool down) {
  Mtrace(Mtrace_hypertext, "wheel %s", down ? "down" : "up");
  if (!can_scroll(card, down)) return current;
  scroll_view(card, down ? kWheelRows : -kWheelRows);
  return adjust_current(current, card, down ? kAdjustDown : kAdjustUp);
}

// Leaves the card as Esc does: its thread goes, unless an action card shows
// it, and the search forgets its match.
char *leave_card(CardRecord *card) {
  if (the_engine.doit_depth == 0) remove_thread(card);
  search_card_left(card);
  return nullptr;
}

void show_help(CardRecord *card, int picking) {
  char path[kPathSize];
  Mlook_for_path_to("qxkit.hlp", path, sizeof path, the_support.ORVprogram_directory);
  if (path[0])
    orvht(path, picking ? "Pick Help" : "HT Help");
  else
    Muser("Help file qxkit.hlp is missing");
  redraw_labels(card);
}

}  // namespace

bool button_visible(const ButtonCell *button, const CardRecord *card) {
  int top = view_top(card);
  return button->row >= top && button->row < top + view_height(card);
}

void make_active(CardRecord *card, ButtonCell *button) {
  Mtrace(Mtrace_hypertext, "make_active %s", button ? button->name : "null");
  if (!button) {
    Mserious("Attempt to activate NULL");
    return;
  }
  // The current button stands out on a display without colours too.
  const ColourPair &active = the_support.colour_table[kSlotActive];
  set_standout_colours(active.foreground, active.background, 1);
  put_virtual_text(card->area, button->column, button->row, active.foreground, active.background,
                   button->name);
}

void make_inactive(CardRecord *card, ButtonCell *button) {
  Mtrace(Mtrace_hypertext, "make_inactive %s", button ? button->name : "null");
  if (!button) {
    Mserious("attempt to inactivate NULL");
    return;
  }
  const ColourPair &inactive = the_support.colour_table[kSlotInactive];
  put_virtual_text(card->area, button->column, button->row, inactive.foreground,
                   inactive.background, button->name);
}

ButtonCell *adjust_current(ButtonCell *current, CardRecord *card, int direction) {
  Mtrace(Mtrace_hypertext, "adjust_current %d card %s", direction, card->card_name);
  Mtrace(Mtrace_hypertext, "from %s", current ? current->name : "null");
  if (current) make_inactive(card, current);
  if (!card->buttons) return nullptr;

  if (direction == kAdjustBottom || (direction == kAdjustUp && !current)) {
    for (ButtonCell *b = card->buttons; b; b = b->next) {
      if (button_visible(b, card) && (!b->next || !button_visible(b->next, card))) {
        make_active(card, b);
        return b;
      }
    }
  } else if (direction == kAdjustTop || (direction == kAdjustDown && !current)) {
    for (ButtonCell *b = card->buttons; b; b = b->next) {
      if (button_visible(b, card)) {
        make_active(card, b);
        return b;
      }
    }
  } else if (direction == kAdjustUp) {
    for (ButtonCell *b = Mprevious_item(current, card->buttons); b;
         b = Mprevious_item(b, card->buttons)) {
      if (button_visible(b, card)) {
        make_active(card, b);
        return b;
      }
    }
  } else if (direction == kAdjustDown) {
    for (ButtonCell *b = current->next; b; b = b->next) {
      if (button_visible(b, card)) {
        make_active(card, b);
        return b;
      }
    }
  }

  if (current && button_visible(current, card)) {
    make_active(card, current);
    return current;
  }
  return nullptr;
}

ButtonCell *page_up(CardRecord *card, ButtonCell *current) {
  Mtrace(Mtrace_hypertext, "page up");
  if (view_top(card) > 0)
    scroll_view(card, -rows_per_page(card));
  else
    Mtrace(Mtrace_hypertext, "ignoring");
  return adjust_current(current, card, kAdjustUp);
}

ButtonCell *page_down(CardRecord *card, ButtonCell *current) {
  Mtrace(Mtrace_hypertext, "Page down wfrow %d", view_top(card));
  if (rows_below(card))
    scroll_view(card, rows_per_page(card));
  else
    Mtrace(Mtrace_hypertext, "ignoring page down");
  return adjust_current(current, card, kAdjustDown);
}

ButtonCell *top_of_card(CardRecord *card, ButtonCell *current) {
  Mtrace(Mtrace_hypertext, "top of card, current %s", current ? current->name : "null");
  if (view_top(card) > 0) {
    attach_virtual(card->window, card->area, 0, 0);
    redraw_labels(card);
  } else {
    Mtrace(Mtrace_hypertext, "NOT reloading top");
  }
  return adjust_current(current, card, kAdjustTop);
}

ButtonCell *bottom_of_card(CardRecord *card, ButtonCell *current) {
  Mtrace(Mtrace_hypertext, "bottom_of_card wfrow %d", view_top(card));
  if (rows_below(card)) {
    attach_virtual(card->window, card->area, 0, card->area->vrow - view_height(card));
    redraw_labels(card);
  } else {
    Mtrace(Mtrace_hypertext, "ignoring page down");
  }
  return adjust_current(current, card, kAdjustBottom);
}

ButtonCell *up_arrow(CardRecord *card, ButtonCell *current) {
  Mtrace(Mtrace_hypertext, "up_arrow");
  if (view_top(card) > 0) scroll_view(card, -1);
  return adjust_current(current, card, kAdjustUp);
}

ButtonCell *down_arrow(CardRecord *card, ButtonCell *current) {
  Mtrace(Mtrace_hypertext, "down arrow");
  if (rows_below(card)) scroll_view(card, 1);
  return adjust_current(current, card, kAdjustDown);
}

ButtonCell *left_arrow(CardRecord *card, ButtonCell *current) {
  Mtrace(Mtrace_hypertext, "left arrow");
  return adjust_current(current, card, kAdjustUp);
}

ButtonCell *right_arrow(CardRecord *card, ButtonCell *current) {
  Mtrace(Mtrace_hypertext, "right arrow");
  return adjust_current(current, card, kAdjustDown);
}

void enter_button(CardRecord *card, ButtonCell *button) {
  Mtrace(Mtrace_hypertext, "enter");
  if (!button) return;
  show_card_in_front(card, button->name);
}

void show_card_in_front(CardRecord *card, const char *card_name) {
  step_back(card);
  orvht(card->file, card_name);
  come_forward(card);
}

int pick_by_mouse(CardRecord *card, ButtonCell **current, int *character, uint16_t *scan) {
  int row = the_support.mouse_click_row, column = the_support.mouse_click_column;
  // A click on the status line is never on a card.
  if (row == kStatusRow) return 0;
  // Only a click inside the card's window can be on one of its buttons.
  const Window *w = card->window;
  if (row < w->top || row >= w->top + w->height || column < w->left || column >= w->left + w->width)
    return 0;
  int area_row = row - w->top + card->area->start_row;
  int area_column = column - w->left + card->area->start_column;
  for (ButtonCell *b = card->buttons; b; b = b->next) {
    int length = static_cast<int>(strlen(b->name));
    if (b->row == area_row && area_column >= b->column && area_column <= b->column + length) {
      if (*current) make_inactive(card, *current);
      make_active(card, b);
      *current = b;
      *character = kEnter.character;
      *scan = kEnter.scan;
      return 1;
    }
  }
  return 0;
}

char *listen_ht_window(CardRecord *card, int picking) {
  Mtrace(Mtrace_hypertext, "listen_ht_window file %s,button %s,picking %d", card->file,
         card->card_name, picking);
  show_cursor(0);
  redraw_labels(card);

  // The first button is current only when it can be seen: Enter must not
  // follow a button the user has not been shown, and the first key that
  // brings buttons into view starts from the first of them.
  Mreverse(&card->buttons);
  ButtonCell *current = nullptr;
  if (card->buttons && button_visible(card->buttons, card)) {
    current = card->buttons;
    make_active(card, current);
  }
  current = show_search_landing(card, current);

  for (;;) {
    if (card->replay_cell) {
      use_old_thread(card, &current);
      if (the_engine.replay_list) {
        if (card->buttons != current) make_inactive(card, card->buttons);
        enter_button(card, current);
      }
    }

    flush_keys();
    uint16_t scan = 0;
    int character = Mget_key(&scan);
    end_match_highlight(card);
    if (character == kClick.character && scan == kClick.scan)
      pick_by_mouse(card, &current, &character, &scan);
    bool shifted = shift_flags(kShiftLeft | kShiftRight) != 0;

    if (character == kEnter.character && scan == kEnter.scan) {
      if (!current) continue;
      if (picking) {
        search_card_left(card);
        return Mcopyof(current->name);
      }
      enter_button(card, current);
    } else if ((character == kEsc.character && scan == kEsc.scan) ||
               character == kLetterQ.character) {
      return leave_card(card);
    } else if (scan == kPgUp.scan) {
      current = page_up(card, current);
    } else if (scan == kPgDn.scan) {
      current = page_down(card, current);
    } else if (character == 0 && scan == kCtrlPgUp.scan) {
      current = top_of_card(card, current);
    } else if (character == 0 && scan == kCtrlPgDn.scan) {
      current = bottom_of_card(card, current);
    } else if ((character == '8' || shifted) && scan == kUp.scan) {
      current = up_arrow(card, current);
    } else if ((character == '2' || shifted) && scan == kDown.scan) {
      current = down_arrow(card, current);
    } else if (scan == kCtrlLeft.scan) {
      if (card->area->start_column > 0) pan_window(card->window, -kPanColumns);
    } else if (scan == kCtrlRight.scan) {
      if (columns_right(card)) pan_window(card->window, kPanColumns);
    } else if (character == kSpace.character || character == kLetterB.character) {
      // As PgDn and PgUp, where the view can move; else nothing happens.
      bool down = character == kSpace.character;
      if (can_scroll(card, down)) current = down ? page_down(card, current) : page_up(card, current);
    } else if (character == kSlash.character) {
      current = search_for_text(card, current);
    } else if (character == kLetterN.character || character == kCapitalN.character) {
      current = search_again(card, current, character == kCapitalN.character);
      if (search_replaces_card(card)) return leave_card(card);
    } else if (character == kLetterG.character) {
      step_back(card);
      show_card_index(card->file);
      come_forward(card);
    } else if (character == kLetterH.character || character == kQuestionMark.character ||
               (character == 0 && scan == kF1.scan)) {
      if (has_label(card, "F1")) show_help(card, picking);
    } else if (character != 0) {
      continue;
    } else if (scan == kUp.scan || scan == kLeft.scan) {
      current = left_arrow(card, current);
    } else if (scan == kDown.scan || scan == kRight.scan) {
      current = right_arrow(card, current);
    } else if (scan == kHome.scan) {
      current = top_of_card(card, current);
    } else if (scan == kEnd.scan) {
      current = bottom_of_card(card, current);
    } else if (scan == kWheelUp.scan || scan == kWheelDown.scan) {
      current = wheel(card, current, scan == kWheelDown.scan);
    } else if (scan == kF2.scan) {
      if (is_card_index(card))
        print_card_index(card);
      else
        print_the_card(card);
    } else {
      try_function(card, scan);
    }
  }
}
