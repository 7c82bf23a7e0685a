// Whole runs of qxview on the headless face: the first card shown, the quit
// question answered, and every way the run ends through the one orderly
// termination with its console text and status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/machine/temp_tree.h"
#include "tests/viewer/run_qxview.h"

namespace {

const char kCards[] =
    "#QXBLD Documentation# HT 2 5 10 50 1 15\n"
    "  First card of the test.\n"
    "  See #*Second*# for more.\n"
    "#Second# HT 4 10 6 40 2 15\n"
    "  The second card.\n";

// A key block line with one word is fatal while the card file is open.
const char kBrokenKeys[] =
    "#QXBLD Documentation# HT 2 5 10 50 1 15\n"
    "  A card whose key block is cut short.\n"
    "BEGIN\n";

struct HeadlessRun {
  QxviewRun run;
  std::string screen;  // the last screen that waited for a key
};

HeadlessRun run_headless(const TempTree &t, const std::vector<std::string> &args,
                         const std::string &keys,
                         const std::string &program = std::string(QX_BIN_DIR) + "/qxview") {
  HeadlessRun h;
  h.run = run_qxview(args, t.root(),
                     {"QX_HEADLESS=1", "QX_KEYS=" + keys, "QX_SCREEN=" + t.path("screen"),
                      "QX_TRUST=" + t.root()},
                     program);
  h.screen = t.read("screen");
  return h;
}

// The termination prints a dot for each trace point it passes after the
// reason and then ends the line; the text before them is what the user reads.
::testing::AssertionResult ends_with(const std::string &out, const std::string &text) {
  if (out.empty() || out.back() != '\n')
    return ::testing::AssertionFailure() << "console does not end its line: [" << out << "]";
  size_t end = out.size() < 2 ? std::string::npos : out.find_last_not_of('.', out.size() - 2);
  std::string before = end == std::string::npos ? "" : out.substr(0, end + 1);
  if (before == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "console was [" << out << "]";
}

TEST(WholeRun, FileNameOnlyEndsWithTheMissingCardNameReason) {
  TempTree t;
  t.write("card.ht", kCards);
  HeadlessRun h = run_headless(t, {"card.ht"}, "");
  EXPECT_TRUE(ends_with(h.run.out,
                        "\n\n\nTermination:Missing filename or cardname; \nType QXVIEW ? for usage"));
  EXPECT_EQ(h.run.err, "");
  EXPECT_EQ(h.run.status, 1);
}

TEST(WholeRun, FirstCardThenQuitIsACompletionWithStatus1) {
  TempTree t;
  t.write("card.ht", kCards);
  HeadlessRun h = run_headless(t, {"card.ht", "1"}, "Esc y Enter");
  EXPECT_TRUE(ends_with(h.run.out, "\n\nCompletion of QXVIEW.\n"));
  EXPECT_EQ(h.run.status, 1);
  EXPECT_NE(h.screen.find("Sure you want to quit?"), std::string::npos) << h.screen;
  EXPECT_EQ(h.screen.rfind("Hypertext Display - QXBLD Documentation", 0), 0u) << h.screen;
}

TEST(WholeRun, ExtraArgumentsAreNamedAndTheCardIsShown) {
  TempTree t;
  t.write("card.ht", kCards);
  HeadlessRun h = run_headless(t, {"card.ht", "1", "x", "y"}, "Esc y Enter");
  EXPECT_TRUE(ends_with(h.run.out,
                        "\nIgnoring extra argument x\nIgnoring extra argument y"
                        "\n\nCompletion of QXVIEW.\n"));
  EXPECT_EQ(h.run.status, 1);
}

TEST(WholeRun, AnsweringNoShowsTheFirstCardAgain) {
  TempTree t;
  t.write("card.ht", kCards);
  HeadlessRun h = run_headless(t, {"card.ht", "1"}, "Esc n Enter");
  EXPECT_TRUE(ends_with(h.run.out, "\n\n\nTermination:Keyboard input ended"));
  EXPECT_NE(h.screen.find("First card of the test."), std::string::npos) << h.screen;
  EXPECT_EQ(h.screen.find("Sure you want to quit?"), std::string::npos) << h.screen;
}

TEST(WholeRun, ButtonFollowedByKeyAndByClick) {
  TempTree t;
  t.write("card.ht", kCards);
  HeadlessRun by_key = run_headless(t, {"card.ht", "1"}, "Enter");
  EXPECT_NE(by_key.screen.find("The second card."), std::string::npos) << by_key.screen;

  // Find where the button stands on the first card, then click on it.
  HeadlessRun first = run_headless(t, {"card.ht", "1"}, "");
  size_t at = first.screen.find("Second");
  ASSERT_NE(at, std::string::npos) << first.screen;
  size_t row_start = first.screen.rfind('\n', at) + 1;
  int row = 0;
  for (size_t i = 0; i < row_start; ++i) row += first.screen[i] == '\n';
  int column = 0;  // cells, not bytes: the frame is drawn in multi-byte characters
  for (size_t i = row_start; i < at; ++i) column += (first.screen[i] & 0xC0) != 0x80;
  HeadlessRun clicked = run_headless(
      t, {"card.ht", "1"}, "Click:" + std::to_string(column + 1) + "," + std::to_string(row));
  EXPECT_NE(clicked.screen.find("The second card."), std::string::npos) << clicked.screen;

  // Esc goes back to the first card; leaving it asks the question.
  HeadlessRun back = run_headless(t, {"card.ht", "1"}, "Enter Esc Esc y Enter");
  EXPECT_TRUE(ends_with(back.run.out, "\n\nCompletion of QXVIEW.\n"));
}

// A copy of the program away from the kit finds no colour file: the reader
// says so on the console, and once the screen is up the warning is shown
// again over the cleared screen (white on black).
TEST(WholeRun, MissingColourFileIsToldOnTheConsoleAndAgainOnTheScreen) {
  TempTree t;
  t.write("card.ht", kCards);
  std::filesystem::copy_file(std::string(QX_BIN_DIR) + "/qxview", t.path("qxview"));
  std::filesystem::permissions(t.path("qxview"), std::filesystem::perms::owner_all);
  HeadlessRun h = run_headless(t, {"card.ht", "1"}, "", t.path("qxview"));
  EXPECT_TRUE(ends_with(h.run.out,
                        "\nUSER:Cannot find qxcolor.dat, using default colors"
                        "\n\n\nTermination:Keyboard input ended"));
  EXPECT_NE(h.screen.find("Could not find qxcolor.dat, using default colors"), std::string::npos)
      << h.screen;
  std::string cleared_row;
  for (int i = 0; i < 80; ++i) cleared_row += "0F";
  EXPECT_NE(h.screen.find("\n\n" + cleared_row + "\n"), std::string::npos) << h.screen;
}

TEST(WholeRun, ACardFileEndsAtACtrlZThatOnlyItsTrailFollows) {
  // Saved by a DOS editor: the Ctrl-Z, blank lines and more Ctrl-Z end the
  // file, and nothing of them shows (a Ctrl-Z read as text is an arrow).
  TempTree t;
  t.write("card.ht",
          "#QXBLD Documentation# HT 2 5 10 50 1 15\r\n  Saved by a DOS editor.\r\n"
          "\x1a\r\n  \r\n\x1a\x1a");
  HeadlessRun h = run_headless(t, {"card.ht", "1"}, "");
  EXPECT_NE(h.screen.find("Saved by a DOS editor."), std::string::npos) << h.screen;
  EXPECT_EQ(h.screen.find("\xe2\x86\x92"), std::string::npos) << h.screen;
}

TEST(WholeRun, ACtrlZInACardsTextIsTheArrowAndTheFileGoesOn) {
  // A code page 437 card file with arrows in its text: they show, and so
  // does every card after them.
  TempTree t;
  t.write("card.ht",
          "#QXBLD Documentation# HT 2 5 10 50 1 15\r\n  Press Enter \x1a\r\n"
          "  \x1a #*After*#\r\n"
          "#After# HT 4 10 6 40 2 15\r\n  The card after the arrows.\r\n");
  HeadlessRun first = run_headless(t, {"card.ht", "1"}, "");
  EXPECT_NE(first.screen.find("Press Enter \xe2\x86\x92"), std::string::npos) << first.screen;
  EXPECT_NE(first.screen.find("\xe2\x86\x92 After"), std::string::npos) << first.screen;
  HeadlessRun followed = run_headless(t, {"card.ht", "1"}, "Enter");
  EXPECT_NE(followed.screen.find("The card after the arrows."), std::string::npos)
      << followed.screen;
}

TEST(WholeRun, MissingCardFileIsShownThenTheRunCompletes) {
  TempTree t;
  HeadlessRun h = run_headless(t, {"nofile.ht", "2"}, "Enter");
  EXPECT_NE(h.screen.find("HT error - Unable to open nofile.ht"), std::string::npos) << h.screen;
  EXPECT_EQ(h.screen.rfind("Hypertext Display - QXBLD Analysis", 0), 0u) << h.screen;
  EXPECT_TRUE(ends_with(h.run.out, "\n\nCompletion of QXVIEW.\n"));
  EXPECT_EQ(h.run.status, 1);
}

TEST(WholeRun, KeyboardEndAndControlCAreTerminations) {
  TempTree t;
  t.write("card.ht", kCards);
  HeadlessRun ended = run_headless(t, {"nofile.ht", "1"}, "");
  EXPECT_TRUE(ends_with(ended.run.out, "\n\n\nTermination:Keyboard input ended"));
  EXPECT_EQ(ended.run.status, 1);
  HeadlessRun control_c = run_headless(t, {"card.ht", "1"}, "C-C");
  EXPECT_TRUE(ends_with(control_c.run.out, "\n\n\nTermination:Control C pressed"));
  EXPECT_EQ(control_c.run.status, 1);
}

TEST(WholeRun, FileLeftOpenIsWarnedAboutAndWaitsForAKey) {
  TempTree t;
  t.write("card.ht", kBrokenKeys);
  HeadlessRun h = run_headless(t, {"card.ht", "1"}, "Enter");
  const std::string warning = "\nWarning - FILES WERE OPEN\n\nHit enter to continue";
  EXPECT_EQ(h.run.out.rfind("\n\n\nTermination:Incomplete BEGIN line", 0), 0u) << h.run.out;
  EXPECT_NE(h.run.out.find(warning), std::string::npos) << h.run.out;
  EXPECT_EQ(h.run.status, 1);
}

// A search on a card whose file has gone since the card was shown (its own
// action removes it) finds nothing and the run goes on.
TEST(WholeRun, ASearchOnACardWhoseFileHasGoneIsNotFound) {
  // A key takes the message away before the search is made again.
  for (const char *again : {"", " x n", " x N"}) {
    SCOPED_TRACE(again);
    TempTree t;
    t.write("gone.ht",
            "#QXBLD Documentation# HT 2 5 10 50 1 15\n"
            "  Press #*Remove*# to remove this file.\n"
            "#Remove# DOIT\n"
            "BAT rm gone.ht\n"
            "#Later# HT 4 10 6 40 2 15\n"
            "  The needle.\n");
    HeadlessRun h =
        run_headless(t, {"gone.ht", "1"}, "Enter / n e e d l e Enter" + std::string(again));
    ASSERT_FALSE(std::filesystem::exists(t.path("gone.ht")));
    EXPECT_NE(h.screen.find("Not found: needle"), std::string::npos) << h.screen;
    EXPECT_NE(h.screen.find("to remove this file."), std::string::npos) << h.screen;
    EXPECT_TRUE(ends_with(h.run.out, "\n\n\nTermination:Keyboard input ended"));
  }
}

// Cards built from files as large as qxbld writes, at budgets too small for
// them: the card that does not fit is refused with a message, the card
// behind stays, and the run goes on to its normal end.
std::string card_file(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\r\n";
  return text;
}

TEST(WholeRun, CardsThatDoNotFitTheMemoryLeftAreRefusedAndTheRunGoesOn) {
  std::vector<std::string> buttons{"#Big# HT 1 1 24 80 1 15"};
  for (int row = 0; row < 400; ++row) {
    std::string line = " ";
    for (int i = 0; i < 10; ++i) line += "#*B" + std::to_string(i) + "*# ";
    buttons.push_back(line);
  }
  std::vector<std::string> keys{"#Big# HT 1 1 24 80 1 15", "  A card of many keys.", "BEGIN KEY"};
  for (int i = 0; i < 4000; ++i) keys.push_back("F5 Key" + std::to_string(i) + " HT a.ht A");
  std::vector<std::string> actions{"#Big# DOIT"};
  for (int i = 0; i < 4000; ++i) actions.push_back("MESSAGE line " + std::to_string(i));
  struct Case {
    const char *what;
    std::vector<std::string> big;
  } cases[] = {{"buttons", buttons}, {"keys", keys}, {"actions", actions}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempTree t;
    std::vector<std::string> lines{"#QXBLD Documentation# HT 2 5 10 50 1 15", "  See #*Big*#."};
    lines.insert(lines.end(), c.big.begin(), c.big.end());
    t.write("card.ht", card_file(lines));
    auto run = [&](const std::string &keys) {
      HeadlessRun h;
      h.run = run_qxview({"card.ht", "1"}, t.root(),
                         {"QX_HEADLESS=1", "QX_KEYS=" + keys, "QX_SCREEN=" + t.path("screen"),
                          "QX_HEAP_KB=120"});
      h.screen = t.read("screen");
      return h;
    };
    HeadlessRun refused = run("Enter");
    EXPECT_NE(refused.screen.find("Insufficient memory to show Big"), std::string::npos)
        << refused.screen;
    HeadlessRun behind = run("Enter Space");
    EXPECT_NE(behind.screen.find("See Big."), std::string::npos) << behind.screen;
    EXPECT_EQ(behind.screen.find("Insufficient memory"), std::string::npos) << behind.screen;
    EXPECT_TRUE(ends_with(behind.run.out, "\n\n\nTermination:Keyboard input ended"));
    HeadlessRun back = run("Enter Space Esc y");
    EXPECT_TRUE(ends_with(back.run.out, "\n\nCompletion of QXVIEW.\n"));
  }
}

TEST(WholeRun, ADeepChainOfCardsIsFollowedAsFarAsMemoryGoesAndLeftAgain) {
  // Each card opens the next in front of it; past what the memory holds
  // the next one is refused (each refusal's message takes the next Enter),
  // and Esc goes back through every card to the question.
  TempTree t;
  std::vector<std::string> lines{"#QXBLD Documentation# HT 1 1 24 80 3 15", "  #*C1*#"};
  for (int i = 1; i <= 150; ++i) {
    lines.push_back("#C" + std::to_string(i) + "# HT 3 1 22 80 7 11");
    lines.push_back("  Include file number " + std::to_string(i));
    lines.push_back("  #*C" + std::to_string(i + 1) + "*#");
  }
  t.write("deep.ht", card_file(lines));
  std::string keys;
  for (int i = 0; i < 150; ++i) keys += "Enter ";
  for (int i = 0; i < 160; ++i) keys += "Esc ";
  QxviewRun run = run_qxview({"deep.ht", "1"}, t.root(),
                             {"QX_HEADLESS=1", "QX_KEYS=" + keys + "y",
                              "QX_SCREEN=" + t.path("screen"), "QX_HEAP_KB=400"});
  EXPECT_TRUE(ends_with(run.out, "\n\nCompletion of QXVIEW.\n"));
}

TEST(WholeRun, GInsideTheIndexNestsNoFurtherThanFollowingButtons) {
  // In chain.ht each card's button leads to the next, a card of the index's
  // size; g on a card or an index shows the index of the file in front of
  // it.  Each key is followed by one that does nothing on a card and takes a
  // refusal's message away, and the last key alone shows what the next
  // card's refusal says.
  TempTree t;
  std::vector<std::string> lines{"#QXBLD Documentation# HT 2 5 10 50 1 15", "  #*C1*#"};
  for (int i = 1; i <= 300; ++i) {
    lines.push_back("#C" + std::to_string(i) + "# HT 2 1 23 80 -2 -2");
    lines.push_back("  #*C" + std::to_string(i + 1) + "*#");
  }
  t.write("chain.ht", card_file(lines));
  t.write("two.ht", card_file({"#QXBLD Documentation# HT 2 5 10 50 1 15", "  The first card.",
                               "#Second# HT 4 10 6 40 2 15", "  The second card."}));
  struct {
    const char *file, *key, *heap_kb;
    const char *refusal;
  } cases[] = {
      {"chain.ht", "Enter", "8000", "More than 250 cards open, card C250 not shown"},
      {"two.ht", "g", "8000", "More than 250 cards open, card Cards in two.ht not shown"},
      {"chain.ht", "Enter", "400", "Insufficient memory to show C"},
      {"two.ht", "g", "400", "Insufficient memory to show Cards in two.ht"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.heap_kb);
    std::string keys, back;
    for (int i = 0; i < 270; ++i) keys += std::string(c.key) + " x ";
    for (int i = 0; i < 280; ++i) back += "Esc ";
    auto run = [&](const std::string &keys) {
      HeadlessRun h;
      h.run = run_qxview({c.file, "1"}, t.root(),
                         {"QX_HEADLESS=1", "QX_KEYS=" + keys, "QX_SCREEN=" + t.path("screen"),
                          std::string("QX_HEAP_KB=") + c.heap_kb});
      h.screen = t.read("screen");
      return h;
    };
    HeadlessRun refused = run(keys + c.key);
    EXPECT_NE(refused.screen.find(c.refusal), std::string::npos) << refused.screen;
    HeadlessRun left = run(keys + back + "y");
    EXPECT_TRUE(ends_with(left.run.out, "\n\nCompletion of QXVIEW.\n"));
  }
}

}  // namespace
