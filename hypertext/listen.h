// The interaction loop of a text card in front: keys and mouse clicks move
// the highlight among the card's buttons, scroll and pan its view, follow a
// button to its card, show help, print and run the card's own keys.
//
// Positions are area (column, row) as in card_window.h.  The view is the
// card window's viewport on the area; a button is visible when its row lies
// within the viewport's rows (its column does not matter).
#pragma once
#include <cstdint>

#include "hypertext/records.h"

// Directions of adjust_current.
enum AdjustDirection { kAdjustUp = 0, kAdjustDown = 1, kAdjustTop = 2, kAdjustBottom = 3 };

// Runs the loop until Esc (or Enter in picking mode).  Returns, in picking
// mode, an owned copy of the chosen button's name (null after Esc or with no
// button); otherwise null.
char *listen_ht_window(CardRecord *card, int picking);
// Makes the next visible button in the direction current; the old one is
// drawn inactive, the new one active.  Returns it, or null when no button is
// visible.
ButtonCell *adjust_current(ButtonCell *current, CardRecord *card, int direction);
// Draws the button in the Acti colours; a null button is a serious message.
void make_active(CardRecord *card, ButtonCell *button);
// Draws the button in the Inac colours; a null button is a serious message.
void make_inactive(CardRecord *card, ButtonCell *button);
// True when the button's row lies within the card's view.
bool button_visible(const ButtonCell *button, const CardRecord *card);
// Follows the button: shows its card of the same file in front, then makes
// this card's title active again and redraws its key labels.  Null: nothing.
void enter_button(CardRecord *card, ButtonCell *button);
// Shows the named card of this card's file in front, as a followed button's
// card, and returns when the user leaves it.
void show_card_in_front(CardRecord *card, const char *card_name);
// The movers of the loop; each returns the new current button.
ButtonCell *page_up(CardRecord *card, ButtonCell *current);
ButtonCell *page_down(CardRecord *card, ButtonCell *current);
ButtonCell *top_of_card(CardRecord *card, ButtonCell *current);
ButtonCell *bottom_of_card(CardRecord *card, ButtonCell *current);
ButtonCell *up_arrow(CardRecord *card, ButtonCell *current);
ButtonCell *down_arrow(CardRecord *card, ButtonCell *current);
ButtonCell *left_arrow(CardRecord *card, ButtonCell *current);
ButtonCell *right_arrow(CardRecord *card, ButtonCell *current);
// Resolves the last mouse click to a button of the card: on a hit the button
// becomes current and active and the key becomes Enter.  Returns 1 on a hit,
// else 0 (nothing changes).
int pick_by_mouse(CardRecord *card, ButtonCell **current, int *character, uint16_t *scan);
