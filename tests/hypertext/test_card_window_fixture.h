// Shared set-up of the card window and interaction loop tests: a temporary
// directory holding small card files, the headless face with a key script,
// the program's screen (background, status and title lines) and its mouse.
//
// A scenario whose look matters runs to its end in the test's process
// (tests/in_process.h): its key script ends where the screen is to be looked
// at, the key wait there finds no more input and the run ends, and the
// screen file then holds the page of that last wait.  The program's state is
// made as at start after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "hypertext/card_file.h"
#include "hypertext/card_window.h"
#include "hypertext/engine.h"
#include "machine/dos_file.h"
#include "machine/headless_face.h"
#include "support/colours.h"
#include "support/files.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "tests/in_process.h"
#include "tests/machine/temp_tree.h"
#include "viewer/mouse_events.h"
#include "viewer/shell.h"
#include "viewer/state.h"
#include "window/window.h"

// The page of a screen file: 25 text rows and 25 rows of attributes.
struct Page {
  std::vector<std::string> text;
  std::vector<std::string> attributes;

  // Text of a row from the column, count characters (ASCII pages).
  std::string at(int column, int row, int count) const {
    return text.at(row).substr(column, count);
  }
  // Attribute of one cell as two hexadecimal digits.
  std::string attribute(int column, int row) const {
    return attributes.at(row).substr(2 * column, 2);
  }
  // Equal pages; the activity tick (status line, column 76) turns with
  // every dump line and is not compared.
  bool operator==(const Page &other) const {
    Page mine = without_tick(), theirs = other.without_tick();
    return mine.text == theirs.text && mine.attributes == theirs.attributes;
  }
  Page without_tick() const {
    Page page = *this;
    if (page.text.size() == 25 && page.attributes.size() == 25) {
      page.text[24] = std::string(page.text[24]).replace(76, 1, " ");
      page.attributes[24].replace(152, 2, "00");
    }
    return page;
  }
};

// Shows a page in failure messages: its text rows and attribute rows.
inline void PrintTo(const Page &page, std::ostream *out) {
  *out << "\n";
  for (const std::string &row : page.text) *out << row << "\n";
  for (const std::string &row : page.attributes) *out << row << "\n";
}

// Two hexadecimal digits of a colour pair's attribute.
inline std::string attribute_of(const ColourPair &pair) {
  char digits[3];
  snprintf(digits, sizeof digits, "%02X", (pair.foreground + 16 * pair.background) & 0xFF);
  return digits;
}
inline std::string attribute_of(int foreground, int background) {
  return attribute_of(
      ColourPair{static_cast<int16_t>(foreground), static_cast<int16_t>(background)});
}

class CardScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    in_ = std::make_unique<InDirectory>(tree_.root());
    screen_file_ = tree_.path("screen.txt");
  }

  void TearDown() override {
    reset_viewer();
    if (headless_running()) headless_stop();
  }

  // Writes a card file into the test directory; lines end in CR LF.
  void write_cards(const std::string &name, const std::string &lines) {
    std::string crlf;
    for (char c : lines) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    tree_.write(name, crlf);
  }

  // Starts the headless face with the key script and takes the screen as
  // the viewer does.
  void start(const char *keys) {
    std::string error;
    ASSERT_TRUE(headless_start(keys, screen_file_.c_str(), false, &error)) << error;
    set_default_colors();
    the_support.colours_missing = 0;
    the_support.ORVscreen_state = 'U';
    set_up_screen();
    install_the_mouse();
  }

  // The page of the last key wait, from the screen file.
  Page last_page() const {
    std::ifstream in(screen_file_);
    Page page;
    std::string line;
    while (page.text.size() < 25 && std::getline(in, line)) page.text.push_back(line);
    std::getline(in, line);
    while (page.attributes.size() < 25 && std::getline(in, line)) page.attributes.push_back(line);
    return page;
  }

  // Runs the scenario with the key script until the script is used up (or
  // the program ends), from the state of now, which comes back afterwards.
  // Returns the page of the last key wait.
  Page page_running(const char *keys, const std::function<void()> &scenario) {
    std::remove(screen_file_.c_str());
    InProcessRun ran = run_in_process([&] {
      start(keys);
      scenario();
    });
    EXPECT_NE(ran.ended, "returned") << "the script lasted beyond the scenario";
    return last_page();
  }

  // Shows the card (after the optional preparation) as page_running does.
  Page page_after(const char *keys, const std::string &file, const std::string &card,
                  bool picking = false, const std::function<void()> &before = nullptr) {
    return page_running(keys, [&] {
      if (before) before();
      if (picking)
        ORVpick(file.c_str(), card.c_str());
      else
        orvht(file.c_str(), card.c_str());
    });
  }

  // Opens the card file at the card's header and makes its window, as the
  // engine does before the loop.  Null when the card is not found.
  CardRecord *prepared(const char *file, const char *name, int *shown) {
    CardRecord *card = new_card(file, name);
    DosFile *stream = open_read_file(file);
    char remainder[kRemainderSize];
    std::string search = std::string("#") + name + "#";
    if (!ORVfind_card(file, stream, search.c_str(), remainder)) {
      finish_input_file(stream);
      free_the_card(card);
      return nullptr;
    }
    *shown = prepare_ht_window(stream, card, Mtrim_front(remainder));
    finish_input_file(stream);
    return card;
  }

  TempTree tree_;
  std::unique_ptr<InDirectory> in_;
  std::string screen_file_;
};
