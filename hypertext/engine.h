// Card requests: the one entry that shows, runs or follows a card, its two
// thin wrappers and the engine's nesting counters.  A request (CardRecord)
// lives from new_card to the end of its ORVshow_ht, which releases it.
#pragma once
#include <cstdint>

#include "hypertext/records.h"

// The nesting counters are the engine's record's (hypertext/state.h): the
// card requests being handled (card_depth), raised when a card's header has
// been found and lowered when the request is done; the action cards being
// run (doit_depth); and suppress_next_thread, set just before a redirect
// shows its card and cleared after every header found and when the redirect
// returns.

// Most card requests handled at once.  A redirect that leads back to itself
// (or a ring of them) would otherwise nest without end, until memory or the
// stack runs out; a request beyond the limit is refused with a user message.
inline constexpr int16_t kMaxCardDepth = 250;

// A new request for the card of the file (owned copies of both names), rows
// 1 to kMaxCardRows, standing for the head of the replay list.  Never null.
CardRecord *new_card(const char *file, const char *card_name);
// True when one more card may be opened: fewer than kMaxCardDepth are open
// and the heap can take kCardStartMemory for it.  Otherwise false, the user
// told why ("More than %d cards open, card %s not shown", or card_may_take's
// message).
bool card_may_open(CardRecord *card);
// Shows the card and returns when the user leaves it: 1 when the card was
// reached, 0 when the file did not open, the card was not found or too many
// cards are open.
int orvht(const char *file, const char *card_name);
// Shows the card for picking: an owned copy of the name of the button chosen
// with Enter, or null (left with Esc, not reached, or not a text card).
char *ORVpick(const char *file, const char *card_name);
// Finds, records and dispatches the request's card, and releases the request.
// In picking mode returns the pick (owned copy) or null; otherwise a non-null
// indication (not to be freed) when the card was reached, null when not.
char *ORVshow_ht(CardRecord *request, int picking);
