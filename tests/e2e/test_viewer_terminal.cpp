// qxview in a real terminal (tmux, 80 x 25): whatever ends the run - the
// user, a missing card file, a signal - the terminal is given back in its
// normal state (main screen, cursor shown) with the termination text on it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

const char kCards[] =
    "#QXBLD Documentation# HT 2 5 10 50 1 15\n"
    "  First card of the test.\n"
    "  See #*Second*# for more.\n"
    "#Second# HT 4 10 6 40 2 15\n"
    "  The second card.\n";

std::string qxview() { return std::string("'") + QX_BIN_DIR + "/qxview'"; }

TEST(ViewerTerminal, MissingCardFileMessageThenCompletion) {
  TempTree t;
  TmuxSession s(qxview() + " nofile.ht 1", t.root());
  ASSERT_TRUE(s.wait_for("HT error - Unable to open nofile.ht")) << s.screen_text();
  EXPECT_TRUE(s.wait_for("Hit any key")) << s.screen_text();
  EXPECT_TRUE(s.wait_for("Hypertext Display - QXBLD Documentation")) << s.screen_text();
  s.keys("Enter");
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_TRUE(s.wait_for("Completion of QXVIEW.")) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
}

TEST(ViewerTerminal, ButtonFollowedBackAndQuit) {
  TempTree t;
  t.write("card.ht", kCards);
  TmuxSession s(qxview() + " card.ht 1", t.root());
  ASSERT_TRUE(s.wait_for("First card of the test.")) << s.screen_text();
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("The second card.")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(s.wait_for("First card of the test.")) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(s.wait_for("Sure you want to quit?")) << s.screen_text();
  s.text("y");
  s.keys("Enter");
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_TRUE(s.wait_for("Completion of QXVIEW.")) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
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
  };
  for (const SignalCase &c : cases) {
    TempTree t;
    t.write("card.ht", kCards);
    TmuxSession s("sh -c 'echo $$ > pid; exec " + qxview() + " card.ht 1'", t.root());
    ASSERT_TRUE(s.wait_for("First card of the test.")) << c.reason << "\n" << s.screen_text();
    pid_t pid = 0;
    std::ifstream(t.path("pid")) >> pid;
    ASSERT_GT(pid, 0);
    kill(pid, c.host_signal);
    EXPECT_EQ(s.wait_exit(), 1) << c.reason;
    EXPECT_TRUE(s.wait_for(c.reason)) << s.screen_text();
    EXPECT_TRUE(s.terminal_restored()) << c.reason;
  }
}

TEST(ViewerTerminal, FloatingPointSignalNamesItsCauseFirst) {
  TempTree t;
  t.write("card.ht", kCards);
  TmuxSession s("sh -c 'echo $$ > pid; exec " + qxview() + " card.ht 1'", t.root());
  ASSERT_TRUE(s.wait_for("First card of the test.")) << s.screen_text();
  pid_t pid = 0;
  std::ifstream(t.path("pid")) >> pid;
  ASSERT_GT(pid, 0);
  kill(pid, SIGFPE);
  ASSERT_TRUE(s.wait_for("Floating point error")) << s.screen_text();
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("user raise")) << s.screen_text();
  s.keys("Enter");
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_TRUE(s.wait_for("Termination:floating point")) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
}

}  // namespace
