// Colours in a real terminal (tmux) whose terminal type describes only 8
// colours: the bright PC colours still arrive as the bright SGR codes, so a
// card on a bright background keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

TEST(ColoursTerminal, AnEightColourTypeOfTheXtermFamilyShowsBrightColoursBright) {
  TempTree t;
  // Yellow (14) on light blue (9), and a card in white (15) on light red (12).
  t.write("card.ht",
          "#QXBLD Documentation# HT 2 5 10 50 9 14\n"
          "  Yellow on light blue, see #*Second*#.\n"
          "#Second# HT 4 10 6 40 12 15\n"
          "  White on light red.\n");
  TmuxSession s(std::string("\"") + QX_BIN_DIR + "/qxview\" card.ht 1", t.root(), "COLORTERM=",
                "xterm");
  ASSERT_TRUE(s.wait_for("Yellow on light blue")) << s.screen_text();
  int col = 0, row = 0;
  ASSERT_TRUE(s.find("Yellow on light blue", col, row));
  Rendition shown = s.cells()[row][col].rendition;
  EXPECT_EQ(shown.background, 104) << s.screen_with_attributes();
  EXPECT_EQ(shown.foreground, 93) << s.screen_with_attributes();
  EXPECT_FALSE(shown.bold);
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("White on light red")) << s.screen_text();
  ASSERT_TRUE(s.find("White on light red", col, row));
  shown = s.cells()[row][col].rendition;
  EXPECT_EQ(shown.background, 101) << s.screen_with_attributes();
  EXPECT_EQ(shown.foreground, 97) << s.screen_with_attributes();
}

}  // namespace
