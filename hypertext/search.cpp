// Searching the card in front and the cards of its file: the prompt, the
// search in the card's area, the search through the file with the fast
// card reader (hypertext/card_search.h), and the highlight of the match.
#include "hypertext/search.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "entry/prompts.h"
#include "entry/state.h"
#include "hypertext/card_file.h"
#include "hypertext/card_index.h"
#include "hypertext/card_labels.h"
#include "hypertext/card_search.h"
#include "hypertext/listen.h"
#include "hypertext/state.h"
#include "support/state.h"
#include "support/strings.h"
#include "support/colours.h"
#include "support/files.h"
#include "support/messages.h"
#include "window/pc_keys.h"
#include "window/screen.h"
#include "window/window.h"

namespace {

// Row r of the area as it shows, ASCII letters in lower case.
std::string area_row(const VirtualWindow *area, int r) {
  std::string row(static_cast<size_t>(area->vcol), ' ');
  const uint16_t *cells = area->cells + static_cast<long>(r) * area->vcol;
  for (int c = 0; c < area->vcol; ++c) row[c] = static_cast<char>(cells[c] & 0xFF);
  return ascii_folded(row);
}

// Finds the text in the card's rows (not its title): forward from (row,
// column) on, or backward from before it.  Stores where it starts.
bool find_in_area(const CardRecord *card, const std::string &text, int row, int column,
                  bool backward, int *found_row, int *found_column) {
  const VirtualWindow *area = card->area;
  if (row < 1) row = 1, column = 0;
  if (row >= area->vrow) {
    if (!backward) return false;
    row = area->vrow - 1;
    column = area->vcol;
  }
  for (int r = row; backward ? r >= 1 : r < area->vrow; r += backward ? -1 : 1) {
    std::string shown = area_row(area, r);
    size_t at;
    if (!backward)
      at = shown.find(text, r == row ? static_cast<size_t>(column) : 0);
    else if (r == row)
      at = column > 0 ? shown.rfind(text, static_cast<size_t>(column - 1)) : std::string::npos;
    else
      at = shown.rfind(text);
    if (at != std::string::npos) {
      *found_row = r;
      *found_column = static_cast<int>(at);
      return true;
    }
  }
  return false;
}

int view_height(const CardRecord *card) { return card->window->interior_height; }
int view_width(const CardRecord *card) { return card->window->interior_width; }

int within(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// A match's look: the card's colours swapped, so that it stands out from
// the text; where that would be the colours of the current button or of
// another button, its foreground goes brighter (or darker).
ColourPair match_look(const CardRecord *card) {
  ColourPair look{card->background, card->foreground};
  for (int slot : {kSlotActive, kSlotInactive}) {
    const ColourPair &button = the_support.colour_table[slot];
    if (look.foreground == button.foreground && look.background == button.background)
      look.foreground = static_cast<int16_t>(look.foreground ^ 8);
  }
  return look;
}

// The button that the match at (row, column) lies on, or null.
ButtonCell *button_at(CardRecord *card, int row, int column, int length) {
  for (ButtonCell *b = card->buttons; b; b = b->next) {
    int end = b->column + static_cast<int>(strlen(b->name));
    if (b->row == row && column < end && column + length > b->column) return b;
  }
  return nullptr;
}

// Brings the match into view, makes its button current (or, when the old
// current button has left the view, the first one in view) and highlights
// the match.  Returns the current button.
ButtonCell *show_match(CardRecord *card, ButtonCell *current, int row, int column) {
  const std::string &search_text = the_engine.search_text;
  SearchMatch &match = the_engine.match;
  VirtualWindow *area = card->area;
  int length = static_cast<int>(search_text.size());
  int top = area->start_row, left = area->start_column;
  if (row < top || row >= top + view_height(card))
    top = within(row, 0, area->vrow - view_height(card) > 0 ? area->vrow - view_height(card) : 0);
  if (column < left || column + length > left + view_width(card))
    left = within(column, 0, area->vcol - view_width(card) > 0 ? area->vcol - view_width(card) : 0);
  if (top != area->start_row || left != area->start_column) {
    attach_virtual(card->window, area, left, top);
    show_card_key_labels(card, the_support.Mstatus_window, card->key_labels);
  }

  if (ButtonCell *on = button_at(card, row, column, length)) {
    if (current && current != on) make_inactive(card, current);
    make_active(card, on);
    current = on;
  } else if (current && !button_visible(current, card)) {
    current = adjust_current(current, card, kAdjustTop);
  }

  match.card = card;
  match.row = row;
  match.column = column;
  match.length = length < area->vcol - column ? length : area->vcol - column;
  match.look = match_look(card);
  set_standout_colours(match.look.foreground, match.look.background, 1);
  for (int i = 0; i < match.length; ++i) {
    match.cells[i] = area->cells[static_cast<long>(row) * area->vcol + column + i];
    put_virtual_char(area, column + i, row, match.look.foreground, match.look.background,
                     match.cells[i] & 0xFF);
  }
  match.highlighted = true;
  return current;
}

// Names the card a search opened on the status line, right of its key
// labels and left of the PgU mark, as far as there is room: its title row
// may lie out of view.
void say_where_found(const CardRecord *card) {
  int column = 0;
  for (const KeyLabel *label = card->key_labels; label; label = label->next)
    column = label->end_column + 2;
  char text[kPgUColumn + 1];
  snprintf(text, sizeof text, "Found in %s", card->card_name);
  int room = kPgUColumn - 1 - column;
  if (room <= 0) return;
  if (static_cast<int>(strlen(text)) > room) text[room] = '\0';
  const ColourPair &top = the_support.colour_table[kSlotTop];
  put_window_text(the_support.Mstatus_window, column, 0, top.foreground, top.background, text);
}

// Where the card's header starts in its file; -1 for a card that is not in
// it (the index of its cards) or whose file has gone.
long header_position(CardRecord *card) {
  HeaderHit hit;
  if (is_card_index(card) || !find_card_header(card->file, card->card_name, nullptr, &hit))
    return -1;
  return hit.start;
}

// Looks through the text cards of the card's file, after the card whose
// header is at here (or before it, backward) and then wrapping round; all
// of them for a card not in the file (here -1).  Found: the card holding
// the text, and whether the search wrapped.
bool find_in_file(CardRecord *card, long here, bool backward, CardHeader *hit, bool *wrapped) {
  const std::string &search_text = the_engine.search_text;
  *wrapped = false;
  // The file may have gone since the card was shown; opening it is fatal then.
  if (!file_exists(card->file)) return false;
  DosFile *file = open_read_file(card->file);
  bool found;
  if (here < 0) {
    found = find_text_card(file, 0, -1, -1, search_text, backward, hit);
  } else if (!backward) {
    found = find_text_card(file, here, -1, here, search_text, false, hit);
    if (!found) found = *wrapped = find_text_card(file, 0, here + 1, -1, search_text, false, hit);
  } else {
    found = here > 0 && find_text_card(file, 0, here, -1, search_text, true, hit);
    if (!found) found = *wrapped = find_text_card(file, here, -1, -1, search_text, true, hit);
  }
  finish_input_file(file);
  return found;
}

// Shows the match in the card from its first row (or its last, backward);
// false when the card does not show the text.
bool show_match_from_end(CardRecord *card, ButtonCell **current, bool backward) {
  const std::string &search_text = the_engine.search_text;
  int row, column;
  if (!find_in_area(card, ascii_folded(search_text), backward ? card->area->vrow : 1, 0, backward,
                    &row, &column))
    return false;
  *current = show_match(card, *current, row, column);
  return true;
}

// Opens the card found, its header at start, in front of this one, and
// after it each card that a search again from it found in its place; one
// that comes back to this very card (its header at here) shows its match
// here.
ButtonCell *open_found_card(CardRecord *card, ButtonCell *current, long here, std::string name,
                            long start, bool backward) {
  SearchLanding &landing = the_engine.landing;
  CardRecord *outer = landing.opened;
  for (;;) {
    if (start == here) {
      if (show_match_from_end(card, &current, backward)) say_where_found(card);
      break;
    }
    landing = SearchLanding{true, backward, card->file, name, start, outer, false};
    show_card_in_front(card, name.c_str());
    if (!landing.replace) break;
    name = landing.card_name;
    start = landing.start;
    backward = landing.last;
  }
  landing = SearchLanding{};
  landing.opened = outer;
  return current;
}

// Finds the search text from (row, column) of the card on: in the card,
// then through its file.  A search again from the card the search opened
// last makes way for the card it finds the text in.
ButtonCell *search_from(CardRecord *card, ButtonCell *current, int row, int column,
                        bool backward, bool again) {
  const std::string &search_text = the_engine.search_text;
  SearchLanding &landing = the_engine.landing;
  const std::string text = ascii_folded(search_text);
  int found_row, found_column;
  if (find_in_area(card, text, row, column, backward, &found_row, &found_column))
    return show_match(card, current, found_row, found_column);

  // A whole file shown as one card is all there is to search: round it.
  // Elsewhere the search may come round to this very card, whose match then
  // lies on the other side of the view.
  bool whole = strcmp(card->card_name, "WHOLEFILE") == 0;
  CardHeader hit{-1, "", ""};
  bool wrapped = whole;
  long here = whole ? -1 : header_position(card);
  bool found = !whole && find_in_file(card, here, backward, &hit, &wrapped);
  bool this_card = whole || (found && hit.start == here);
  if (this_card)
    found = find_in_area(card, text, backward ? card->area->vrow : 1, 0, backward, &found_row,
                         &found_column);
  if (!found) {
    Muser("Not found: %s", search_text.c_str());
    return current;
  }
  if (wrapped)
    Muser(backward ? "Search wrapped to the end of the file"
                   : "Search wrapped to the start of the file");
  if (this_card) return show_match(card, current, found_row, found_column);

  // The card opens at the header the search found, whatever card of the
  // same name comes before it.
  add_read_filepos(static_cast<int32_t>(hit.start), hit.name.c_str());
  if (again && landing.opened == card) {
    landing.replace = true;
    landing.card_name = hit.name;
    landing.start = hit.start;
    landing.last = backward;
    return current;
  }
  return open_found_card(card, current, here, hit.name, hit.start, backward);
}

}  // namespace

ButtonCell *search_for_text(CardRecord *card, ButtonCell *current) {
  std::string &search_text = the_engine.search_text;
  SearchMatch &match = the_engine.match;
  char first[] = "Search this card and the cards after it";
  char second[] = "Search for:";
  char initial[] = "";
  char answer[kSearchTextMax + 1] = "";
  get_anything(first, second, kSearchTextMax, initial, answer, sizeof answer, nullptr);
  if (the_forms.custom_ending_character == kEsc.character || !answer[0]) return current;
  search_text = answer;
  match.card = nullptr;
  return search_from(card, current, card->area->start_row + 1, 0, false, false);
}

ButtonCell *search_again(CardRecord *card, ButtonCell *current, bool backward) {
  const std::string &search_text = the_engine.search_text;
  const SearchMatch &match = the_engine.match;
  if (search_text.empty()) return current;
  int top = card->area->start_row;
  bool in_view = match.card == card && match.row >= top && match.row < top + view_height(card);
  if (in_view)
    return search_from(card, current, match.row, match.column + (backward ? 0 : 1), backward,
                       true);
  return search_from(card, current, top + 1, 0, backward, true);
}

bool search_replaces_card(const CardRecord *card) {
  const SearchLanding &landing = the_engine.landing;
  return landing.replace && landing.opened == card;
}

ButtonCell *show_search_landing(CardRecord *card, ButtonCell *current) {
  SearchLanding &landing = the_engine.landing;
  if (!landing.pending || landing.file != card->file || landing.card_name != card->card_name)
    return current;
  landing.pending = false;
  landing.opened = card;
  show_match_from_end(card, &current, landing.last);
  say_where_found(card);
  return current;
}

void end_match_highlight(CardRecord *card) {
  SearchMatch &match = the_engine.match;
  if (!match.highlighted || match.card != card) return;
  match.highlighted = false;
  set_standout_colours(match.look.foreground, match.look.background, 0);
  for (int i = 0; i < match.length; ++i) {
    uint16_t cell = match.cells[i];
    put_virtual_char(card->area, match.column + i, match.row, cell >> 8 & 0x0F, cell >> 12,
                     cell & 0xFF);
  }
}

void search_card_left(CardRecord *card) {
  SearchMatch &match = the_engine.match;
  if (match.card == card) match = SearchMatch{};
}
