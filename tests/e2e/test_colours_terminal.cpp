// Colours in a real terminal (tmux): on a terminal type that describes only
// 8 colours the bright PC colours still arrive as the bright SGR codes, so a
// card on a bright background keeps it; on one of 256 they are the
// palette's nearest entries, and with COLORTERM=truecolor the PC's own
// values, whatever the terminal's theme.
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

TEST(ColoursTerminal, BrownArrivesAsThePcsOwnBrownOrItsNearestOf256) {
  TempTree t;
  t.write("card.ht", "#QXBLD Documentation# HT 2 5 10 50 6 15\n  White on brown.\n");
  struct Case {
    const char *colorterm;
    int background;  // as Rendition keeps it
  } cases[] = {{"truecolor", 2000000 + 0xAA5500}, {"24bit", 2000000 + 0xAA5500}, {"", 1000 + 130}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.colorterm);
    TmuxSession s(std::string("\"") + QX_BIN_DIR + "/qxview\" card.ht 1", t.root(),
                  std::string("COLORTERM=") + c.colorterm);
    ASSERT_TRUE(s.wait_for("White on brown.")) << s.screen_text();
    int col = 0, row = 0;
    ASSERT_TRUE(s.find("White on brown.", col, row));
    EXPECT_EQ(s.cells()[row][col].rendition.background, c.background) << s.screen_with_attributes();
  }
}

}  // namespace
