// Searching the cards of a file for a text.  A search looks in the card in
// front first, as its rows show (button markers gone), then through the
// text cards after it in its file, in file order, wrapping to the file's
// start; a card that holds the text opens in front, as a followed button's
// card does, and the status line names it.  A search again (n, N) from a
// card the search opened finds the next card in that card's place, so that
// one Esc goes back to where the search began.  The text is data: it is
// compared character for character, without regard to the case of ASCII
// letters.  The match is brought into view, made current when it lies on a
// button, and shown until the next key in a look of its own: the card's
// colours swapped (with the foreground brightened or darkened where that
// would be a button's colours), marked to stand out where the display shows
// no colours.
//
// Positions are area (column, row), as in card_window.h; row 0, the title,
// is not searched.  The text searched for, the match and the cards the
// search opened are the engine's record's (hypertext/state.h).
#pragma once

#include "hypertext/records.h"

// Longest search text.
inline constexpr int kSearchTextMax = 40;

// Asks "Search for:" and finds the text forward from the row after the top
// row of the card's view (Esc or an empty answer: nothing happens).  A text
// found nowhere is the user message "Not found: <text>" and nothing moves.
// Returns the card's current button.
ButtonCell *search_for_text(CardRecord *card, ButtonCell *current);
// Finds the last text searched for again: forward from just after the
// match in view (or from the row after the top row), or backward from just
// before it (or from the top row up), going on through the cards after (or
// before) this one.  Without a text searched for, nothing happens.  Returns
// the card's current button.
ButtonCell *search_again(CardRecord *card, ButtonCell *current, bool backward);
// True when the card, one the search opened, is to make way for the card
// its last search again found the text in: its loop then ends as with Esc.
bool search_replaces_card(const CardRecord *card);
// For a card whose loop starts: when the search opened it, brings the
// search's match into view.  Returns the card's current button.
ButtonCell *show_search_landing(CardRecord *card, ButtonCell *current);
// Gives the cells of a highlighted match on the card back their own colours.
void end_match_highlight(CardRecord *card);
// Forgets the match on a card whose loop ends.
void search_card_left(CardRecord *card);
