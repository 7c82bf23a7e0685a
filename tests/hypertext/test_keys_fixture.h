// A headless screen for the key and printing tests: the windowed state with
// the status line at row 24 in the default colours, keys from a script, and
// a temporary directory as the current directory; the program's state is
// made as at start afterwards.  A statement that ends the program runs to
// its end in the test's process (EXPECT_TERMINATES_WITH, tests/in_process.h).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/headless_face.h"
#include "support/colours.h"
#include "support/messages.h"
#include "support/state.h"
#include "tests/in_process.h"
#include "tests/machine/temp_tree.h"
#include "viewer/state.h"
#include "window/keyboard.h"
#include "window/screen.h"
#include "window/window.h"

class KeysScreen : public ::testing::Test {
 protected:
  // Starts the screen with the key script (what the code under test may
  // wait for); the screen before each key wait goes to screen.txt.
  void start(const char *keys) {
    std::string error;
    ASSERT_TRUE(headless_start(keys, tree.path("screen.txt").c_str(), false, &error)) << error;
    set_default_colors();
    init_screen();
    clear_screen(15, 0);
    set_blink(0);
    ASSERT_GT(create_window(&the_support.Mstatus_window, 80, 1), 0);
    const ColourPair &bottom = the_support.colour_table[kSlotBottom];
    fill_window(the_support.Mstatus_window, &status_colours, bottom.foreground,
                bottom.background, -1);
    display_window(the_support.Mstatus_window, 0, 24, 1);
    the_support.ORVscreen_state = 'W';
    started = true;
  }

  void TearDown() override {
    if (!started) return;
    reset_viewer();
    headless_stop();
  }

  // The screen file: the last screen that waited for a key.
  std::string last_waiting_screen() const { return tree.read("screen.txt"); }

  // Every key waiting in the buffer, in order, as (character, scan) pairs.
  static std::vector<std::pair<int, int>> waiting_keys() {
    std::vector<std::pair<int, int>> keys;
    uint8_t character, scan;
    while (key_waiting(&character, &scan)) {
      uint16_t read_scan;
      int read_character = read_key(&read_scan);
      keys.emplace_back(read_character, read_scan);
    }
    return keys;
  }

  TempTree tree;
  InDirectory here{tree.root()};
  ColourPair status_colours{};
  bool started = false;
};
