// The question before a command of a card file from elsewhere, in a real
// terminal: the viewer's own framed form over the card, naming the file and
// the command; a key other than Y, A or N is refused; Y runs the command
// and the card comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

const char kCards[] =
    "#QXBLD Documentation# HT 2 5 10 50 1 15\n"
    "  Downloaded: run #*Act*# now.\n"
    "#Act# DOIT\n"
    "BAT echo ran > marker\n";

TEST(TrustTerminal, TheQuestionIsTheViewersOwnFormAndYRunsTheCommand) {
  TempTree t;
  t.write("card.ht", kCards);
  TmuxSession s(std::string("\"") + QX_BIN_DIR + "/qxview\" card.ht 1", t.root(),
                "XDG_DATA_HOME='" + t.path("data") + "'");
  ASSERT_TRUE(s.wait_for("Downloaded: run Act now.")) << s.screen_text();
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("Run the commands of this card file?")) << s.screen_text();
  std::string asked = s.screen_text();
  EXPECT_NE(asked.find("Card file: " + t.path("card.ht")), std::string::npos) << asked;
  EXPECT_NE(asked.find("Command:   echo ran > marker"), std::string::npos) << asked;
  EXPECT_NE(asked.find("Y = yes, this time; A = always (this file with this content); N = no"),
            std::string::npos)
      << asked;
  EXPECT_NE(asked.find("Answer Y, A or N:"), std::string::npos) << asked;
  EXPECT_NE(asked.find("╔"), std::string::npos) << asked;
  // The card stays behind the form.
  EXPECT_NE(asked.find("Downloaded: run Act now."), std::string::npos) << asked;

  s.keys("x");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(s.screen_text().find("Run the commands of this card file?"), std::string::npos);
  EXPECT_EQ(t.read("marker"), "");

  s.keys("y");
  ASSERT_TRUE(s.wait_for("Downloaded: run Act now.")) << s.screen_text();
  for (int waited = 0; waited < 5000 && t.read("marker").empty(); waited += 20)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(t.read("marker"), "ran\n");
  EXPECT_EQ(s.screen_text().find("Run the commands"), std::string::npos) << s.screen_text();
  s.keys("Escape");
  ASSERT_TRUE(s.wait_for("Sure you want to quit?")) << s.screen_text();
  s.keys("y");
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_TRUE(s.terminal_restored());
}

}  // namespace
