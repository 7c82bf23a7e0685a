// Messages while the windows are up: the message window's rows, its place
// at the bottom of the screen, its colours and the "Hit any key" prompt; the
// title and status line writers, the tick and the free-memory indicator.
// The screen is the headless face's; what a message showed is read from the
// screen file written before its key wait.
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/headless_face.h"
#include "machine/page.h"
#include "support/colours.h"
#include "support/state.h"
#include "support_fixture.h"
#include "window/screen.h"
#include "window/state.h"
#include "window/window.h"

namespace {

class MessageWindow : public SupportTest {
 protected:
  void TearDown() override {
    SupportTest::TearDown();
    headless_stop();
  }

  // Sets the screen up as the viewer does, with the key script.
  void start(const char *keys, bool lines = true) {
    std::string error;
    ASSERT_TRUE(headless_start(keys, tree.path("screen.txt").c_str(), false, &error)) << error;
    set_default_colors();
    init_screen();
    clear_screen(15, 0);
    save_screen(the_windows.screen_state.columns, the_windows.screen_state.rows);
    set_blink(0);
    the_support.ORVscreen_state = 'W';
    if (!lines) return;
    status_colours = the_support.colour_table[kSlotBottom];
    title_colours = the_support.colour_table[kSlotTop];
    ASSERT_GT(create_window(&the_support.Mstatus_window, 80, 1), 0);
    fill_window(the_support.Mstatus_window, &status_colours, -1, -1, -1);
    display_window(the_support.Mstatus_window, 0, 24, 1);
    ASSERT_GT(create_window(&the_support.Mtitle_window, 80, 1), 0);
    fill_window(the_support.Mtitle_window, &title_colours, -1, -1, -1);
    display_window(the_support.Mtitle_window, 0, 0, 1);
  }

  // The last screen that waited for a key: 25 text rows, then 25 rows of
  // attributes (two hexadecimal digits a cell).
  struct Screen {
    std::vector<std::string> text, attributes;
    std::string at(int column, int row, int n) const { return text[row].substr(column, n); }
    int attribute(int column, int row) const {
      return std::stoi(attributes[row].substr(2 * column, 2), nullptr, 16);
    }
  };
  Screen waited() {
    std::ifstream in(tree.path("screen.txt"));
    Screen s;
    std::string line;
    for (int i = 0; i < 25 && std::getline(in, line); ++i) s.text.push_back(line);
    std::getline(in, line);
    for (int i = 0; i < 25 && std::getline(in, line); ++i) s.attributes.push_back(line);
    return s;
  }
  static std::string now(int column, int row, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s += static_cast<char>(the_video.page[row * the_video.page_columns + column + i] & 0xFF);
    return s;
  }
  static int now_attribute(int column, int row) {
    return the_video.page[row * the_video.page_columns + column] >> 8;
  }

  // Foreground + 16 x background of a colour slot.
  static int slot_attribute(int slot) {
    const ColourPair &pair = the_support.colour_table[slot];
    return pair.foreground + 16 * pair.background;
  }

