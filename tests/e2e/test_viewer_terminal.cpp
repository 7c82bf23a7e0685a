// qxview in a real terminal (tmux, 80 x 25): whatever ends the run - the
// user, a missing card file, a signal - the terminal is given back in its
// normal state (main screen, cursor shown) with the termination text on it;
// buttons followed by key and click, and the keypad scrolling a card.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/processes.h"
#include "tests/machine/temp_tree.h"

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

std::string qxview() { return std::string("\"") + QX_BIN_DIR + "/qxview\""; }

// The pane is kept alive after the viewer ends (a dead pane always reports
// a hidden cursor), and the viewer's exit status goes to a file of its own.
std::string kept(const std::string &command) {
  return command + "; echo $? > viewer_status; exec sleep 60";
}

// Waits until the screen no longer shows the text; false after five seconds.
bool wait_gone(TmuxSession &s, const std::string &what) {
  for (int waited = 0; waited < 5000; waited += 20) {
    if (s.screen_text().find(what) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The viewer's exit status, or -1 when it has not ended within five seconds.
int viewer_status(const TempTree &t) {
  for (int waited = 0; waited < 5000; waited += 20) {
    std::ifstream in(t.path("viewer_status"));
    int status;
    if (in >> status) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

TEST(ViewerTerminal, MissingCardFileMessageThenCompletion) {
  TempTree t;
  TmuxSession s(kept(qxview() + " nofile.ht 1"), t.root());
  ASSERT_TRUE(s.wait_for("HT error - Unable to open nofile.ht")) << s.screen_text();
  EXPECT_TRUE(s.wait_for("Hit any key")) << s.screen_text();
  EXPECT_TRUE(s.wait_for("Hypertext Display - QXBLD Documentation")) << s.screen_text();
  s.keys("Enter");
  EXPECT_EQ(viewer_status(t), 1);
  EXPECT_TRUE(s.wait_for("Completion of QXVIEW.")) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
}

TEST(ViewerTerminal, ButtonFollowedBackAndQuit) {
  TempTree t;
  t.write("card.ht", kCards);
  TmuxSession s(kept(qxview() + " card.ht 1"), t.root());
  ASSERT_TRUE(s.wait_for("First card of the test.")) << s.screen_text();
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("The second card.")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(wait_gone(s, "The second card.")) << s.screen_text();
  EXPECT_NE(s.screen_text().find("First card of the test."), std::string::npos);
  s.keys("Escape");
  ASSERT_TRUE(s.wait_for("Sure you want to quit?")) << s.screen_text();
  s.text("y");
  s.keys("Enter");
  EXPECT_EQ(viewer_status(t), 1);
  EXPECT_TRUE(s.wait_for("Completion of QXVIEW.")) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
}

// The toolkit home in DOS form: the kit sits beside the programs.
std::string kit_home() {
  std::string home = std::string("C:") + QX_BIN_DIR + "/";
  for (char &c : home)
    if (c == '/') c = '\\';
  return home;
}

// The demo card file of the kit, reached through a redirect from the
// documentation card: its first button followed, Esc back, then quit.
TEST(ViewerTerminal, DemoCardButtonFollowedBackAndQuit) {
  TempTree t;
  t.write("demo_start.ht", "#QXBLD Documentation# FILE demo.ht CARD Demo\n");
  TmuxSession s(kept(qxview() + " demo_start.ht 1"), t.root(), "QXKIT='" + kit_home() + "'");
  ASSERT_TRUE(s.wait_for("Welcome to the QX hypertext viewer.")) << s.screen_text();
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("A button is a card name between the markers")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(wait_gone(s, "A button is a card name between the markers")) << s.screen_text();
  EXPECT_NE(s.screen_text().find("Welcome to the QX hypertext viewer."), std::string::npos);
  s.keys("Escape");
  ASSERT_TRUE(s.wait_for("Sure you want to quit?")) << s.screen_text();
  s.text("y");
  s.keys("Enter");
  EXPECT_EQ(viewer_status(t), 1);
  EXPECT_TRUE(s.wait_for("Completion of QXVIEW.")) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
}

TEST(ViewerTerminal, FatalCardErrorWarnsOfTheOpenFileOnTheNormalScreen) {
  TempTree t;
  t.write("card.ht", kBrokenKeys);
  TmuxSession s(kept(qxview() + " card.ht 1"), t.root());
  ASSERT_TRUE(s.wait_for("Hit enter to continue")) << s.screen_text();
  EXPECT_TRUE(s.wait_for("Termination:Incomplete BEGIN line")) << s.screen_text();
  EXPECT_TRUE(s.wait_for("Warning - FILES WERE OPEN")) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
  s.keys("Enter");
  EXPECT_EQ(viewer_status(t), 1);
  EXPECT_TRUE(s.terminal_restored());
}

TEST(ViewerTerminal, TerminalThatCannotAddressTheScreenIsRefused) {
  TempTree t;
  t.write("card.ht", kCards);
  TmuxSession s(kept(qxview() + " card.ht 1"), t.root(), "TERM=dumb");
  EXPECT_EQ(viewer_status(t), 1);
  EXPECT_TRUE(s.terminal_restored());
  EXPECT_EQ(s.screen_text().find("Completion"), std::string::npos) << s.screen_text();
}

// A question on the screen and answered: the marks it covered on the
// status line are back, and a click on one pages as before it.
TEST(ViewerTerminal, ClickOnPgDAfterAQuestionPages) {
  TempTree t;
  std::string cards = "#QXBLD Documentation# HT 2 5 10 50 1 15\n";
  for (int row = 1; row <= 30; ++row) cards += "  Row " + std::to_string(row) + "\n";
  t.write("card.ht", cards);
  TmuxSession s(kept(qxview() + " card.ht 1"), t.root());
  ASSERT_TRUE(s.wait_for("PgD")) << s.screen_text();
  s.keys("F2");
  ASSERT_TRUE(s.wait_for("Is the printer on?")) << s.screen_text();
  s.text("n");
  ASSERT_TRUE(wait_gone(s, "Is the printer on?")) << s.screen_text();
  ASSERT_EQ(s.screen()[24].substr(70, 3), "PgD") << s.screen_text();
  EXPECT_EQ(s.screen_text().find("Row 12"), std::string::npos);
  s.click(71, 24);
  EXPECT_TRUE(s.wait_for("Row 12")) << s.screen_text();
  EXPECT_TRUE(s.wait_for("PgU")) << s.screen_text();
}

TEST(ViewerTerminal, ClickOnAButtonFollowsIt) {
  TempTree t;
  t.write("card.ht", kCards);
  TmuxSession s(kept(qxview() + " card.ht 1"), t.root());
  ASSERT_TRUE(s.wait_for("See Second for more.")) << s.screen_text();
  std::vector<std::string> rows = s.screen();
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    size_t at = rows[row].find("Second");
    if (at == std::string::npos) continue;
    int column = 0;  // cells, not bytes: the frame is drawn in multi-byte characters
    for (size_t i = 0; i < at; ++i) column += (rows[row][i] & 0xC0) != 0x80;
    s.click(column + 1, row);
    break;
  }
  EXPECT_TRUE(s.wait_for("The second card.")) << s.screen_text();
}

struct SignalCase {
  int host_signal;
  const char *reason;
};

// The pid is the viewer's own: the shell hands its process over with exec.
TEST(ViewerTerminal, SignalsEndThroughTheTerminationAndRestoreTheTerminal) {
  const SignalCase cases[] = {
      {SIGTERM, "Termination:SIGTERM ??exit"},
      {SIGINT, "Termination:Ctl C"},
      {SIGHUP, "Termination:SIGHUP terminal gone"},
      {SIGSEGV, "Termination:Segment violation"},
      {SIGABRT, "Termination:abort"},
      // Every other signal that would end the process ends it the same way.
      {SIGQUIT, "Termination:Unknown trigger of catch_dead"},
      {SIGPIPE, "Termination:Unknown trigger of catch_dead"},
      {SIGUSR1, "Termination:Unknown trigger of catch_dead"},
      {SIGUSR2, "Termination:Unknown trigger of catch_dead"},
      {SIGALRM, "Termination:Unknown trigger of catch_dead"},
      {SIGBUS, "Termination:Unknown trigger of catch_dead"},
      {SIGXCPU, "Termination:Unknown trigger of catch_dead"},
      {SIGRTMIN + 1, "Termination:Unknown trigger of catch_dead"},
  };
  for (const SignalCase &c : cases) {
    TempTree t;
    t.write("card.ht", kCards);
    TmuxSession s(kept("sh -c 'echo $$ > pid; exec " + qxview() + " card.ht 1'"), t.root());
    ASSERT_TRUE(s.wait_for("First card of the test.")) << c.reason << "\n" << s.screen_text();
    pid_t pid = 0;
    std::ifstream(t.path("pid")) >> pid;
    ASSERT_GT(pid, 0);
    kill(pid, c.host_signal);
    EXPECT_EQ(viewer_status(t), 1) << c.reason;
    EXPECT_TRUE(s.wait_for(c.reason)) << s.screen_text();
    EXPECT_TRUE(s.terminal_restored()) << c.reason;
  }
}

TEST(ViewerTerminal, FloatingPointSignalNamesItsCauseFirst) {
  TempTree t;
  t.write("card.ht", kCards);
  TmuxSession s(kept("sh -c 'echo $$ > pid; exec " + qxview() + " card.ht 1'"), t.root());
  ASSERT_TRUE(s.wait_for("First card of the test.")) << s.screen_text();
  pid_t pid = 0;
  std::ifstream(t.path("pid")) >> pid;
  ASSERT_GT(pid, 0);
  kill(pid, SIGFPE);
  ASSERT_TRUE(s.wait_for("Floating point error")) << s.screen_text();
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("user raise")) << s.screen_text();
  s.keys("Enter");
  EXPECT_EQ(viewer_status(t), 1);
  EXPECT_TRUE(s.wait_for("Termination:floating point")) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
}

}  // namespace

namespace {

// A card taller than its window: rows "Row 1" to "Row 30".
std::string tall_card() {
  std::string card = "#QXBLD Documentation# HT 2 5 10 50 1 15\n";
  for (int i = 1; i <= 30; ++i) card += "  Row " + std::to_string(i) + " of the tall card.\n";
  return card;
}

// Waits until the text stands on the row; false after five seconds.
bool wait_row(TmuxSession &s, const std::string &what, int row) {
  for (int waited = 0; waited < 5000; waited += 20) {
    int col = 0, at = 0;
    if (s.find(what, col, at) && at == row) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The keypad's 8 and 2 scroll the card one row, as Shift with the arrows
// does; the digits of the main keyboard do not.
TEST(ViewerTerminal, TheKeypadsEightAndTwoScrollOneRow) {
  TempTree t;
  t.write("card.ht", tall_card());
  TmuxSession s(qxview() + " card.ht 1", t.root());
  ASSERT_TRUE(s.wait_for("Row 5 of")) << s.screen_text();
  int col = 0, first = 0, row = 0;
  ASSERT_TRUE(s.find("Row 5 of", col, first));
  s.keys("KP2");
  EXPECT_TRUE(wait_row(s, "Row 5 of", first - 1)) << s.screen_text();
  s.keys("KP2");
  EXPECT_TRUE(wait_row(s, "Row 5 of", first - 2)) << s.screen_text();
  s.keys("KP8");
  EXPECT_TRUE(wait_row(s, "Row 5 of", first - 1)) << s.screen_text();
  s.text("2");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(s.find("Row 5 of", col, row) && row == first - 1) << s.screen_text();
  s.keys("S-Down");
  EXPECT_TRUE(wait_row(s, "Row 5 of", first - 2)) << s.screen_text();
}

}  // namespace

namespace {

// An action card whose command writes its shell's and its child's process
// ids, then waits long; the message after it shows once it has ended.
const char kLongCommand[] =
    "#QXBLD Documentation# HT 2 5 10 50 1 15\n"
    "  Run #*Wait*# now.\n"
    "#Wait# DOIT\n"
    "BAT echo $$ > shell; sh -c 'echo $$ > sleeper; exec sleep 777'; echo AFTER-SLEEP\n"
    "MESSAGE Command over.\n";

// Ctrl-C while an action card's command runs interrupts the command, as the
// C library's system() lets it; the viewer goes on with the card's next line.
TEST(ViewerTerminal, CtrlCWhileACommandRunsGoesToTheCommandAndTheViewerGoesOn) {
  TempTree t;
  t.write("card.ht", kLongCommand);
  TmuxSession s(kept(qxview() + " card.ht 1"), t.root(), "QX_TRUST='" + t.root() + "'");
  ASSERT_TRUE(s.wait_for("Run Wait now.")) << s.screen_text();
  s.keys("Enter");
  pid_t shell = written_pid(t.path("shell")), sleeper = written_pid(t.path("sleeper"));
  ASSERT_GT(sleeper, 0);
  s.keys("C-c");
  EXPECT_TRUE(process_ended(sleeper));
  EXPECT_TRUE(process_ended(shell));
  ASSERT_TRUE(s.wait_for("Command over.")) << s.screen_text();
  s.keys("Enter");
  ASSERT_TRUE(wait_gone(s, "Command over.")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(s.wait_for("Sure you want to quit?")) << s.screen_text();
  s.keys("y");
  EXPECT_EQ(viewer_status(t), 1);
  EXPECT_TRUE(s.wait_for("Completion of QXVIEW.")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("AFTER-SLEEP"), std::string::npos) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
  end_if_left(sleeper);
  end_if_left(shell);
}

// A termination or hang-up while a command runs ends the viewer through its
// termination and ends the command with everything it started.
TEST(ViewerTerminal, SigtermOrSighupWhileACommandRunsEndsItAndItsChildren) {
  const SignalCase cases[] = {
      {SIGTERM, "Termination:SIGTERM ??exit"},
      {SIGHUP, "Termination:SIGHUP terminal gone"},
  };
  for (const SignalCase &c : cases) {
    TempTree t;
    t.write("card.ht", kLongCommand);
    TmuxSession s(kept("sh -c 'echo $$ > pid; exec " + qxview() + " card.ht 1'"), t.root(),
                  "QX_TRUST='" + t.root() + "'");
    ASSERT_TRUE(s.wait_for("Run Wait now.")) << c.reason << "\n" << s.screen_text();
    s.keys("Enter");
    pid_t viewer = written_pid(t.path("pid")), shell = written_pid(t.path("shell")),
          sleeper = written_pid(t.path("sleeper"));
    ASSERT_GT(viewer, 0);
    ASSERT_GT(sleeper, 0);
    kill(viewer, c.host_signal);
    EXPECT_EQ(viewer_status(t), 1) << c.reason;
    EXPECT_TRUE(s.wait_for(c.reason)) << s.screen_text();
    EXPECT_TRUE(s.terminal_restored()) << c.reason;
    EXPECT_TRUE(process_ended(sleeper)) << c.reason;
    EXPECT_TRUE(process_ended(shell)) << c.reason;
    EXPECT_EQ(s.screen_text().find("AFTER-SLEEP"), std::string::npos) << s.screen_text();
    end_if_left(sleeper);
    end_if_left(shell);
  }
}

}  // namespace
