// Action cards on the headless screen: the order of commands, repaints and
// messages; C functions; EDIT and REPORT without generated code; the fatal
// unknown line; the screen coming back after a command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "hypertext/actions.h"
#include "hypertext/keys.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "support/files.h"
#include "support/messages.h"
#include "support/state.h"
#include "tests/entry/headless_screen.h"
#include "tests/in_process.h"
#include "window/screen.h"
#include "window/state.h"

namespace {

class Actions : public HeadlessScreen {
 protected:
  void SetUp() override {
    unsetenv("COMSPEC");
    setenv("QX_TRUST", tree_.root().c_str(), 1);
  }

  // Runs the action card "Act" of a card file holding the text, with the
  // trace on, in the test's directory.  Returns the trace lines of commands,
  // repaints (the mouse being installed again) and user messages, in order.
  std::vector<std::string> run_card(const std::string &card_file, const std::string &keys) {
    start(keys);
    tree_.write("card.ht", card_file);
    InDirectory here(tree_.root());
    the_support.Mtrace_file = dos_open("trace.txt", "w");
    the_support.Mtrace_all = 1;
    DosFile *file = open_read_file("card.ht");
    char header[150];
    Mgets(header, 148, file, nullptr, nullptr);
    do_the_card(file, "Act");
    the_support.Mtrace_all = 0;
    dos_close(the_support.Mtrace_file);
    the_support.Mtrace_file = nullptr;
    EXPECT_EQ(file_is_open_for(file, 'r'), 0);
    std::vector<std::string> events;
    std::istringstream trace(tree_.read("trace.txt"));
    std::string line;
    while (std::getline(trace, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find("execute_bat_file") != std::string::npos ||
          line.find("mouse handler installed") != std::string::npos ||
          line.find("No mouse driver") != std::string::npos)
        events.push_back(line.find("execute_bat_file") != std::string::npos ? line : "repaint");
      else if (line.rfind("USER: ", 0) == 0)
        events.push_back(line);
    }
    return events;
  }

