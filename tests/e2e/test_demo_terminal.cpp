// The kit's demo in a real terminal, as a user goes through it: a long card
// paged, a wide card panned after a click, help, and the quit prompt.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

// The viewer reads one key at a time and drops type-ahead before each wait,
// as a user pressing keys does: each key waits for the screen it leads to.
void press(TmuxSession &s, const std::string &key, const std::string &then) {
  s.keys(key);
  ASSERT_TRUE(s.wait_for(then)) << key << " did not show " << then << "\n" << s.screen_text();
}

// Presses the key and waits until the text has gone from the screen.
void press_away(TmuxSession &s, const std::string &key, const std::string &gone) {
  s.keys(key);
  for (int waited = 0; waited < 5000; waited += 20) {
    if (s.screen_text().find(gone) == std::string::npos) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ADD_FAILURE() << key << " left " << gone << " on the screen\n" << s.screen_text();
}

TEST(DemoTerminal, PageClickPanHelpAndQuit) {
  TempTree t;
  t.write("start.ht", "#QXBLD Documentation# FILE demo.ht CARD Demo\r\n");
  TmuxSession s(std::string("\"") + QX_BIN_DIR + "/qxview\" start.ht 1", t.root(),
                std::string("QXKIT='") + QX_BIN_DIR + "'");
  ASSERT_TRUE(s.wait_for("Welcome to the QX hypertext viewer.")) << s.screen_text();

  press(s, "Down", "Long card");
  press(s, "Enter", "A card taller than its window.");
  EXPECT_EQ(s.screen_text().find("Row 25"), std::string::npos);
  press(s, "NPage", "PgU");
  press(s, "C-NPage", "Row 25");
  press(s, "C-PPage", "A card taller than its window.");
  press_away(s, "Escape", "A card taller than its window.");

  int col = 0, row = 0;
  ASSERT_TRUE(s.find("Wide card ", col, row)) << s.screen_text();
  s.click(col, row);
  ASSERT_TRUE(s.wait_for("This card is wider than its window.")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("only panning shows:"), std::string::npos);
  // The window is 40 columns wide; each press pans 8 columns.
  press_away(s, "C-Right", "This card is wider");
  for (const char *shown : {"der than its window", "s window.  Ctrl-Right", "Ctrl-Right and Ctrl-Left"})
    press(s, "C-Right", shown);
  press(s, "C-Right", "panning shows:        Demo");
  press_away(s, "Escape", "panning shows:");

  for (const char *help : {"F1", "h", "?"}) {
    press(s, help, "Reading a card");
    press_away(s, "Escape", "Reading a card");
  }
  press(s, "Escape", "Sure you want to quit?");
  s.keys("y");
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_TRUE(s.wait_for("Completion of QXVIEW.")) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
}

}  // namespace
