// The hypertext engine's state, in one record: the nesting counters of the
// card requests, the threads of the open cards and the replay of saved
// ones, the cache of card header positions, the colours of the last card
// window, the index cards on the screen, the judgement of card files'
// commands, and the search with its match and the cards it opened.  One
// instance, the_engine; reset_engine makes it as at start.  The hooks the
// engine calls are gathered in engine_hooks.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "hypertext/command_trust.h"
#include "hypertext/records.h"
#include "hypertext/search.h"
#include "support/sha256.h"
#include "window/window.h"

struct CFunctionRow;

// An index card on the screen (hypertext/card_index.h) and its rows as
// text, for printing.
struct ShownIndex {
  const CardRecord *card;
  std::vector<std::string> rows;
  bool utf8;  // the file listed is UTF-8 text, and so is the printed copy
};

// The reader's answer for a card file with one content (an accounted list
// cell, newest first).
struct RunDecision {
  RunDecision *next;
  char *real_path;  // owned copy
  char digest[kSha256Hex + 1];
  bool may_run;
};

// The match the search last showed (hypertext/search.h): its card, place
// and length, and while it is highlighted its look and the cells it
// covered.
struct SearchMatch {
  CardRecord *card = nullptr;
  int row = 0, column = 0, length = 0;
  bool highlighted = false;
  ColourPair look{0, 0};
  uint16_t cells[kSearchTextMax] = {};
};

// The cards the search opens.  One that is about to open shows its match
// first thing (the first in the card, or the last when searching backward);
// the last one opened is known while it is open, so that a search again
// from it finds the next card in its place.
struct SearchLanding {
  bool pending = false;
  bool last = false;
  std::string file, card_name;
  long start = -1;               // the header of the card to open
  CardRecord *opened = nullptr;  // the card the search opened last
  bool replace = false;          // it makes way for the card named above
};

struct EngineState {
  // Card requests (hypertext/engine.h): those being handled, counting
  // nesting, raised when a card's header has been found; the action cards
  // being run, while above 0 no thread is recorded and leaving a card
  // removes none; and, set just before a redirect shows its card, that the
  // next card found records no thread.
  int16_t card_depth = 0;
  int16_t doit_depth = 0;
  int16_t suppress_next_thread = 0;

  // Threads (hypertext/threads.h): one cell per open card, first card
  // first; during a restart, the saved threads not yet replayed, next one
  // first.
  ThreadCell *thread_list = nullptr;
  ThreadCell *replay_list = nullptr;

  // Remembered card header positions, newest first, keyed by card name
  // alone (hypertext/card_file.h).
  FilePosCell *file_positions = nullptr;

  // The colours of the last card window made, which a header's -2 takes
  // (hypertext/card_window.h); -2 before any.
  int16_t previous_card_background = -2;
  int16_t previous_card_foreground = -2;

  // The index cards on the screen, innermost last (hypertext/card_index.h).
  std::vector<ShownIndex> shown_indexes;

  // Judging commands (hypertext/command_trust.h): the run of a card file's
  // actions in progress, and the reader's answers since the viewer started.
  CardActions card_actions{nullptr, false, false, false};
  RunDecision *run_decisions = nullptr;

  // The search (hypertext/search.h): the last text searched for, as typed
  // (empty before the first search), the match last shown and the cards
  // the search opens.
  std::string search_text;
  SearchMatch match;
  SearchLanding landing;
};

// The hypertext engine's state.
extern EngineState the_engine;

// The routines and the table the program above gives the engine.
struct EngineHooks {
  // The application's C-function table (hypertext/c_functions.h), and the
  // number of its rows in use, which the application sets before the first
  // card is shown.  Unset (null, 0 rows), no function is found.
  const CFunctionRow *ORVc_functions = nullptr;
  int16_t ORVc_function_count = 0;
  // Generated code that a program built on the engine may link in; each
  // takes the text after its action word.  Unset in the viewer, whose EDIT
  // and REPORT lines then only say that no such code exists.
  void (*execute_data_edit)(const char *text) = nullptr;
  void (*execute_report)(const char *text) = nullptr;
  // Installs the program's mouse handler again; restore_screen calls it
  // because an outside program may have reset the mouse driver (the viewer
  // gives install_the_mouse).  Unset, the mouse is left as the program
  // found it.
  void (*install_mouse)() = nullptr;
  // Where print_date_time takes the present time from (tests put a fixed
  // clock here).
  time_t (*print_clock)(time_t *now) = time;
};

// The hypertext engine's hooks.
extern EngineHooks engine_hooks;

// Makes the record as at start, and the record of every layer below it
// too (reset_forms), whose blocks and windows the engine's point at.  The
// lists are forgotten, not freed (reset_support).  The hooks stay.
void reset_engine();
