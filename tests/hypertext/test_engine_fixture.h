// Shared set-up of the engine and thread tests: small card files in a
// temporary directory, and scenarios run in a child process on the program's
// headless screen.  A scenario's key script ends where it is to be looked
// at: the key wait there finds no more input and the child writes what it
// sees (the engine's lists and counters and the screen) and ends.  A child
// that the program ends itself (a fatal error) leaves its termination text.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "hypertext/engine.h"
#include "hypertext/threads.h"
#include "machine/face.h"
#include "machine/headless_face.h"
#include "support/colours.h"
#include "support/messages.h"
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

namespace engine_test {

inline std::string snapshot_path;
inline std::string scenario_result;

inline std::string hex_attribute(const ColourPair &pair) {
  char digits[3];
  snprintf(digits, sizeof digits, "%02X", (pair.foreground + 16 * pair.background) & 0xFF);
  return digits;
}

[[noreturn]] inline void write_snapshot(const char *ended) {
  std::ofstream out(snapshot_path);
  out << "ended " << ended << "\n";
  out << "result " << scenario_result << "\n";
  out << "depth " << card_depth << " " << doit_depth << "\n";
  int saved = 0;
  for (ThreadCell *cell = replay_list; cell; cell = cell->next) ++saved;
  out << "saved " << saved << "\n";
  out << "active " << hex_attribute(colour_table[kSlotActive]) << "\n";
  out << "inactive " << hex_attribute(colour_table[kSlotInactive]) << "\n";
  for (ThreadCell *cell = thread_list; cell; cell = cell->next)
    out << "thread " << cell->file << "|" << cell->card_name << "\n";
  out.close();
  fflush(stdout);
  _exit(0);
}

inline void input_ended(const char *) { write_snapshot("input ended"); }

}  // namespace engine_test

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

  // Runs the scenario in a child on the headless screen with the key script.
  Outcome run(const char *keys, const std::function<std::string()> &scenario) {
    const std::string screen = tree.path("screen.txt");
    const std::string output = tree.path("output.txt");
    engine_test::snapshot_path = tree.path("snapshot.txt");
    std::remove(engine_test::snapshot_path.c_str());
    std::remove(screen.c_str());
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
      if (!freopen(output.c_str(), "w", stdout) || !freopen("/dev/null", "r", stdin)) _exit(99);
      dup2(fileno(stdout), fileno(stderr));
      setenv("QXKIT", (tree.root() + "/kit/").c_str(), 1);
      std::string error;
      if (!headless_start(keys, screen.c_str(), false, &error)) {
        printf("bad keys: %s\n", error.c_str());
        _exit(98);
      }
      set_default_colors();
      set_up_screen();
      machine_hooks.input_ended = engine_test::input_ended;
      engine_test::scenario_result = scenario();
      engine_test::write_snapshot("returned");
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    outcome.output = tree.read("output.txt");
    std::istringstream snapshot(tree.read("snapshot.txt"));
    std::string line;
    while (std::getline(snapshot, line)) {
      std::string word = line.substr(0, line.find(' '));
      std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
      if (word == "ended") outcome.ended = rest;
      if (word == "result") outcome.result = rest;
      if (word == "depth") sscanf(rest.c_str(), "%d %d", &outcome.card_depth, &outcome.doit_depth);
      if (word == "saved") outcome.saved_threads = atoi(rest.c_str());
      if (word == "active") outcome.active = rest;
      if (word == "inactive") outcome.inactive = rest;
      if (word == "thread") outcome.threads.push_back(rest);
    }
    if (outcome.ended.empty())
      outcome.ended = "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::istringstream page(tree.read("screen.txt"));
    for (int row = 0; row < 25 && std::getline(page, line); ++row) outcome.text.push_back(line);
    std::getline(page, line);
    for (int row = 0; row < 25 && std::getline(page, line); ++row)
      outcome.attributes.push_back(line);
    return outcome;
  }

  static std::string shown(int reached) { return reached ? "1" : "0"; }
  static std::string picked(char *pick) { return pick ? pick : "(none)"; }

  TempTree tree;
  InDirectory here{tree.root()};
};
