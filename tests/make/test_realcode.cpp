// qxbld on a real C program, tests/make/realcode (qxcalc), held to what gcc
// and GNU make decide for it (its reference.sh): for every source, the
// headers qxbld finds are those "gcc -MM" finds, at any depth; and in every
// scenario the script knows (a header touched at each place of the include
// tree, a header a second or a millisecond newer than the objects, a source
// touched, an object deleted or newer than the program, ...), qxbld compiles,
// archives and links what "make -n" does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/make/make_scenarios.h"
#include "tests/make/qxbld_run.h"

namespace {

const std::string kFixture = QX_SOURCE_DIR "/tests/make/realcode";

// The standard output of a shell command, which must succeed.
std::string output_of(const std::string &command) {
  std::string out;
  FILE *pipe = popen(command.c_str(), "r");
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << out;
  return out;
}

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A project that is a copy of the fixture, with the master batch files in
// its kit directory.
struct Copy {
  Project p;
  Copy() { std::filesystem::copy(kFixture, p.tree.root(), std::filesystem::copy_options::recursive); }
  std::string reference(const std::string &args) const {
    return output_of("sh '" + kFixture + "/reference.sh' " + args + " 2>&1");
  }
};

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(toupper(c)); });
  return s;
}

std::string base_name(const std::string &full) { return full.substr(full.rfind('\\') + 1); }

// The buttons of every card of an analysis card file, by card name.
std::map<std::string, std::vector<std::string>> cards_of(const std::string &card_file) {
  std::map<std::string, std::vector<std::string>> cards;
  std::string card;
  for (const std::string &line : lines_of(card_file)) {
    if (line.size() > 1 && line[0] == '#') {
      card = line.substr(1, line.find('#', 1) - 1);
      cards[card];
    } else if (line.rfind("  #*", 0) == 0) {
      cards[card].push_back(line.substr(4, line.size() - 6));
    }
  }
  return cards;
}

TEST(QxbldRealCode, HeadersFoundAreThoseGccFinds) {
  Copy copy;
  const Project &p = copy.p;
  ASSERT_EQ(p.run("/RN /HD").code, 0);
  auto cards = cards_of(p.tree.read("qxbldg.ht"));
  std::string found;
  for (const auto &[name, buttons] : cards) {
    if (name.size() < 2 || name.substr(name.size() - 2) != ".C" || name.rfind(p.d + "\\", 0) != 0) continue;
    // Every file reachable through the include cards.
    std::set<std::string> closure;
    std::vector<std::string> todo = buttons;
    while (!todo.empty()) {
      std::string header = todo.back();
      todo.pop_back();
      if (!closure.insert(upper(base_name(header))).second) continue;
      todo.insert(todo.end(), cards[header].begin(), cards[header].end());
    }
    found += upper(base_name(name)) + ":";
    for (const std::string &header : closure) found += " " + header;
    found += "\n";
  }
  std::vector<std::string> expected = lines_of(copy.reference("closure '" + p.tree.root() + "'"));
  std::sort(expected.begin(), expected.end());
  std::string reference;
  for (const std::string &line : expected) reference += line + "\n";
  EXPECT_EQ(found, reference);
}

// The steps of qxbldg.bat in the form reference.sh gives make's: "compile
// SRC.C" (sorted), then "archive LIB.LIB", then "link EXE.EXE".
std::string steps_of(const std::string &batch) {
  std::vector<std::string> compile, archive, link;
  for (const std::string &line : lines_of(batch)) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.size() < 3 || words[0] != "call") continue;
    std::string master = base_name(words[1]);
    if (master == "qxcomp") compile.push_back("compile " + words[2] + words[3]);
    if (master == "qxlib") archive.push_back("archive " + words[3] + ".LIB");
    if (master == "qxlink") link.push_back("link " + words[3] + ".EXE");
  }
  std::sort(compile.begin(), compile.end());
  std::string steps;
  for (const auto *kind : {&compile, &archive, &link})
    for (const std::string &step : *kind) steps += step + "\n";
  return steps;
}

// One scenario in a copy of its own.
ScenarioOutcome outcome_of(const std::string &scenario) {
  Copy copy;
  ScenarioOutcome o;
  o.make = copy.reference("scenario " + scenario + " '" + copy.p.tree.root() + "'");
  o.run = copy.p.run();
  o.qxbld = steps_of(copy.p.batch());
  return o;
}

TEST(QxbldRealCode, EveryScenarioBuildsWhatMakeBuilds) {
  std::vector<std::string> scenarios = lines_of(Copy().reference("scenarios"));
  ASSERT_GE(scenarios.size(), 15u);
  expect_the_steps_of_make(scenarios, outcome_of);
}

}  // namespace
