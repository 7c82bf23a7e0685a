// NO_COLOR: the viewer shows its screen as a monochrome display would, with
// normal, bright, reverse and underlined text and never a colour.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

TEST(MonochromeTerminal, NoColorShowsNoColours) {
  TempTree t;
  t.write("card.ht",
          "#QXBLD Documentation# HT 2 5 10 50 4 14\n"
          "  A card in yellow on red, with a #*Second*# button.\n"
          "#Second# HT 4 10 6 40 2 15\n"
          "  The second card.\n");
  std::string qxview = std::string("\"") + QX_BIN_DIR + "/qxview\" card.ht 1";
  TmuxSession colour(qxview, t.root());
  TmuxSession mono(qxview, t.root(), "NO_COLOR=1");
  ASSERT_TRUE(colour.wait_for("A card in yellow on red")) << colour.screen_text();
  ASSERT_TRUE(mono.wait_for("A card in yellow on red")) << mono.screen_text();

  // Foreground and background colours, but not the defaults 39 and 49.
  std::regex colour_code("\x1b\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])[;m]");
  EXPECT_TRUE(std::regex_search(colour.screen_with_attributes(), colour_code));
  std::string shown = mono.screen_with_attributes();
  EXPECT_FALSE(std::regex_search(shown, colour_code)) << shown;
  EXPECT_NE(shown.find("\x1b[7m"), std::string::npos) << shown;  // the reversed button
}

}  // namespace