  bool exists(const char *name) const { return std::filesystem::exists(tree_.path(name)); }
};

TEST_F(Actions, RunsOfBatLinesRepaintOnceAtTheirEnd) {
  struct Case {
    const char *body;
    std::vector<std::string> events;
  } cases[] = {
      {"  BAT echo one > m1\nBAT echo two > m2\n\n   \nMESSAGE Both done\n",
       {"T:execute_bat_file  echo one > m1", "T:execute_bat_file  echo two > m2", "repaint",
        "USER: Both done"}},
      {"BAT echo one > m1\nMESSAGE Between\nBAT echo two > m2\n",
       {"T:execute_bat_file  echo one > m1", "repaint", "USER: Between",
        "T:execute_bat_file  echo two > m2", "repaint"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body);
    // The next card's lines are not part of the action card.
    EXPECT_EQ(run_card(std::string("#Act# DOIT\n") + c.body +
                           "#Next# DOIT\nBAT echo no > m3\n",
                       "Space"),
              c.events);
    EXPECT_TRUE(exists("m1"));
    EXPECT_TRUE(exists("m2"));
    EXPECT_FALSE(exists("m3"));
    EXPECT_EQ(headless_keys_left(), 0);
    TearDown();
    std::filesystem::remove(tree_.path("m1"));
    std::filesystem::remove(tree_.path("m2"));
  }
}

TEST_F(Actions, MessageShowsTheTextFromItsNinthCharacter) {
  EXPECT_EQ(run_card("#Act# DOIT\nMESSAGE:100% sure %s\nMESSAGE\nMESSAGEx\n", "Space"),
            std::vector<std::string>{"USER: 100% sure %s"});
  EXPECT_TRUE(waited_screen_shows("100% sure %s"));
  EXPECT_EQ(headless_keys_left(), 0);
}

// An action line is read as the other card readers read theirs: up to 149
// characters with its line end in one piece.  Only a longer one is cut,
// with a message, its first piece shown.
TEST_F(Actions, ActionLinesOfUpTo149CharactersAreReadWhole) {
  struct Case {
    int length;  // of the line without its line end
    bool cut;
  } cases[] = {{147, false}, {148, false}, {149, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    std::string text = std::string(c.length - 8, 'x');
    std::string line = "MESSAGE " + text.substr(0, text.size() - 3) + "end";
    std::vector<std::string> events = run_card("#Act# DOIT\n" + line + "\n", "Space Space");
    std::string trace = tree_.read("trace.txt");
    EXPECT_EQ(trace.find("SERIOUS:Line too long to handle") != std::string::npos, c.cut) << trace;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "USER: " + line.substr(8, c.cut ? 141 : std::string::npos));
    TearDown();
  }
}

TEST_F(Actions, CLinesCallRegisteredFunctions) {
  // dummy does nothing and asks for nothing; an unknown name is a user message.
  // The table's one row is in use, as the main loop makes it.
  engine_hooks.ORVc_function_count = 1;
  EXPECT_EQ(run_card("#Act# DOIT\nC dummy\nC   nosuch\nCdummy\n", "Space"),
            std::vector<std::string>{"USER: Cannot execute_C_program -nosuch-"});
  EXPECT_EQ(headless_keys_left(), 0);
}

TEST_F(Actions, EditAndReportWithoutGeneratedCodeTellAndTheRestRuns) {
  struct Case {
    const char *line;
    const char *message;
  } cases[] = {
      {"EDIT customers", "EDIT:No generated code"},
      {"REPORT totals", "REPORT:No generated code"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    run_card(std::string("#Act# DOIT\n") + c.line + "\nBAT echo ran > m1\n", "Space");
    EXPECT_TRUE(waited_screen_shows(c.message));
    EXPECT_TRUE(exists("m1"));
    EXPECT_EQ(headless_keys_left(), 0);
    TearDown();
    std::filesystem::remove(tree_.path("m1"));
  }
}

std::string edited;
void record_edit(const char *text) { edited = std::string("edit:") + text; }
void record_report(const char *text) { edited += std::string(" report:") + text; }

TEST_F(Actions, EditAndReportCallGeneratedCodeWhenLinkedIn) {
  engine_hooks.execute_data_edit = record_edit;
  engine_hooks.execute_report = record_report;
  run_card("#Act# DOIT\nEDIT customers\nREPORT totals\n", "");
  engine_hooks.execute_data_edit = nullptr;
  engine_hooks.execute_report = nullptr;
  EXPECT_EQ(edited, "edit: customers report: totals");
}

TEST_F(Actions, UnknownLineEndsTheProgram) {
  EXPECT_TERMINATES_WITH(run_card("#Act# DOIT\nMESSAGE fine\nRUN something\n", "Space"),
                         "Termination:Unknown type in DOIT");
}

TEST_F(Actions, CommandOutputDoesNotStayOnTheScreen) {
  start("");
  Window *card = nullptr;
  ASSERT_GT(create_window(&card, 40, 10), 0);
  ColourPair colours{};
  FrameStyle frame{};
  fill_window(card, &colours, 15, 1, ' ');
  frame_window(card, &frame, 'S', 'S', 15, 1);
  put_window_text(card, 2, 2, 14, 1, "A card on the screen");
  display_window(card, 10, 5, 1);
  auto text = headless_text_rows();
  auto attributes = headless_attribute_rows();
  // What a command writes on the screen while it has the terminal.
  for (int cell = 0; cell < 80 * 25; cell += 7)
    the_windows.screen_state.displayed_page[cell] = 0x4F58;
  the_support.ORVscreen_state = 'U';
  restore_screen();
  auto text_after = headless_text_rows();
  auto attributes_after = headless_attribute_rows();
  // The activity tick turns while the mouse is installed again.
  text_after[24][76] = text[24][76];
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(text_after[row], text[row]) << "row " << row;
    EXPECT_EQ(attributes_after[row], attributes[row]) << "row " << row;
  }
  EXPECT_EQ(the_support.ORVscreen_state, 'W');
  destroy_window(&card);
}

}  // namespace
