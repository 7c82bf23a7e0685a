// Printing in a real terminal (tmux, 80 x 25) to a printer whose command
// never ends: while the viewer waits for it, Esc or Ctrl-C cancels the job,
// the command is ended, the user is told and the viewer goes on.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/processes.h"
#include "tests/machine/temp_tree.h"

namespace {

std::string qxview() { return std::string("\"") + QX_BIN_DIR + "/qxview\""; }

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
    pid_t printer = written_pid(t.path("printer.pid"));
    ASSERT_GT(printer, 0);
    EXPECT_EQ(kill(printer, 0), 0);
    s.keys(key);
    ASSERT_TRUE(s.wait_for("Printing cancelled, see print.tmp in")) << s.screen_text();
    EXPECT_TRUE(process_ended(printer));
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
