// The kit's demo card file: every button leads to a card of the file, and
// its database and printing cards work in a whole run of the viewer.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/machine/temp_tree.h"
#include "tests/viewer/run_qxview.h"

namespace {

std::string kit(const std::string &name) { return std::string(QX_BIN_DIR) + "/" + name; }

TEST(Demo, EveryButtonLeadsToACardOfTheFile) {
  std::istringstream lines(read_whole_file(kit("demo.ht")));
  std::set<std::string> cards{"WHOLEFILE"}, buttons;
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#", 0) == 0 && line.rfind("#*", 0) != 0) {
      cards.insert(line.substr(1, line.find('#', 1) - 1));
      continue;
    }
    for (size_t at = line.find("#*"); at != std::string::npos; at = line.find("#*", at + 2)) {
      size_t end = line.find("*#", at + 2);
      buttons.insert(line.substr(at + 2, end == std::string::npos ? end : end - at - 2));
    }
  }
  for (const std::string &button : buttons) EXPECT_TRUE(cards.count(button)) << button;
}

TEST(Demo, NumberOneOpensTheDemo) {
  // Its card QXBLD Documentation, which number 1 asks for, stands for Demo.
  TempTree t;
  t.write("demo.ht", read_whole_file(kit("demo.ht")));
  run_qxview({"demo.ht", "1"}, t.root(), {"QX_HEADLESS=1", "QX_KEYS=", "QX_SCREEN=" + t.path("screen")});
  std::string screen = t.read("screen");
  EXPECT_NE(screen.find("Welcome to the QX hypertext viewer."), std::string::npos) << screen;
  EXPECT_EQ(screen.find("cannot find card"), std::string::npos) << screen;
}

// Runs the viewer on the demo's first card, reached through a redirect as a
// user's own start file would, with the keys given.
std::string run_demo(const TempTree &t, const std::string &keys) {
  t.write("start.ht", "#QXBLD Documentation# FILE demo.ht CARD Demo\r\n");
  run_qxview({"start.ht", "1"}, t.root(),
             {"QX_HEADLESS=1", "QX_KEYS=" + keys, "QX_SCREEN=" + t.path("screen"),
              std::string("QXKIT=") + QX_BIN_DIR});
  return t.read("screen");
}

TEST(Demo, DatabaseCardShowsTheDatabaseAsCards) {
  TempTree t;
  std::string index = run_demo(t, "Down Down Down Down Down Down Down Enter");
  EXPECT_EQ(index.rfind("Index ", 0), 0u) << index;
  EXPECT_NE(index.find("   Colours"), std::string::npos) << index;
  EXPECT_NE(t.read("data.tmp").find("#Keys# HT 1 1 24 80"), std::string::npos);

  std::string record = run_demo(t, "Down Down Down Down Down Down Down Enter Down Enter");
  EXPECT_EQ(record.rfind("Keys ", 0), 0u) << record;
  EXPECT_NE(record.find("F1 shows help, F2 prints the card"), std::string::npos) << record;
}

TEST(Demo, FunctionKeysWorkWhereverTheViewerWasStarted) {
  // The viewer runs in a directory of its own; the key's card file lies
  // beside the demo, in the kit.
  TempTree t;
  std::string shown = run_demo(t, "Down Down Down Down Enter F5");
  EXPECT_NE(shown.find("A button is a card name between the markers"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Unable to open"), std::string::npos) << shown;
}

TEST(Demo, PriceListPrintsOnTwoPagesWithItsHeadings) {
  TempTree t;
  setenv("QXPRINTER", t.path("printer").c_str(), 1);
  run_demo(t, "Down Down Down Down Down Down Down Down Enter F2 y");
  unsetenv("QXPRINTER");
  std::string printed = t.read("print.tmp");
  size_t page2 = printed.find("Page 2\r\n");
  ASSERT_NE(page2, std::string::npos) << printed;
  EXPECT_EQ(printed.find("Page 3"), std::string::npos);
  EXPECT_EQ(printed.compare(page2 + 8, 34, "   Price list of the demo workshop"), 0);
  EXPECT_EQ(t.read("printer"), printed);
}

}  // namespace
