// NO_COLOR: the viewer shows its screen as a monochrome display would, with
// normal, bright, reverse and underlined text and never a colour, and the
// current button and a search match stand out from the text and the other
// buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

TEST(MonochromeTerminal, NoColorShowsNoColours) {
  // Cyan on blue text decodes as the current button's red on green does:
  // as normal text.
  TempTree t;
  t.write("card.ht",
          "#QXBLD Documentation# HT 2 5 10 50 1 3\n"
          "  A card in cyan on blue, with a #*Second*# button\n"
          "  and a #*Third*# one.\n"
          "#Second# HT 4 10 6 40 2 15\n"
          "  The second card.\n"
          "#Third# HT 4 10 6 40 2 15\n"
          "  The third card.\n");
  std::string qxview = std::string("\"") + QX_BIN_DIR + "/qxview\" card.ht 1";
  TmuxSession colour(qxview, t.root());
  TmuxSession mono(qxview, t.root(), "NO_COLOR=1");
  ASSERT_TRUE(colour.wait_for("A card in cyan on blue")) << colour.screen_text();
  ASSERT_TRUE(mono.wait_for("A card in cyan on blue")) << mono.screen_text();

  // Foreground and background colours, but not the defaults 39 and 49.
  std::regex colour_code("\x1b\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])[;m]");
  EXPECT_TRUE(std::regex_search(colour.screen_with_attributes(), colour_code));
  std::string shown = mono.screen_with_attributes();
  EXPECT_FALSE(std::regex_search(shown, colour_code)) << shown;
  // The current button shows in bold reverse video, the other one (black
  // on light grey) reversed, the text normal.
  int col = 0, row = 0;
  std::vector<std::vector<ShownCell>> cells = mono.cells();
  ASSERT_TRUE(mono.find("Second", col, row));
  Rendition current = cells[row][col].rendition;
  ASSERT_TRUE(mono.find("Third", col, row));
  Rendition other = cells[row][col].rendition;
  ASSERT_TRUE(mono.find("A card", col, row));
  Rendition text = cells[row][col].rendition;
  EXPECT_TRUE(current.reverse && current.bold) << shown;
  EXPECT_TRUE(other.reverse && !other.bold) << shown;
  EXPECT_FALSE(text.reverse || text.bold) << shown;
  // A search match stands out too, until the next key.
  mono.keys("/");
  ASSERT_TRUE(mono.wait_for("Search for:")) << mono.screen_text();
  mono.text("cyan");
  mono.keys("Enter");
  Rendition match;
  for (int waited = 0; waited < 5000 && !match.reverse; waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (mono.find("cyan on blue", col, row)) match = mono.cells()[row][col].rendition;
  }
  EXPECT_TRUE(match.reverse && match.bold) << mono.screen_with_attributes();
  EXPECT_FALSE(mono.cells()[row][col + 4].rendition.reverse);
}

}  // namespace

// The current button looks different from the other buttons on every text
// card of the kit, shown on the monochrome display.  Which cells are the
// current button and which the others comes from a headless run of the same
// card (their attributes are the colour file's Acti and Inac pairs); how
// each cell looks comes from the terminal.
namespace {

const char *const kKitFiles[] = {"demo.ht", "qxbld.doc", "qxkit.hlp"};

std::string bin_file(const std::string &name) { return std::string(QX_BIN_DIR) + "/" + name; }

// The names of a card file's text cards.
std::vector<std::string> text_cards(const std::string &file) {
  std::vector<std::string> names;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 2 || line[0] != '#' || line[1] == '*') continue;
    size_t end = line.find('#', 1);
    if (end == std::string::npos) continue;
    size_t kind = line.find_first_not_of(' ', end + 1);
    if (kind != std::string::npos && line.compare(kind, 3, "HT ") == 0)
      names.push_back(line.substr(1, end - 1));
  }
  return names;
}

// The attribute (foreground + 16 x background) of a slot of the colour file.
int slot_attribute(const std::string &slot) {
  std::ifstream in(bin_file("qxcolor.dat"));
  for (std::string line; std::getline(in, line);) {
    if (line.size() <= 21 || line.compare(21, slot.size() + 1, slot + " ") != 0) continue;
    int foreground = 0, background = 0;
    std::istringstream(line.substr(21 + slot.size())) >> foreground >> background;
    return foreground + 16 * background;
  }
  return -1;
}

// The screen of a headless run: text rows, then attribute rows.
struct HeadlessScreen {
  std::vector<std::string> text, attributes;
};

HeadlessScreen headless_screen(const TempTree &t) {
  std::string command = "cd '" + t.root() + "' && NO_COLOR=1 QX_HEADLESS=1 QX_KEYS= " +
                        "QX_SCREEN=screen '" + bin_file("qxview") + "' start.ht 1 >/dev/null 2>&1";
  (void)!system(command.c_str());
  HeadlessScreen s;
  std::istringstream in(t.read("screen"));
  std::string line;
  for (int r = 0; r < 25 && std::getline(in, line); ++r) s.text.push_back(line);
  std::getline(in, line);
  for (int r = 0; r < 25 && std::getline(in, line); ++r) s.attributes.push_back(line);
  return s;
}

int attribute_at(const HeadlessScreen &s, int col, int row) {
  return std::stoi(s.attributes[row].substr(col * 2, 2), nullptr, 16);
}

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// True once the terminal shows the card rows (1 to 23) as the headless run did.
bool same_rows(TmuxSession &s, const HeadlessScreen &h) {
  for (int waited = 0; waited < 5000; waited += 20) {
    std::vector<std::string> rows = s.screen();
    bool same = true;
    for (int r = 1; r < 24 && same; ++r) same = trimmed(rows[r]) == trimmed(h.text[r]);
    if (same) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(MonochromeTerminal, TheCurrentButtonLooksDifferentFromTheOthersOnEveryCardOfTheKit) {
  int current = slot_attribute("Acti"), other = slot_attribute("Inac");
  ASSERT_GE(current, 0);
  ASSERT_GE(other, 0);
  int cards_with_a_current_button = 0;
  for (const char *file : kKitFiles)
    for (const std::string &card : text_cards(bin_file(file))) {
      SCOPED_TRACE(std::string(file) + ": " + card);
      TempTree t;
      t.write("start.ht", "#QXBLD Documentation# FILE " + bin_file(file) + " CARD " + card + "\n");
      HeadlessScreen h = headless_screen(t);
      ASSERT_EQ(h.attributes.size(), 25u);
      TmuxSession s("'" + bin_file("qxview") + "' start.ht 1", t.root(), "NO_COLOR=1");
      ASSERT_TRUE(same_rows(s, h)) << s.screen_text();
      std::vector<std::vector<ShownCell>> cells = s.cells();
      std::set<Rendition> current_looks, other_looks;
      for (int row = 1; row < 24; ++row)
        for (int col = 0; col < 80; ++col) {
          int attribute = attribute_at(h, col, row);
          if (attribute != current && attribute != other) continue;
          bool in_capture = col < static_cast<int>(cells[row].size());
          Rendition shown = in_capture ? cells[row][col].rendition : Rendition{};
          (attribute == current ? current_looks : other_looks).insert(shown);
        }
      if (current_looks.empty()) continue;  // no button in view
      ++cards_with_a_current_button;
      for (const Rendition &r : current_looks)
        EXPECT_EQ(other_looks.count(r), 0u) << s.screen_text();
    }
  EXPECT_GE(cards_with_a_current_button, 10);
}

}  // namespace
