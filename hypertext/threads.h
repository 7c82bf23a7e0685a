// Threads: the (file, card) pairs of the cards the user has open, first card
// first, so that the list is the path to the card in front; saving the list to
// the file "threads" and replaying a saved path on the next start.
#pragma once

#include "hypertext/records.h"

// The thread list (one cell per open card, first card first) and, during a
// restart, the replay list (the saved threads not yet replayed, next one
// first) are the engine's record's (hypertext/state.h).

// Appends a thread for the request's file and card.
void attach_thread(CardRecord *request);
// Removes the last thread, whichever card it names (the request only names
// the card being left in the trace).
void remove_thread(CardRecord *request);
// Writes the thread list as dump lines.
void list_threads();
// Writes the thread list to "threads", one "file card" line per thread,
// blanks inside the names written as '_'.
void save_threads();
// Replays the threads saved in "threads" if there are any, else shows the
// card of the file; returns what orvht returns for the first card.  A line
// with fewer than two words ends the program with the format error.
int restart_ht(const char *file, const char *card_name);
// For a request standing for a saved thread: makes current the first button,
// or the first one leading to the next saved card (made active), and moves
// the replay on to that card.
void use_old_thread(CardRecord *request, ButtonCell **current);
// Drops the saved threads not yet replayed: the replay is over.
void end_replay();
