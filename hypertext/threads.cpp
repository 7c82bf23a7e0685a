// Threads: the path of open cards, its threads file and its replay.
//
// The threads file holds one line per thread, "file card", each name with its
// blanks written as '_'.  A replay shows the first saved card; each card shown
// while saved threads remain stands for the next one (CardRecord.replay_cell)
// and follows the button that leads to the card after it.
#include "hypertext/threads.h"

#include <cstring>
#include <string>

#include "hypertext/engine.h"
#include "hypertext/listen.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/strings.h"
#include "support/system.h"

namespace {

// The threads file, in the current directory.
constexpr const char *kThreadsFile = "threads";
// Longest threads file line read at once; the rest of a longer line is read
// as a line of its own.
constexpr int kThreadLineSize = 512;

ThreadCell *new_thread(const char *file, const char *card_name) {
  auto *cell = static_cast<ThreadCell *>(ORVcalloc(1, sizeof(ThreadCell)));
  cell->file = Mcopyof(file);
  cell->card_name = Mcopyof(card_name);
  return cell;
}

void free_thread(ThreadCell *cell) {
  Mfree_copy(cell->file);
  Mfree_copy(cell->card_name);
  Mfree(cell, static_cast<int32_t>(sizeof(ThreadCell)));
}

// Reads "threads" onto the end of the thread list; a line of fewer than two
// words ends the program.
void read_threads() {
  EngineState &e = the_engine;
  DosFile *file = open_read_file(kThreadsFile);
  char line[kThreadLineSize];
  while (dos_gets(file, line, sizeof line) > 0) {
    if (Mempty_string(line)) continue;
    std::string words[2];
    int found = 0;
    const char *p = line;
    while (found < 2) {
      while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
      if (!*p) break;
      const char *end = p;
      while (*end && *end != ' ' && !(*end >= 9 && *end <= 13)) ++end;
      words[found++].assign(p, end);
      p = end;
    }
    if (found < 2) Mformat_error(line, "read_threads", 2, found);
    for (std::string &word : words)
      for (char &c : word)
        if (c == '_') c = ' ';
    e.thread_list = Mappend(new_thread(words[0].c_str(), words[1].c_str()), e.thread_list);
  }
  finish_input_file(file);
}

}  // namespace

void attach_thread(CardRecord *request) {
  EngineState &e = the_engine;
  e.thread_list = Mappend(new_thread(request->file, request->card_name), e.thread_list);
  Mtrace(Mtrace_hypertext, "attach_thread");
}

void remove_thread(CardRecord *request) {
  EngineState &e = the_engine;
  Mtrace(Mtrace_hypertext, "remove_thread file %s button %s", request->file, request->card_name);
  if (e.thread_list) {
    ThreadCell *last = Mlast(e.thread_list);
    Mtrace(Mtrace_hypertext, "free filename %s", last->file);
    Mfree_copy(last->file);
    Mtrace(Mtrace_hypertext, "free button %s", last->card_name);
    Mfree_copy(last->card_name);
    Mtrace(Mtrace_hypertext, "delete thread");
    e.thread_list = Mremove_from(last, e.thread_list, 1, static_cast<int32_t>(sizeof(ThreadCell)));
  }
  Mtrace(Mtrace_hypertext, "end of remove_thread");
  if (Mtrace_hypertext) list_threads();
}

void list_threads() {
  Mdump("List of threads");
  for (ThreadCell *cell = the_engine.thread_list; cell; cell = cell->next)
    Mdump("%s %s", cell->file, cell->card_name);
}

void save_threads() {
  DosFile *file = open_write_file(kThreadsFile);
  for (ThreadCell *cell = the_engine.thread_list; cell; cell = cell->next) {
    char *name = Mcopyof(cell->file);
    char *card = Mcopyof(cell->card_name);
    Mchange_char_in_string(name, ' ', '_');
    Mchange_char_in_string(card, ' ', '_');
    dos_printf(file, "%s %s\n", name, card);
    Mfree_copy(name);
    Mfree_copy(card);
  }
  finish_output_file(file);
}

int restart_ht(const char *file, const char *card_name) {
  EngineState &e = the_engine;
  Mtrace(Mtrace_hypertext, "restart_ht");
  if (file_exists(kThreadsFile)) read_threads();
  if (!e.thread_list) return orvht(file, card_name);
  e.replay_list = e.thread_list;
  e.thread_list = nullptr;
  // The request's names are copies, so the replay may release the cell.
  int shown = orvht(e.replay_list->file, e.replay_list->card_name);
  end_replay();
  return shown;
}

void use_old_thread(CardRecord *request, ButtonCell **current) {
  EngineState &e = the_engine;
  ThreadCell *cell = request->replay_cell;
  request->replay_cell = nullptr;
  // Only the head of the replay list is still to be replayed; any other cell
  // has been released already.
  if (!cell || cell != e.replay_list) return;
  Mtrace(Mtrace_hypertext, "use_old_thread file %s button %s", cell->file, cell->card_name);
  *current = request->buttons;
  if (cell->next) {
    for (ButtonCell *button = request->buttons; button; button = button->next) {
      if (strcmp(button->name, cell->next->card_name) == 0) {
        *current = button;
        make_active(request, button);
        break;
      }
    }
  }
  e.replay_list = cell->next;
  free_thread(cell);
  // Without a button to follow, the rest of the saved path cannot be reached.
  if (!*current) end_replay();
}

void end_replay() {
  EngineState &e = the_engine;
  while (e.replay_list) {
    ThreadCell *next = e.replay_list->next;
    free_thread(e.replay_list);
    e.replay_list = next;
  }
}
