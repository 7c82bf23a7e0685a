// Whole headless runs of qxview on the kit's files with the keys a reader of
// other text viewers reaches for: the search landing on a later card of the
// demo, the index of qxbld.doc, q on the first card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/machine/temp_tree.h"
#include "tests/viewer/run_qxview.h"

namespace {

// The last screen of a headless run on the kit's documentation: its text
// rows and its attribute rows.
struct Screen {
  std::vector<std::string> text, attributes;
};

Screen run_on_the_kit(const std::string &keys) {
  TempTree t;
  run_qxview({std::string(QX_BIN_DIR) + "/qxbld.doc", "1"}, t.root(),
             {"QX_HEADLESS=1", "QX_KEYS=" + keys, "QX_SCREEN=" + t.path("screen")});
  Screen screen;
  std::string all = t.read("screen");
  size_t at = 0;
  for (int line = 0; line < 51 && at < all.size(); ++line) {
    size_t end = all.find('\n', at);
    std::string row = all.substr(at, end - at);
    if (line < 25) screen.text.push_back(row);
    if (line > 25) screen.attributes.push_back(row);
    at = end + 1;
  }
  return screen;
}

std::string typed(const std::string &text) {
  std::string keys;
  for (char c : text) keys += std::string(keys.empty() ? "" : " ") + (c == ' ' ? "Space" : std::string(1, c));
  return keys;
}

// The row holding the text (ASCII rows), or -1.
int row_of(const Screen &s, const std::string &text, size_t *column) {
  for (size_t r = 0; r < s.text.size(); ++r)
    if ((*column = s.text[r].find(text)) != std::string::npos) return static_cast<int>(r);
  return -1;
}

// The demo, reached through the documentation's own button.
const std::string kToTheDemo = "/ " + typed("card file demo") + " Enter Enter";

TEST(ReaderKeys, ASearchLandsOnALaterCardOfTheDemoAndNGoesOn) {
  const std::string search = kToTheDemo + " / " + typed("row 2") + " Enter";
  for (const char *then : {"", " n"}) {
    Screen s = run_on_the_kit(search + then);
    size_t column;
    int row = row_of(s, *then ? "Row 21" : "Row 20", &column);
    ASSERT_GE(row, 0) << then;
    // "Row 2" of the row shows in the card's colours swapped (the long
    // card is yellow on blue: E1, not the Acti colours 24 of the current
    // button), and only there.
    EXPECT_EQ(s.attributes.at(row).substr(2 * column, 10), "E1E1E1E1E1") << then;
    EXPECT_EQ(s.attributes.at(row).substr(2 * column + 10, 2), "1E") << then;
  }
}

TEST(ReaderKeys, ATextFoundNowhereIsToldAndNothingMoves) {
  Screen before = run_on_the_kit(kToTheDemo);
  Screen told = run_on_the_kit(kToTheDemo + " / " + typed("xylophone") + " Enter");
  size_t column;
  EXPECT_GE(row_of(told, "Not found: xylophone", &column), 0);
  Screen after = run_on_the_kit(kToTheDemo + " / " + typed("xylophone") + " Enter x");
  EXPECT_EQ(after.text, before.text);
}

TEST(ReaderKeys, GListsEveryCardOfTheDocumentationAndEnterOpensOne) {
  Screen index = run_on_the_kit("g");
  const char *cards[] = {"HT    QXBLD Documentation", "FILE  Card file demo", "HT    Options",
                         "HT    Make Input File",     "HT    Out of Date",    "HT    Generated Files",
                         "HT    Analysis",            "HT    Exit Codes",     "HT    Settings"};
  size_t column;
  for (const char *card : cards) EXPECT_GE(row_of(index, card, &column), 0) << card;
  EXPECT_GE(row_of(index, "Cards in qxbld.doc", &column), 0);
  Screen options = run_on_the_kit("g Down Down Enter");
  EXPECT_GE(row_of(options, "Options", &column), 0);
  EXPECT_LT(row_of(options, "Cards in qxbld.doc", &column), 0);
}

TEST(ReaderKeys, QOnTheFirstCardAsksWhetherToQuit) {
  size_t column;
  EXPECT_GE(row_of(run_on_the_kit("q"), "Sure you want to quit?", &column), 0);
}

}  // namespace