  ColourPair status_colours, title_colours;
};

// The message window is made at the first message of the run and kept, and
// once it could not be made the title line serves for the rest of the run.
TEST_F(MessageWindow, WithoutMemoryTheTitleLineCarriesTheMessage) {
  start("Space");
  heap_set_budget_kb(0);
  start_trace();
  Mok("short of memory");
  EXPECT_EQ(waited().at(1, 0, 15), "short of memory");
  // The title line took back its own colours for the next title.
  const ColourPair *title = the_support.Mtitle_window->colours;
  EXPECT_EQ(title->foreground, 0);
  EXPECT_EQ(title->background, 2);
  EXPECT_NE(trace_text().find("\r\nD:Insuff. memory - Mshow_message"), std::string::npos);
}

TEST_F(MessageWindow, TwoRowsStandAboveThePromptOnTheLastRow) {
  start("Space");
  Mok("first\nsecond");
  Screen s = waited();
  EXPECT_EQ(s.at(0, 21, 10), std::string(10, ' '));
  EXPECT_EQ(s.at(0, 22, 8), " first  ");
  EXPECT_EQ(s.at(0, 23, 8), " second ");
  EXPECT_EQ(s.at(50, 24, 11), "Hit any key");
  int ok = slot_attribute(kSlotOk);
  EXPECT_EQ(s.attribute(0, 22), ok);
  EXPECT_EQ(s.attribute(79, 24), ok);
  EXPECT_EQ(s.attribute(50, 24), ok);  // background 8: the prompt has the message foreground
  // The key took the window away again.
  EXPECT_EQ(now(1, 22, 5), "     ");
  EXPECT_EQ(now_attribute(0, 24), status_colours.foreground + 16 * status_colours.background);
  EXPECT_EQ(headless_keys_left(), 0);
}

TEST_F(MessageWindow, RowsBreakAtABlankAfter70Characters) {
  start("Space Space Space");
  std::string text(100, 'a');
  text[60] = ' ';
  text[75] = ' ';
  Muser("%s", text.c_str());
  Screen s = waited();
  EXPECT_EQ(s.at(1, 22, 75), text.substr(0, 75));
  EXPECT_EQ(s.at(1, 23, 25), text.substr(76) + " ");
  int user = slot_attribute(kSlotUser);
  EXPECT_EQ(s.attribute(1, 22), user);

  // No blank after 70 characters: the row is not cut, the window shows 79.
  std::string unbroken(120, 'b');
  Mok("%s", unbroken.c_str());
  s = waited();
  EXPECT_EQ(s.at(0, 23, 80), " " + std::string(79, 'b'));
  EXPECT_EQ(s.at(50, 24, 11), "Hit any key");

  // White space around the text is dropped; only the first 20 rows show.
  std::string many = "  \n";
  for (int i = 1; i <= 25; ++i) many += "row " + std::to_string(i) + "\n";
  Mok("%s  \t", many.c_str());
  s = waited();
  EXPECT_EQ(s.at(0, 3, 10), std::string(10, ' '));
  EXPECT_EQ(s.at(1, 4, 5), "row 1");
  EXPECT_EQ(s.at(1, 23, 6), "row 20");
  EXPECT_EQ(s.at(50, 24, 11), "Hit any key");
}

TEST_F(MessageWindow, PromptColoursAgainstBlackAndWhite) {
  start("Space Space Space");
  struct Case {
    int foreground, background, prompt;
  } cases[] = {{3, 0, 15}, {3, 15, 0}, {3, 4, 3}};
  for (const Case &c : cases) {
    char text[] = "note";
    Mshow_message(c.foreground, c.background, text);
    Screen s = waited();
    EXPECT_EQ(s.attribute(1, 23), c.foreground + 16 * c.background);
    EXPECT_EQ(s.attribute(50, 24), c.prompt + 16 * c.background) << c.background;
  }
}

TEST_F(MessageWindow, SeriousMessagesUseTheirSlot) {
  start("Space");
  Mserious("trouble %d", 1);
  Screen s = waited();
  EXPECT_EQ(s.at(1, 23, 9), "trouble 1");
  EXPECT_EQ(s.attribute(1, 23),
            slot_attribute(kSlotSerious));
}

TEST_F(MessageWindow, ControlCAtTheMessageIsFatal) {
  start("C-C");
  EXPECT_FATAL(Mok("wait"), "Control C pressed\n");
}

TEST_F(MessageWindow, TitleAndStatusLines) {
  start("");
  int top = slot_attribute(kSlotTop);
  Mdisplay_title("Hypertext Display");
  Mdisplay_error("HT error");
  EXPECT_EQ(now(0, 0, 17), "Hypertext Display");
  EXPECT_EQ(now(40, 0, 8), "HT error");
  EXPECT_EQ(now_attribute(0, 0), top);
  Mdisplay_title("New");
  EXPECT_EQ(now(0, 0, 50), "New" + std::string(47, ' '));

  Mdisplay_progress("Reading %s", "cards");
  EXPECT_EQ(now(0, 24, 75), "Reading cards" + std::string(62, ' '));
  EXPECT_EQ(now_attribute(74, 24), top);
  Mdisplay_extra_progress("middle");
  EXPECT_EQ(now(30, 24, 40), "middle" + std::string(34, ' '));
  Mdisplay_extra_progress(std::string(50, 'x').c_str());
  EXPECT_EQ(now(30, 24, 41), std::string(40, 'x') + " ");
}

TEST_F(MessageWindow, TickAndMemoryStayInTheLastColumns) {
  start("");
  int tick = slot_attribute(kSlotTick);
  // The tick turns through | / - \ from wherever the run has left it.
  const std::string cycle = "|/-\\";
  Mdump("start");
  size_t at = cycle.find(now(76, 24, 1)[0]);
  ASSERT_NE(at, std::string::npos);
  for (int i = 0; i < 5; ++i) {
    Mdump("point %d", i);
    EXPECT_EQ(now(76, 24, 1)[0], cycle[(at + 1 + i) % 4]) << i;
  }
  Mtick('S');
  EXPECT_EQ(now(75, 24, 1), "S");
  EXPECT_EQ(now_attribute(75, 24), tick);

  heap_set_budget_kb(123);
  Mshow_memory_left();
  EXPECT_EQ(now(77, 24, 3),
            std::to_string(heap_free_bytes() / 1024) +
                std::string(3 - std::to_string(heap_free_bytes() / 1024).size(), ' '));
  EXPECT_EQ(now_attribute(77, 24),
            slot_attribute(kSlotMemory));
  heap_set_budget_kb(5000);
  Mshow_memory_left();
  EXPECT_EQ(now(77, 24, 3), "999");
  Mdisplay_progress("%s", std::string(100, 'p').c_str());  // stops before the tick
  EXPECT_EQ(now(74, 24, 2), "pS");
  EXPECT_EQ(now(77, 24, 3), "999");
}

TEST_F(MessageWindow, MissingLinesAreSeriousMessages) {
  start("Space Space", false);
  Mdisplay_title("lost");
  EXPECT_EQ(waited().at(1, 23, 31), "display_title:Null window,lost ");
  Mdisplay_progress("step");
  EXPECT_EQ(waited().at(1, 23, 34), "display_progress:Null window,step ");
  Mtick(' ');
  Mshow_memory_left();  // nothing to write into, nothing happens
}

}  // namespace
