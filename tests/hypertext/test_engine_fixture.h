// Shared set-up of the engine and thread tests: small card files in a
// temporary directory, and scenarios run on the program's headless screen in
// the test's own process, from the state they find, which comes back after
// them.  A scenario's key script ends where it is to be looked at: the key
// wait there finds no more input, and what the scenario left (the engine's
// lists and counters and the screen) is looked at there.  A scenario that
// the program ends itself (a fatal error) leaves its termination text.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "hypertext/engine.h"
#include "hypertext/state.h"
#include "hypertext/threads.h"
#include "machine/headless_face.h"
#include "support/colours.h"
#include "support/lists.h"
#include "support/messages.h"
#include "support/state.h"
#include "tests/in_process.h"
#include "tests/machine/temp_tree.h"
#include "viewer/shell.h"

// What a scenario left.
struct Outcome {
  std::string ended;                 // "input ended", "returned" or "exit N"
  std::string result;                // what the scenario returned
  std::vector<std::string> threads;  // "file|card", first first
  int saved_threads = -1;            // threads of the replay list left
  int card_depth = -1;
  int doit_depth = -1;
  std::string active, inactive;      // attributes of the Acti and Inac colours
  std::vector<std::string> text;     // the page at the last key wait
  std::vector<std::string> attributes;
  std::string output;                // what the program printed

  bool shows(const std::string &what) const {
    for (const std::string &row : text)
      if (row.find(what) != std::string::npos) return true;
    return false;
  }
  // Attribute of the first character of the text on the page, "" if absent.
  std::string attribute_of(const std::string &what) const {
    for (size_t row = 0; row < text.size(); ++row) {
      size_t column = text[row].find(what);
      if (column != std::string::npos && row < attributes.size())
        return attributes[row].substr(2 * column, 2);
    }
    return "";
  }
};

class EngineTest : public ::testing::Test {
 protected:
  // Writes a card file; LF line ends become CR LF unless lf is set.
  void write_cards(const std::string &name, const std::string &text, bool lf = false) {
    std::string bytes;
    for (char c : text) {
      if (c == '\n' && !lf) bytes += '\r';
      bytes += c;
    }
    tree.write(name, bytes);
  }

  // Runs the scenario on the headless screen with the key script, in this
  // process from the state the scenario found, which comes back afterwards
  // (tests/in_process.h).
  Outcome run(const char *keys, const std::function<std::string()> &scenario) {
    const std::string screen = tree.path("screen.txt");
    std::remove(screen.c_str());
    const char *home = getenv("QXKIT");
    const std::string old_home = home ? home : "";
    setenv("QXKIT", (tree.root() + "/kit/").c_str(), 1);
    Outcome outcome;
    std::string result;
    InProcessRun ran = run_in_process(
        [&] {
          std::string error;
          ASSERT_TRUE(headless_start(keys, screen.c_str(), false, &error)) << "bad keys: " << error;
          set_default_colors();
          set_up_screen();
          result = scenario();
        },
        [&](const std::string &ended) {
          if (ended != "returned" && ended != "input ended") return;  // the program ended itself
          outcome.result = result;
          outcome.card_depth = the_engine.card_depth;
          outcome.doit_depth = the_engine.doit_depth;
          outcome.saved_threads = Mlist_length(the_engine.replay_list);
          outcome.active = hex_attribute(the_support.colour_table[kSlotActive]);
          outcome.inactive = hex_attribute(the_support.colour_table[kSlotInactive]);
          for (ThreadCell *cell = the_engine.thread_list; cell; cell = cell->next)
            outcome.threads.push_back(std::string(cell->file) + "|" + cell->card_name);
        });
    if (home)
      setenv("QXKIT", old_home.c_str(), 1);
    else
      unsetenv("QXKIT");
    outcome.ended = ran.ended;
    outcome.output = ran.output;
    std::istringstream page(tree.read("screen.txt"));
    std::string line;
    for (int row = 0; row < 25 && std::getline(page, line); ++row) outcome.text.push_back(line);
    std::getline(page, line);
    for (int row = 0; row < 25 && std::getline(page, line); ++row)
      outcome.attributes.push_back(line);
    return outcome;
  }

  static std::string hex_attribute(const ColourPair &pair) {
    char digits[3];
    snprintf(digits, sizeof digits, "%02X", (pair.foreground + 16 * pair.background) & 0xFF);
    return digits;
  }
  static std::string shown(int reached) { return reached ? "1" : "0"; }
  static std::string picked(char *pick) { return pick ? pick : "(none)"; }

  TempTree tree;
  InDirectory here{tree.root()};
};
