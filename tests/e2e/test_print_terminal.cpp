// Printing in a real terminal (tmux, 80 x 25) to a printer whose command
// never ends: while the viewer waits for it, Esc or Ctrl-C cancels the job,
// the command is ended, the user is told and the viewer goes on.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

std::string qxview() { return std::string("\"") + QX_BIN_DIR + "/qxview\""; }

// True while the process runs (one ended but not yet reaped counts as ended).
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_field, name, state;
  if (!(stat >> pid_field >> name >> state)) return false;
  return state != "Z" && state != "X";
}

// The printer command's pid, once it has written it; 0 after five seconds.
pid_t printer_pid(const TempTree &t) {
  for (int waited = 0; waited < 5000; waited += 20) {
    pid_t pid = 0;
    std::ifstream(t.path("printer.pid")) >> pid;
    if (pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

TEST(PrintTerminal, APrinterThatNeverEndsIsCancelledAndTheViewerGoesOn) {
  for (const char *key : {"Escape", "C-c"}) {
    SCOPED_TRACE(key);
    TempTree t;
    t.write("card.ht", "#QXBLD Documentation# HT 2 5 10 50 1 15\n  A card to print.\n");
    TmuxSession s(qxview() + " card.ht 1", t.root(),
                  "QXPRINTER='|echo $$ > printer.pid; exec sleep 30'");
    ASSERT_TRUE(s.wait_for("A card to print.")) << s.screen_text();
    s.keys("F2");
    ASSERT_TRUE(s.wait_for("Is the printer on?")) << s.screen_text();
    s.text("y");
    ASSERT_TRUE(s.wait_for("Printing print.tmp - Esc cancels")) << s.screen_text();
    pid_t printer = printer_pid(t);
    ASSERT_GT(printer, 0);
    EXPECT_TRUE(running(printer));
    s.keys(key);
    ASSERT_TRUE(s.wait_for("Printing cancelled, see print.tmp in")) << s.screen_text();
    EXPECT_FALSE(running(printer));
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("EscGoBack")) << s.screen_text();
    EXPECT_EQ(s.screen_text().find("Printing cancelled"), std::string::npos) << s.screen_text();
    s.keys("Escape");
    ASSERT_TRUE(s.wait_for("Sure you want to quit?")) << s.screen_text();
    s.text("y");
    EXPECT_EQ(s.wait_exit(), 1);
    EXPECT_TRUE(s.wait_for("Completion of QXVIEW.")) << s.screen_text();
    EXPECT_TRUE(s.terminal_restored());
  }
}

}  // namespace
