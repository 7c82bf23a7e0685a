// The viewer harness: the work directory and the viewer's hooks set up
// once, each input run on a screen set up afresh with its end caught, a
// leak reported after a normal return, and the program's state made as at
// start after it through the layers' reset.
#include "tests/fuzz/viewer_harness.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hypertext/state.h"
#include "machine/face.h"
#include "machine/headless_face.h"
#include "machine/heap.h"
#include "support/colours.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "tests/fuzz/fuzz_target.h"
#include "viewer/shell.h"
#include "viewer/state.h"
#include "window/state.h"
#include "window/window.h"

namespace {

// How the viewer's run ended when it did not return.
struct ProgramEnded {};

bool started = false;
// The heap before the screen was set up, and what a normal return is held
// to: the blocks, bytes and windows of the screen set up for the input.
uint64_t screen_mark = 0;
uint64_t mark = 0;
int32_t bytes_at_mark = 0;
bool windows_at_mark[kWindowSlots];
bool virtuals_at_mark[kWindowSlots];

[[noreturn]] void input_ended(const char *) { throw ProgramEnded{}; }

// The termination the support library ends in, for the fuzz runs.
[[noreturn]] void program_ended(const char *) { throw ProgramEnded{}; }

void start_keys(const char *keys) {
  std::string error;
  if (!headless_start(keys, nullptr, false, &error)) {
    fprintf(stderr, "%s\n", error.c_str());
    abort();
  }
}

void take_mark() {
  mark = heap_mark();
  bytes_at_mark = the_support.Mbytes_used;
  for (int i = 0; i < kWindowSlots; ++i) {
    windows_at_mark[i] = the_windows.window_table[i] != nullptr;
    virtuals_at_mark[i] = the_windows.virtual_table[i] != nullptr;
  }
}

// The headless screen set up as the viewer sets it up, with the message
// window, which the program keeps once made, made before the input runs.
void set_up_screen_for_input() {
  screen_mark = heap_mark();
  start_keys("");
  set_default_colors();
  set_up_screen();
  start_keys("Esc Esc");
  try {
    Muser("fuzz");
  } catch (const ProgramEnded &) {
  }
  take_mark();
}

// The header position cache belongs to the files of one input.
void forget_positions() {
  EngineState &e = the_engine;
  while (e.file_positions) {
    FilePosCell *next = e.file_positions->next;
    Mfree_copy(e.file_positions->card_name);
    Mfree(e.file_positions, static_cast<int32_t>(sizeof(FilePosCell)));
    e.file_positions = next;
  }
}

// What a normal return must not leave behind; the finding aborts.
void check_nothing_left() {
  const char *left = nullptr;
  if (the_support.open_file_table) left = "an open file";
  if (the_engine.thread_list || the_engine.replay_list) left = "a thread";
  for (int i = 0; i < kWindowSlots && !left; ++i)
    if ((the_windows.window_table[i] != nullptr) != windows_at_mark[i] ||
        (the_windows.virtual_table[i] != nullptr) != virtuals_at_mark[i])
      left = "a window";
  if (!left && heap_blocks_since(mark) != 0) left = "a heap block";
  if (!left && the_support.Mbytes_used != bytes_at_mark) left = "accounted bytes";
  if (left) {
    fprintf(stderr, "==qx-fuzz== LEAK: a normal return left %s behind\n", left);
    abort();
  }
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
  support_hooks.orderly_termination = program_ended;
  machine_hooks.input_ended = input_ended;
  set_up_screen_for_input();
}

// An input that ended (a fatal card error, the end of its keys) is a
// documented outcome; one that returned is held to what it must not leave.
// Either way the program's state is made as at start, the heap as it was
// before the screen, and the screen is set up afresh for the next input.
void viewer_run(const char *keys, const std::function<void()> &body) {
  viewer_harness_start();
  start_keys(keys);
  bool ended = false;
  try {
    body();
  } catch (const ProgramEnded &) {
    ended = true;
  }
  if (!ended) {
    forget_positions();
    check_nothing_left();
  }
  reset_viewer();
  heap_give_since(screen_mark);
  set_up_screen_for_input();
}
