// qxview in a terminal larger than its page (tmux, 120 x 40): the page is
// centred with the rest blank, a click on a button follows it where the
// button stands on the terminal, and the wheel scrolls the card.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

// Waits until the screen no longer shows the text: the card or message
// that showed it has gone and the one behind waits for a key again (a key
// sent before would be discarded with the type-ahead).
bool wait_gone(TmuxSession &s, const std::string &what) {
  for (int waited = 0; waited < 5000; waited += 20) {
    if (s.screen_text().find(what) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string long_card() {
  std::string cards =
      "#QXBLD Documentation# HT 2 5 10 50 1 15\n"
      "  See #*Second*# for more.\n";
  for (int row = 2; row <= 30; ++row) cards += "  Row " + std::string(row < 10 ? "0" : "") + std::to_string(row) + "\n";
  return cards + "#Second# HT 4 10 6 40 2 15\n  The second card.\n";
}

TEST(ReaderTerminal, ALargerTerminalCentresThePageAndTakesClicksAndTheWheelOnIt) {
  TempTree t;
  t.write("card.ht", long_card());
  TmuxSession s(std::string("\"") + QX_BIN_DIR + "/qxview\" card.ht 1", t.root(), "", "tmux-256color",
                120, 40);
  ASSERT_TRUE(s.wait_for("See Second for more.")) << s.screen_text();
  // The page's 80 x 25 cells start at column 20, row 7; the rest is blank.
  int col, row;
  ASSERT_TRUE(s.find("Hypertext Display", col, row));
  EXPECT_EQ(row, 7);
  EXPECT_EQ(col, 20);
  ASSERT_TRUE(s.find("See Second", col, row));
  EXPECT_EQ(col, 20 + 6);
  EXPECT_EQ(row, 7 + 2);
  std::vector<std::string> rows = s.screen();
  for (int r : {0, 6, 32, 39}) EXPECT_EQ(rows.at(r).find_first_not_of(' '), std::string::npos) << r;

  s.click(col + 5, row);
  EXPECT_TRUE(s.wait_for("The second card.")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(wait_gone(s, "The second card.")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("Row 12"), std::string::npos);

  // A turn of the wheel anywhere over the card moves it three rows.
  s.wheel(60, 20, true);
  EXPECT_TRUE(s.wait_for("Row 12")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("Row 02"), std::string::npos) << s.screen_text();
  s.wheel(60, 20, false);
  EXPECT_TRUE(s.wait_for("Row 02")) << s.screen_text();
}

// The terminal most terminals and a tmux pane open at, 80 x 24: the page's
// title row is the window title, its other rows fill the terminal, and a
// resize to 80 x 25 and back switches between the two.
TEST(ReaderTerminal, EightyByTwentyFourShowsTheStatusRowAndPutsTheTitleRowInTheWindowTitle) {
  TempTree t;
  t.write("card.ht", long_card());
  TmuxSession s(std::string("\"") + QX_BIN_DIR + "/qxview\" card.ht 1", t.root(), "", "tmux-256color",
                80, 24);
  ASSERT_TRUE(s.wait_for("See Second for more.")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("needs 80 x 25"), std::string::npos) << s.screen_text();
  std::vector<std::string> rows = s.screen();
  EXPECT_EQ(rows.at(23).rfind("EscGoBack  F1Help  F2Print", 0), 0u) << s.screen_text();
  // The card's title row, page row 1, is the terminal's first.
  EXPECT_EQ(rows.at(0).find("QXBLD Documentation"), 4u) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("Hypertext Display"), std::string::npos);
  EXPECT_EQ(s.pane_title(), "Hypertext Display - QXBLD Documentation");

  int col, row;
  ASSERT_TRUE(s.find("See Second", col, row));
  s.click(col + 5, row);
  EXPECT_TRUE(s.wait_for("The second card.")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(wait_gone(s, "The second card.")) << s.screen_text();

  // tmux moves the pane's rows itself on a resize; the viewer's repaint
  // and the title follow.
  auto title_is = [&s](bool ours) {
    for (int waited = 0; waited < 5000; waited += 20) {
      if ((s.pane_title() == "Hypertext Display - QXBLD Documentation") == ours) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  };
  s.resize(80, 25);
  EXPECT_TRUE(title_is(false)) << s.pane_title();
  EXPECT_TRUE(s.wait_for("Hypertext Display - QXBLD Documentation")) << s.screen_text();
  EXPECT_EQ(s.screen().at(24).rfind("EscGoBack", 0), 0u) << s.screen_text();
  s.resize(80, 24);
  EXPECT_TRUE(title_is(true)) << s.pane_title();
  EXPECT_TRUE(wait_gone(s, "Hypertext Display")) << s.screen_text();
  EXPECT_EQ(s.screen().at(23).rfind("EscGoBack", 0), 0u) << s.screen_text();
}

// A search's match looks like neither the text nor the current button; a
// card it opens is named on the status row, and n goes on to the next card
// in the place of the one it opened.  The text is typed as a UTF-8
// terminal sends it.
TEST(ReaderTerminal, ASearchStandsOutNamesTheCardItOpensAndTakesTypedAccents) {
  TempTree t;
  t.write("card.ht",
          "#QXBLD Documentation# HT 2 5 10 50 1 15\n"
          "  Read about #*Options*# and the include files.\n"
          "#Options# HT 4 10 6 40 2 15\n  The options.\n"
          "#Second# HT 6 10 6 40 3 15\n  A word in the second card.\n"
          "#Third# HT 8 10 6 40 5 15\n  A word in the third card.\n"
          "#Fourth# HT 10 10 6 40 6 15\n  A word in the fourth card, une cr\xc3\xa8me.\n");
  TmuxSession s(std::string("\"") + QX_BIN_DIR + "/qxview\" card.ht 1", t.root());
  ASSERT_TRUE(s.wait_for("Read about Options")) << s.screen_text();
  s.text("/include");
  s.keys("Enter");
  ASSERT_TRUE(wait_gone(s, "Search for:")) << s.screen_text();
  int col, row, button_col, button_row;
  ASSERT_TRUE(s.find("include", col, row));
  ASSERT_TRUE(s.find("Options", button_col, button_row));
  Rendition match, text, button;
  for (int waited = 0; waited < 5000 && match == text; waited += 20) {
    std::vector<std::vector<ShownCell>> cells = s.cells();
    match = cells.at(row).at(col).rendition;
    text = cells.at(row).at(col - 2).rendition;
    button = cells.at(button_row).at(button_col).rendition;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(match.foreground * 1000 + match.background, text.foreground * 1000 + text.background);
  EXPECT_NE(match.foreground * 1000 + match.background, button.foreground * 1000 + button.background);

  // Through three cards, then one Esc back to the first.
  s.text("/word");
  s.keys("Enter");
  EXPECT_TRUE(s.wait_for("Found in Second")) << s.screen_text();
  s.text("n");
  EXPECT_TRUE(s.wait_for("Found in Third")) << s.screen_text();
  s.text("n");
  EXPECT_TRUE(s.wait_for("Found in Fourth")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("second card"), std::string::npos) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(wait_gone(s, "fourth card")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("third card"), std::string::npos) << s.screen_text();
  EXPECT_TRUE(s.wait_for("Read about Options")) << s.screen_text();

  s.text("/cr\xc3\xa8me");
  s.keys("Enter");
  EXPECT_TRUE(s.wait_for("Found in Fourth")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("Not found"), std::string::npos) << s.screen_text();
}

}  // namespace

namespace {

// The search, n, the index and q in an 80 x 25 terminal, on the kit's
// documentation and demo.
TEST(ReaderTerminal, SearchIndexAndQOnTheKit) {
  TempTree t;
  TmuxSession s(std::string("\"") + QX_BIN_DIR + "/qxview\" \"" + QX_BIN_DIR + "/qxbld.doc\" 1",
                t.root());
  ASSERT_TRUE(s.wait_for("Card file demo")) << s.screen_text();
  s.text("/card file demo");
  s.keys("Enter");
  ASSERT_TRUE(wait_gone(s, "Search for:")) << s.screen_text();
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("Welcome to the QX hypertext viewer.")) << s.screen_text();
  s.text("/row 2");
  s.keys("Enter");
  ASSERT_TRUE(wait_gone(s, "Search for:")) << s.screen_text();
  ASSERT_TRUE(s.wait_for("Row 20")) << s.screen_text();
  int col, row;
  ASSERT_TRUE(s.find("Row 20", col, row));
  std::vector<std::vector<ShownCell>> cells = s.cells();
  Rendition plain = cells.at(row).at(col + 6).rendition;
  EXPECT_NE(cells.at(row).at(col).rendition, plain);
  s.text("n");
  ASSERT_TRUE(s.find("Row 21", col, row));
  for (int waited = 0; waited < 5000 && s.cells().at(row).at(col).rendition == plain; waited += 20)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_NE(s.cells().at(row).at(col).rendition, plain);

  s.text("/xylophone");
  s.keys("Enter");
  ASSERT_TRUE(wait_gone(s, "Search for:")) << s.screen_text();
  EXPECT_TRUE(s.wait_for("Not found: xylophone")) << s.screen_text();
  s.text("x");
  ASSERT_TRUE(wait_gone(s, "Not found")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(wait_gone(s, "Row 20")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(wait_gone(s, "Welcome to the QX")) << s.screen_text();
  s.text("g");
  EXPECT_TRUE(s.wait_for("Cards in qxbld.doc")) << s.screen_text();
  EXPECT_TRUE(s.wait_for("FILE  Card file demo")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(wait_gone(s, "Cards in qxbld.doc")) << s.screen_text();
  s.text("q");
  EXPECT_TRUE(s.wait_for("Sure you want to quit?")) << s.screen_text();
  s.text("y");
  EXPECT_EQ(s.wait_exit(), 1);
}

}  // namespace
