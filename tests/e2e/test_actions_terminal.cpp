// An action card's commands in a real terminal: they run with the user's
// terminal in its normal mode, their output on the normal screen; then the
// viewer's screen comes back exactly as it was, with nothing of the output
// inside its windows, and the mouse works again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

const char kCards[] =
    "#QXBLD Documentation# HT 2 5 10 50 1 15\n"
    "  Card before the action.\n"
    "  Run #*Act*# now, or see #*Second*#.\n"
    "#Act# DOIT\n"
    "BAT echo COMMAND-OUTPUT-LINE; echo ran > marker\n"
    "BAT echo SECOND-OUTPUT-LINE\n"
    "MESSAGE Action finished.\n"
    "#Second# HT 4 10 6 40 2 15\n"
    "  The second card.\n";

TEST(ActionsTerminal, CommandsRunOnTheNormalScreenAndTheViewerComesBack) {
  TempTree t;
  t.write("card.ht", kCards);
  TmuxSession s(std::string("\"") + QX_BIN_DIR + "/qxview\" card.ht 1", t.root(),
                "QX_TRUST='" + t.root() + "'");
  ASSERT_TRUE(s.wait_for("Card before the action.")) << s.screen_text();
  std::vector<std::string> before = s.screen();

  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("Action finished.")) << s.screen_text();
  EXPECT_EQ(t.read("marker"), "ran\n");
  std::string after = s.screen_text();
  EXPECT_EQ(after.find("OUTPUT-LINE"), std::string::npos) << after;
  // The card's rows are as before; the message window stands at the bottom.
  std::vector<std::string> rows = s.screen();
  for (int r = 0; r < 16; ++r) EXPECT_EQ(rows[r], before[r]) << "row " << r << "\n" << after;

  s.keys("Enter");  // the message's key
  ASSERT_TRUE(s.wait_for("Run Act now")) << s.screen_text();
  int col = 0, row = 0;
  ASSERT_TRUE(s.find("Second", col, row)) << s.screen_text();
  s.click(col + 1, row);
  ASSERT_TRUE(s.wait_for("The second card.")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(s.wait_for("Card before the action.")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(s.wait_for("Sure you want to quit?")) << s.screen_text();
  s.keys("y");
  EXPECT_EQ(s.wait_exit(), 1);
  std::string normal = s.screen_text();
  EXPECT_NE(normal.find("COMMAND-OUTPUT-LINE"), std::string::npos) << normal;
  EXPECT_NE(normal.find("SECOND-OUTPUT-LINE"), std::string::npos) << normal;
  EXPECT_TRUE(s.terminal_restored());
}

}  // namespace
