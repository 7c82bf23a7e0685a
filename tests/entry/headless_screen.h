// The viewer's screen on the headless face for in-process tests: the
// background, the status, third and title lines and the mouse, set up as the
// viewer sets them up; keys come from the test's script and every key wait
// writes the screen file, so the last screen that waited can be read back.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "entry/state.h"
#include "machine/headless_face.h"
#include "support/colours.h"
#include "support/messages.h"
#include "support/state.h"
#include "tests/machine/temp_tree.h"
#include "viewer/mouse_events.h"
#include "viewer/shell.h"
#include "window/window.h"

class HeadlessScreen : public ::testing::Test {
 protected:
  void start(const std::string &keys) {
    std::string error;
    screen_file_ = tree_.path("screen.txt");
    ASSERT_TRUE(headless_start(keys.c_str(), screen_file_.c_str(), false, &error)) << error;
    set_default_colors();
    the_support.ORVscreen_state = 'U';
    set_up_screen();
    install_the_mouse();
  }

  // The screen taken down: the data-entry layer and the layers below it as
  // at start (reset_forms).
  void TearDown() override {
    reset_forms();
    if (headless_running()) headless_stop();
  }

  // The text rows of the last screen that waited for a key.
  std::vector<std::string> waited_screen() const {
    std::vector<std::string> rows;
    std::ifstream in(screen_file_);
    std::string line;
    while (rows.size() < 25 && std::getline(in, line)) rows.push_back(line);
    return rows;
  }
  // True when some row of that screen holds the text.
  bool waited_screen_shows(const std::string &text) const {
    for (const std::string &row : waited_screen())
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  // The attribute rows (two hexadecimal digits a cell) of that screen.
  std::vector<std::string> waited_attributes() const {
    std::vector<std::string> rows;
    std::ifstream in(screen_file_);
    std::string line;
    for (int i = 0; i < 26 && std::getline(in, line); ++i) {
    }
    while (rows.size() < 25 && std::getline(in, line)) rows.push_back(line);
    return rows;
  }
  // The attribute of one cell as two hexadecimal digits.
  static std::string cell_attribute(const std::vector<std::string> &rows, int column, int row) {
    return rows.at(row).substr(2 * column, 2);
  }
  // Foreground + 16 x background of a colour slot, as two hexadecimal digits.
  static std::string slot_attribute(int slot) {
    char text[3];
    snprintf(text, sizeof text, "%02X",
             the_support.colour_table[slot].foreground +
                 16 * the_support.colour_table[slot].background);
    return text;
  }

  TempTree tree_;
  std::string screen_file_;
};
