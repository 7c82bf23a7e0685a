// The viewer harness: the work directory, the headless screen and the
// viewer's hooks set up once, each input run with its end caught, and the
// program put back as it was (or a leak reported) after it.
#include "tests/fuzz/viewer_harness.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "entry/prompts.h"
#include "hypertext/card_file.h"
#include "hypertext/card_window.h"
#include "hypertext/engine.h"
#include "hypertext/keys.h"
#include "hypertext/threads.h"
#include "machine/face.h"
#include "machine/headless_face.h"
#include "machine/heap.h"
#include "support/colours.h"
#include "support/files.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/strings.h"
#include "tests/fuzz/fuzz_target.h"
#include "viewer/shell.h"
#include "window/window.h"

namespace {

// How the viewer's run ended when it did not return.
struct ProgramEnded {};

bool started = false;
uint64_t mark = 0;
int32_t bytes_at_mark = 0;
bool windows_at_mark[kWindowSlots];
bool virtuals_at_mark[kWindowSlots];

[[noreturn]] void input_ended(const char *) { throw ProgramEnded{}; }

void start_keys(const char *keys) {
  std::string error;
  if (!headless_start(keys, nullptr, false, &error)) {
    fprintf(stderr, "%s\n", error.c_str());
    abort();
  }
}

void take_mark() {
  mark = heap_mark();
  bytes_at_mark = Mbytes_used;
  for (int i = 0; i < kWindowSlots; ++i) {
    windows_at_mark[i] = window_table[i] != nullptr;
    virtuals_at_mark[i] = virtual_table[i] != nullptr;
  }
}

// The header position cache belongs to the files of one input.
void forget_positions() {
  while (file_positions) {
    FilePosCell *next = file_positions->next;
    Mfree_copy(file_positions->card_name);
    Mfree(file_positions, static_cast<int32_t>(sizeof(FilePosCell)));
    file_positions = next;
  }
}

// What a normal return must not leave behind; the finding aborts.
void check_nothing_left() {
  const char *left = nullptr;
  if (open_file_table) left = "an open file";
  if (thread_list || replay_list) left = "a thread";
  for (int i = 0; i < kWindowSlots && !left; ++i)
    if ((window_table[i] != nullptr) != windows_at_mark[i] ||
        (virtual_table[i] != nullptr) != virtuals_at_mark[i])
      left = "a window";
  if (!left && heap_blocks_since(mark) != 0) left = "a heap block";
  if (!left && Mbytes_used != bytes_at_mark) left = "accounted bytes";
  if (left) {
    fprintf(stderr, "==qx-fuzz== LEAK: a normal return left %s behind\n", left);
    abort();
  }
}

// A form left by the end keeps the labels all forms share; a form run to its
// end gives them back, so that no reset leaves them pointing at freed blocks.
// The state the end left may take a first form's keys (a message of its
// own), and memory may have run out: a form is run, with memory to spare,
// until one ends.
void finish_forms() {
  const uint32_t budget = heap_budget();
  heap_set_budget_kb(1u << 20);
  for (int attempt = 0; attempt < 5; ++attempt) {
    start_keys("y Enter Esc Esc y Enter");
    try {
      Mget_yes_or_no("fuzz");
      heap_set_budget_kb(budget / 1024);
      return;
    } catch (const ProgramEnded &) {
    }
  }
  fprintf(stderr, "==qx-fuzz== no form could be finished after the end\n");
  abort();
}

// After the program ended: everything the input opened, made or took goes.
void reset_after_end() {
  finish_forms();
  close_all_open_files();
  Mprintf(nullptr, nullptr);
  for (int i = 0; i < kWindowSlots; ++i)
    if (window_table[i] && !windows_at_mark[i]) {
      Window *w = window_table[i];
      destroy_window(&w);
    }
  for (int i = 0; i < kWindowSlots; ++i)
    if (virtual_table[i] && !virtuals_at_mark[i]) {
      VirtualWindow *v = virtual_table[i];
      destroy_virtual(&v);
    }
  heap_give_since(mark);
  Mbytes_used = bytes_at_mark;
  file_positions = nullptr;
  thread_list = nullptr;
  replay_list = nullptr;
  current_key_labels = nullptr;
  entry_labels_shown = 0;
}

// The termination the support library ends in, for the fuzz runs.
[[noreturn]] void program_ended(const char *) {
  ORVscreen_state = 'W';
  throw ProgramEnded{};
}

}  // namespace

void viewer_harness_start() {
  if (started) return;
  started = true;
  std::string home = fuzz_work_directory() + "/kit";
  mkdir(home.c_str(), 0700);
  setenv("QXKIT", (home + "/").c_str(), 1);
  // Action cards of the work directory, which is trusted, run their
  // commands through an interpreter that does nothing; printing goes to a
  // file of the work directory.
  setenv("COMSPEC", "/bin/true", 1);
  setenv("QX_TRUST", fuzz_work_directory().c_str(), 1);
  setenv("QXPRINTER", (fuzz_work_directory() + "/printer.out").c_str(), 1);
  install_hooks();
  orderly_termination = program_ended;
  machine_hooks.input_ended = input_ended;
  start_keys("");
  set_default_colors();
  set_up_screen();
  // The message window, kept once made, is made now, so that no input's
  // reset takes it.
  start_keys("Esc Esc");
  try {
    Muser("fuzz");
  } catch (const ProgramEnded &) {
  }
  take_mark();
}

void viewer_run(const char *keys, const std::function<void()> &body) {
  viewer_harness_start();
  start_keys(keys);
  bool ended = false;
  try {
    body();
  } catch (const ProgramEnded &) {
    ended = true;
  }
  if (ended) {
    reset_after_end();
  } else {
    forget_positions();
    check_nothing_left();
  }
  card_depth = doit_depth = suppress_next_thread = 0;
  previous_card_background = previous_card_foreground = -2;
  ORVscreen_state = 'W';
}
