// Card requests: finding a request's card, recording its thread and handing
// it to the card window and interaction loop, the action runner or the
// redirect, by the type its header names.
#include "hypertext/engine.h"

#include <cstring>
#include <string>

#include "hypertext/actions.h"
#include "hypertext/card_file.h"
#include "hypertext/card_labels.h"
#include "hypertext/card_window.h"
#include "hypertext/listen.h"
#include "hypertext/redirect.h"
#include "hypertext/state.h"
#include "hypertext/threads.h"
#include "machine/dos_file.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/strings.h"
#include "window/mouse.h"

namespace {

// What ORVshow_ht returns outside picking mode for a card that was reached.
char shown_indication[] = "shown";

// Releases a request that never got a window (free_the_card releases the
// others).  A request that stood for a saved thread without its loop taking
// it over ends the replay: the saved path cannot be followed further.
void release_request(CardRecord *request) {
  if (request->replay_cell) end_replay();
  Mfree_copy(request->file);
  Mfree_copy(request->card_name);
  Mfree(request, static_cast<int32_t>(sizeof(CardRecord)));
}

}  // namespace

CardRecord *new_card(const char *file, const char *card_name) {
  auto *request = static_cast<CardRecord *>(ORVcalloc(1, sizeof(CardRecord)));
  request->file = Mcopyof(file);
  request->card_name = Mcopyof(card_name);
  request->start_row = 1;
  request->end_row = kMaxCardRows;
  request->replay_cell = the_engine.replay_list;
  Mtrace(Mtrace_hypertext, "new_card file %s button %s", file, card_name);
  return request;
}

int orvht(const char *file, const char *card_name) {
  Mtrace(Mtrace_hypertext, "orvht %s, %s", file, card_name);
  if (Mtrace_hypertext) list_threads();
  return ORVshow_ht(new_card(file, card_name), 0) != nullptr;
}

char *ORVpick(const char *file, const char *card_name) {
  Mdump("ORVpick %s,%s", file, card_name);
  return ORVshow_ht(new_card(file, card_name), 1);
}

bool card_may_open(CardRecord *card) {
  if (the_engine.card_depth >= kMaxCardDepth) {
    Muser("More than %d cards open, card %s not shown", kMaxCardDepth, card->card_name);
    return false;
  }
  return card_may_take(card, kCardStartMemory);
}

char *ORVshow_ht(CardRecord *request, int picking) {
  EngineState &e = the_engine;
  Mdump("ORVshow_ht file %s button %s", request->file, request->card_name);
  if (!card_may_open(request)) {
    release_request(request);
    return nullptr;
  }
  if (!file_exists(request->file)) {
    try_to_unarchive(request->file);
    if (!file_exists(request->file)) {
      Mserious("HT error - Unable to open %s", request->file);
      release_request(request);
      return nullptr;
    }
  }

  DosFile *file = open_read_file(request->file);
  std::string name = Mtail_trimmed(request->card_name);
  position_file(file, name.c_str());
  std::string search = "#" + name + "#";
  char remainder[kRemainderSize];
  if (!ORVfind_card(request->file, file, search.c_str(), remainder)) {
    finish_input_file(file);
    release_request(request);
    return nullptr;
  }

  ++e.card_depth;
  char *header = Mtrim_front(remainder);
  // Threads of this card and of whatever it left behind are dropped when it
  // is done, so the list always ends at the card in front.
  const int16_t threads_before = Mlist_length(e.thread_list);
  if (!Mbegins_with(header, "DOIT") && e.doit_depth == 0 && !e.suppress_next_thread)
    attach_thread(request);
  e.suppress_next_thread = 0;
  Mtail_trim(header);

  char *pick = nullptr;
  bool has_window = false;
  if (Mbegins_with(header, "HT")) {
    has_window = true;
    int shown = prepare_ht_window(file, request, header);
    if (request->key_definitions) request->utf8_text = dos_utf8_text(file);
    finish_input_file(file);
    if (shown) {
      prepare_key_labels(request);
      hide_mouse(0);
      pick = listen_ht_window(request, picking);
    }
  } else if (Mbegins_with(header, "DOIT")) {
    ++e.doit_depth;
    do_the_card(file, request->card_name);
    --e.doit_depth;
  } else if (strstr(header, "FILE")) {
    request->utf8_text = dos_utf8_text(file);
    finish_input_file(file);
    change_file(request, header, picking);
  } else {
    Mfatal("Incomplete card %s, file %s, remainder %s", search.c_str(), request->file, header);
  }

  while (Mlist_length(e.thread_list) > threads_before) remove_thread(request);
  if (has_window) {
    if (request->replay_cell) end_replay();
    free_the_card(request);
  }
  --e.card_depth;
  if (!has_window) release_request(request);
  if (picking) return pick;
  return shown_indication;
}
