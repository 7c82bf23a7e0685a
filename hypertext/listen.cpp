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

namespace {

// The card in front while its loop runs: whether the loop picks, the
// current button, the key last read and, once the loop ends, what it
// returns.
struct Listening {
  CardRecord *card;
  int picking;
  ButtonCell *current;
  int character;
  uint16_t scan;
  bool done;
  char *result;
};

// Enter: follows the current button, or in picking mode returns its name.
void follow_or_pick(Listening &l) {
  if (!l.current) return;
  if (!l.picking) {
    enter_button(l.card, l.current);
    return;
  }
  search_card_left(l.card);
  l.result = Mcopyof(l.current->name);
  l.done = true;
}

void leave(Listening &l) {
  l.result = leave_card(l.card);
  l.done = true;
}

void page_back(Listening &l) { l.current = page_up(l.card, l.current); }
void page_forward(Listening &l) { l.current = page_down(l.card, l.current); }
void to_top(Listening &l) { l.current = top_of_card(l.card, l.current); }
void to_bottom(Listening &l) { l.current = bottom_of_card(l.card, l.current); }
void scroll_up(Listening &l) { l.current = up_arrow(l.card, l.current); }
void scroll_down(Listening &l) { l.current = down_arrow(l.card, l.current); }
void previous_button(Listening &l) { l.current = left_arrow(l.card, l.current); }
void next_button(Listening &l) { l.current = right_arrow(l.card, l.current); }
void wheel_up(Listening &l) { l.current = wheel(l.card, l.current, false); }
void wheel_down(Listening &l) { l.current = wheel(l.card, l.current, true); }

void pan_left(Listening &l) {
  if (l.card->area->start_column > 0) pan_window(l.card->window, -kPanColumns);
}

void pan_right(Listening &l) {
  if (columns_right(l.card)) pan_window(l.card->window, kPanColumns);
}

// Space and b: as PgDn and PgUp, where the view can move; else nothing
// happens.
void space_forward(Listening &l) {
  if (can_scroll(l.card, true)) page_forward(l);
}

void b_back(Listening &l) {
  if (can_scroll(l.card, false)) page_back(l);
}

void new_search(Listening &l) { l.current = search_for_text(l.card, l.current); }

// n and N: the next and the previous match; a card the search opened may
// make way for the card the match is in.
void search_on(Listening &l, bool backward) {
  l.current = search_again(l.card, l.current, backward);
  if (search_replaces_card(l.card)) leave(l);
}

void next_match(Listening &l) { search_on(l, false); }
void previous_match(Listening &l) { search_on(l, true); }

void card_index(Listening &l) {
  step_back(l.card);
  show_card_index(l.card->file);
  come_forward(l.card);
}

void help(Listening &l) {
  if (has_label(l.card, "F1")) show_help(l.card, l.picking);
}

void print(Listening &l) {
  if (is_card_index(l.card))
    print_card_index(l.card);
  else
    print_the_card(l.card);
}

// The keys of the card in front, looked at in this order; the first row
// that is the key read acts on it.  A key in no row runs the card's own key
// for its scan code when it gave no character, and is ignored when it did.
// The order matters where two rows could take a key: Esc is the exact pair,
// q any key that types it; PgUp and PgDn, Ctrl-Left and Ctrl-Right are told
// by their scan code, whatever character came with it; Up and Down scroll
// the view with a Shift key held, or as the keypad's 8 and 2 with Num Lock
// on, before they move the highlight; the help keys and F2 come before the
// card's own keys, which therefore never run for F1 or F2.
constexpr KeyRow<void (*)(Listening &)> kListenKeys[] = {
    {kEnter, KeyMatch::exact, follow_or_pick},
    {kEsc, KeyMatch::exact, leave},
    {kLetterQ, KeyMatch::character, leave},
    {kPgUp, KeyMatch::scan, page_back},
    {kPgDn, KeyMatch::scan, page_forward},
    {kCtrlPgUp, KeyMatch::exact, to_top},
    {kCtrlPgDn, KeyMatch::exact, to_bottom},
    {kKeypad8, KeyMatch::exact, scroll_up},
    {kUp, KeyMatch::shifted, scroll_up},
    {kKeypad2, KeyMatch::exact, scroll_down},
    {kDown, KeyMatch::shifted, scroll_down},
    {kCtrlLeft, KeyMatch::scan, pan_left},
    {kCtrlRight, KeyMatch::scan, pan_right},
    {kSpace, KeyMatch::character, space_forward},
    {kLetterB, KeyMatch::character, b_back},
    {kSlash, KeyMatch::character, new_search},
    {kLetterN, KeyMatch::character, next_match},
    {kCapitalN, KeyMatch::character, previous_match},
    {kLetterG, KeyMatch::character, card_index},
    {kLetterH, KeyMatch::character, help},
    {kQuestionMark, KeyMatch::character, help},
    {kF1, KeyMatch::exact, help},
    {kUp, KeyMatch::exact, previous_button},
    {kLeft, KeyMatch::exact, previous_button},
    {kDown, KeyMatch::exact, next_button},
    {kRight, KeyMatch::exact, next_button},
    {kHome, KeyMatch::exact, to_top},
    {kEnd, KeyMatch::exact, to_bottom},
    {kWheelUp, KeyMatch::exact, wheel_up},
    {kWheelDown, KeyMatch::exact, wheel_down},
    {kF2, KeyMatch::exact, print},
};

void act_on_key(Listening &l) {
  if (const auto *row = find_key(kListenKeys, l.character, l.scan))
    row->action(l);
  else if (l.character == 0)
    try_function(l.card, l.scan);
}

// The first button is current only when it can be seen: Enter must not
// follow a button the user has not been shown, and the first key that
// brings buttons into view starts from the first of them.
ButtonCell *first_current(CardRecord *card) {
  Mreverse(&card->buttons);
  if (!card->buttons || !button_visible(card->buttons, card)) return nullptr;
  make_active(card, card->buttons);
  return card->buttons;
}

// During a restart: the card stands for a saved thread, and while saved
// threads remain it follows the button that leads to the next one.
void follow_saved_thread(Listening &l) {
  CardRecord *card = l.card;
  if (!card->replay_cell) return;
  use_old_thread(card, &l.current);
  if (!the_engine.replay_list) return;
  if (card->buttons != l.current) make_inactive(card, card->buttons);
  enter_button(card, l.current);
}

// Waits for the next key; a click stands for Enter on the button under it.
void read_next_key(Listening &l) {
  flush_keys();
  l.scan = 0;
  l.character = Mget_key(&l.scan);
  end_match_highlight(l.card);
  if (is_key(l.character, l.scan, kClick, KeyMatch::exact))
    pick_by_mouse(l.card, &l.current, &l.character, &l.scan);
}

}  // namespace

char *listen_ht_window(CardRecord *card, int picking) {
  Mtrace(Mtrace_hypertext, "listen_ht_window file %s,button %s,picking %d", card->file,
         card->card_name, picking);
  show_cursor(0);
  redraw_labels(card);
  Listening l{card, picking, first_current(card), 0, 0, false, nullptr};
  l.current = show_search_landing(card, l.current);
  while (!l.done) {
    follow_saved_thread(l);
    read_next_key(l);
    act_on_key(l);
  }
  return l.result;
}
