// The interaction loop: the highlight among visible buttons, paging,
// scrolling and panning, following a button and coming back, picking,
// mouse clicks and help.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "hypertext/engine.h"
#include "hypertext/listen.h"
#include "hypertext/state.h"
#include "hypertext/threads.h"
#include "support/colours.h"
#include "support/memory.h"
#include "support/state.h"
#include "tests/hypertext/test_card_window_fixture.h"

namespace {

std::string screen_text(const Page &page) {
  std::string text;
  for (const std::string &row : page.text) text += row + "\n";
  return text;
}

class ListenTest : public CardScreenTest {
 protected:
  void SetUp() override {
    CardScreenTest::SetUp();
    // Window at (4, 2), 30 x 8; three buttons on card rows 1 and 3.
    write_cards("nav.ht",
                "#Nav# HT 3 5 8 30 1 15\n"
                "  #*Alpha*# and #*Beta*#\n"
                "\n"
                "  #*Gamma*#\n"
                "#Alpha# HT 12 40 6 30 2 14\n"
                "  Alpha's card\n"
                "#Beta# HT 12 40 6 30 3 14\n"
                "  Beta's card\n"
                "#Gamma# HT 12 40 6 30 4 14\n"
                "  Gamma's card\n"
                "#Plain# HT 3 5 8 30 1 15\n"
                "  No buttons here\n");
  }

  // Which of the navigation card's buttons show in the Acti colours.
  std::string active_buttons(const Page &page) {
    struct {
      const char *name;
      int column, row;
    } buttons[] = {{"Alpha", 6, 3}, {"Beta", 16, 3}, {"Gamma", 6, 5}};
    std::string active;
    for (const auto &b : buttons)
      if (page.attribute(b.column, b.row) == attribute_of(the_support.colour_table[kSlotActive]))
        active += b.name;
    return active;
  }
};

TEST_F(ListenTest, ArrowsMoveTheHighlightAmongVisibleButtons) {
  struct {
    const char *keys;
    const char *active;
  } cases[] = {
      {"", "Alpha"},
      {"Down", "Beta"},
      {"Right", "Beta"},
      {"Down Down", "Gamma"},
      // Down on the last visible button keeps it; Up on the first too.
      {"Down Down Down", "Gamma"},
      {"Up", "Alpha"},
      {"Left", "Alpha"},
      {"Down Down Up", "Beta"},
      {"Down Left", "Alpha"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(active_buttons(page_after(c.keys, "nav.ht", "Nav")), c.active) << c.keys;
}

TEST_F(ListenTest, CardWithoutButtonsIgnoresEnterAndArrows) {
  Page before = page_after("", "nav.ht", "Plain");
  EXPECT_EQ(page_after("Enter Up Down Left Right PgUp PgDn S-Down", "nav.ht", "Plain"), before);
  EXPECT_EQ(before.at(4, 3, 18), "  No buttons here ");
}

TEST_F(ListenTest, CharactersAndUnknownKeysAreIgnored) {
  EXPECT_EQ(page_after("x Space Tab 8 F9 Del", "nav.ht", "Nav"), page_after("", "nav.ht", "Nav"));
}

TEST_F(ListenTest, F2PrintsAndTheCardsOwnKeysRun) {
  write_cards("keyed.ht",
              "#Keyed# HT 3 5 8 30 1 15\n"
              "  #*Beta*#\n"
              "BEGIN KEY\n"
              "F5 Gamma HT nav.ht Gamma\n");
  Page page = page_after("F2", "keyed.ht", "Keyed");
  EXPECT_NE(screen_text(page).find("Is the printer on?"), std::string::npos) << screen_text(page);
  page = page_after("F5", "keyed.ht", "Keyed");
  EXPECT_EQ(page.at(39, 12, 14), "  Gamma's card");
}

TEST_F(ListenTest, EnterFollowsTheButtonAndEscComesBackExactly) {
  Page before = page_after("Down", "nav.ht", "Nav");
  Page inner = page_after("Down Enter", "nav.ht", "Nav");
  // Beta's card in front, at depth 2; the card behind shows its title as
  // inactive and keeps its highlight.
  EXPECT_EQ(inner.at(39, 11, 30), "Beta" + std::string(26, ' '));
  EXPECT_EQ(inner.at(39, 12, 13), "  Beta's card");
  EXPECT_EQ(inner.attribute(39, 12), attribute_of(14, 3));
  EXPECT_EQ(inner.attribute(4, 2), attribute_of(the_support.colour_table[kSlotInactive]));
  EXPECT_EQ(active_buttons(inner), "Beta");
  EXPECT_EQ(page_after("Down Enter Esc", "nav.ht", "Nav"), before);
}

TEST_F(ListenTest, EscRemovesTheCardsThreadOutsideActionCards) {
  start("Esc Esc");
  orvht("nav.ht", "Nav");
  EXPECT_EQ(the_engine.thread_list, nullptr);

  // Shown while an action card runs: no thread is recorded, none removed.
  CardRecord *outer = new_card("nav.ht", "Outer");
  attach_thread(outer);
  the_engine.doit_depth = 1;
  orvht("nav.ht", "Nav");
  the_engine.doit_depth = 0;
  ASSERT_NE(the_engine.thread_list, nullptr);
  EXPECT_STREQ(the_engine.thread_list->card_name, "Outer");
  remove_thread(outer);
  Mfree(outer->file, static_cast<int32_t>(strlen(outer->file)) + 1);
  Mfree(outer->card_name, static_cast<int32_t>(strlen(outer->card_name)) + 1);
  Mfree(outer, sizeof(CardRecord));
}

TEST_F(ListenTest, RestartFollowsTheSavedPathAndComesBackToItsButton) {
  tree_.write("threads", "nav.ht Nav\r\nnav.ht Beta\r\n");
  auto restart = [] { restart_ht("nav.ht", "Nav"); };
  Page inner = page_running("", restart);
  EXPECT_EQ(inner.at(39, 12, 13), "  Beta's card");
  EXPECT_EQ(inner.attribute(4, 2), attribute_of(the_support.colour_table[kSlotInactive]));
  EXPECT_EQ(active_buttons(inner), "Beta");
  Page back = page_running("Esc", restart);
  EXPECT_EQ(back.at(39, 12, 13), std::string(13, ' '));
  EXPECT_EQ(active_buttons(back), "Beta");
}

TEST_F(ListenTest, PickingReturnsTheChosenButtonsName) {
  struct {
    const char *keys;
    const char *pick;
  } cases[] = {
      {"Down Enter", "Beta"}, {"Enter", "Alpha"}, {"Down Esc", nullptr}, {"Click:17,3", "Beta"}};
  for (const auto &c : cases) {
    start(c.keys);
    char *pick = ORVpick("nav.ht", "Nav");
    if (c.pick) {
      ASSERT_NE(pick, nullptr) << c.keys;
      EXPECT_STREQ(pick, c.pick);
      Mfree(pick, static_cast<int32_t>(strlen(pick)) + 1);
    } else {
      EXPECT_EQ(pick, nullptr) << c.keys;
    }
    EXPECT_EQ(the_engine.thread_list, nullptr);
    TearDown();
  }
}

TEST_F(ListenTest, PickingEnterWithoutButtonsWaitsForEsc) {
  start("Enter Esc");
  EXPECT_EQ(ORVpick("nav.ht", "Plain"), nullptr);
  EXPECT_EQ(headless_keys_left(), 0);
}

TEST_F(ListenTest, ClickOnAButtonFollowsIt) {
  struct {
    const char *keys;
    const char *shown;  // text at the inner card's first row, or "" for none
  } cases[] = {
      {"Click:16,3", "  Beta's card"},
      // The column just after a button's last character still counts.
      {"Click:20,3", "  Beta's card"},
      {"Click:6,5", "  Gamma's card"},
      {"Click:21,3", ""},
      {"Click:5,3", ""},
      {"Click:16,4", ""},
      {"Click:40,24", ""},
  };
  Page before = page_after("", "nav.ht", "Nav");
  for (const auto &c : cases) {
    Page page = page_after(c.keys, "nav.ht", "Nav");
    if (*c.shown)
      EXPECT_EQ(page.at(39, 12, static_cast<int>(strlen(c.shown))), c.shown) << c.keys;
    else
      EXPECT_EQ(page, before) << c.keys << "\n" << screen_text(page);
  }
}

class LongCardTest : public CardScreenTest {
 protected:
  void SetUp() override {
    CardScreenTest::SetUp();
    // Window rows 1..6 (title row and five card rows at first); buttons on
    // card row 6, just below the first view, and on row 21 of 25.
    std::string lines = "#Long# HT 2 1 6 40 1 15\n";
    for (int row = 1; row <= 25; ++row) {
      if (row == 6)
        lines += "  Row 6 #*Near*# #*Next*#\n";
      else if (row == 21)
        lines += "  Row 21 #*Far*#\n";
      else
        lines += "  Row " + std::to_string(row) + "\n";
    }
    lines +=
        "#Near# HT 12 40 6 30 2 14\n  Near's card\n#Far# HT 12 40 6 30 2 14\n  Far's card\n"
        "#Next# HT 12 40 6 30 2 14\n  Next's card\n";
    write_cards("long.ht", lines);
  }
  // The text of the window's first row, and whether a cell is highlighted.
  static std::string top_row(const Page &page) { return page.at(0, 1, 10); }
  static bool active(const Page &page, int column, int row) {
    return page.attribute(column, row) == attribute_of(the_support.colour_table[kSlotActive]);
  }
};

TEST_F(LongCardTest, PagingAndScrollingMoveTheViewAndTheHighlight) {
  // Nothing is highlighted while no button is visible.
  Page page = page_after("", "long.ht", "Long");
  EXPECT_EQ(top_row(page), "Long      ");
  EXPECT_FALSE(active(page, 8, 7));
  EXPECT_EQ(page.at(66, 24, 7), "    PgD");

  struct {
    const char *keys;
    const char *top;
    int column, row;  // highlighted cell, or row -1 for none
  } cases[] = {
      // PgDn moves five rows and highlights the first button now visible.
      {"PgDn", "  Row 5   ", 8, 2},
      {"PgDn PgDn", "  Row 10  ", -1, -1},
      {"PgDn PgUp", "Long      ", -1, -1},
      {"C-PgDn", "  Row 20  ", 9, 2},
      {"C-PgDn C-PgUp", "Long      ", -1, -1},
      {"S-Down", "  Row 1   ", 8, 6},
      // Each scroll also moves the highlight on to the next visible button.
      {"S-Down S-Down S-Down", "  Row 3   ", 13, 4},
      {"C-PgDn S-Down", "  Row 20  ", 9, 2},
      {"C-PgDn S-Up", "  Row 19  ", 9, 3},
      {"S-Up", "Long      ", -1, -1},
      {"PgDn Down", "  Row 5   ", 13, 2},
  };
  for (const auto &c : cases) {
    page = page_after(c.keys, "long.ht", "Long");
    EXPECT_EQ(top_row(page), c.top) << c.keys;
    if (c.row >= 0) {
      EXPECT_TRUE(active(page, c.column, c.row)) << c.keys;
    }
    int highlighted = 0;
    for (int row = 1; row <= 6; ++row)
      for (int column = 0; column < 40; ++column) highlighted += active(page, column, row);
    EXPECT_EQ(highlighted > 0, c.row >= 0) << c.keys;
  }
  // Enter does not follow a button that has not been shown.
  EXPECT_EQ(page_after("Enter", "long.ht", "Long"), page_after("", "long.ht", "Long"));
  page = page_after("PgDn", "long.ht", "Long");
  EXPECT_EQ(page.at(66, 24, 7), "PgU PgD");
  page = page_after("C-PgDn", "long.ht", "Long");
  EXPECT_EQ(page.at(66, 24, 7), "PgU    ");
}

TEST_F(LongCardTest, KeysFromOtherViewersMoveTheViewAsTheirPeersDo) {
  struct {
    const char *keys;
    const char *same_as;  // keys of the card format's own that give the same screen
  } cases[] = {
      {"Space", "PgDn"},
      {"Space Space b", "PgDn PgDn PgUp"},
      {"End", "C-PgDn"},
      {"End Home", "C-PgDn C-PgUp"},
      {"PgDn Home", "PgDn C-PgUp"},
      // Where the view cannot move, these keys do nothing at all.
      {"b", ""},
      {"End Space", "End"},
      {"WheelUp", ""},
      {"End WheelDown", "End"},
      // The wheel does nothing in a form.
      {"F2 WheelDown WheelUp", "F2"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(page_after(c.keys, "long.ht", "Long"), page_after(c.same_as, "long.ht", "Long"))
        << c.keys;
  struct {
    const char *keys;
    const char *top;
  } turns[] = {
      {"WheelDown", "  Row 3   "},
      {"WheelDown WheelDown", "  Row 6 Ne"},
      {"WheelDown WheelDown WheelUp", "  Row 3   "},
      {"C-PgDn WheelUp", "  Row 17  "},
  };
  for (const auto &t : turns) EXPECT_EQ(top_row(page_after(t.keys, "long.ht", "Long")), t.top) << t.keys;
}

// Up and Down with a Shift key held could be taken by the rows that scroll
// and by those that move the highlight: they scroll.
TEST_F(LongCardTest, ShiftedArrowsScrollWhereTheArrowsMoveTheHighlight) {
  struct {
    const char *keys;
    const char *top;
  } cases[] = {
      {"S-Down", "  Row 1   "},
      {"Down", "Long      "},
      {"C-PgDn S-Up", "  Row 19  "},
      {"C-PgDn Up", "  Row 20  "},
  };
  for (const auto &c : cases)
    EXPECT_EQ(top_row(page_after(c.keys, "long.ht", "Long")), c.top) << c.keys;
}

TEST_F(ListenTest, QGoesBackAsEscDoes) {
  EXPECT_EQ(page_after("Down Enter q", "nav.ht", "Nav"), page_after("Down Enter Esc", "nav.ht", "Nav"));
  start("Down q");
  EXPECT_EQ(ORVpick("nav.ht", "Nav"), nullptr);
  EXPECT_EQ(headless_keys_left(), 0);
}

TEST_F(LongCardTest, ClickBelowTheWindowDoesNotReachAButtonOutOfView) {
  // Cell (8, 7) lies under the window, where the hidden row 6 would come.
  EXPECT_EQ(page_after("Click:8,7", "long.ht", "Long"), page_after("", "long.ht", "Long"));
  EXPECT_EQ(page_after("S-Down Click:8,6", "long.ht", "Long").at(39, 11, 4), "Near");
}

TEST_F(LongCardTest, FollowingFromAScrolledCardReturnsToTheSameView) {
  Page before = page_after("C-PgDn", "long.ht", "Long");
  EXPECT_EQ(page_after("C-PgDn Enter Esc", "long.ht", "Long"), before);
  Page inner = page_after("C-PgDn Enter", "long.ht", "Long");
  EXPECT_EQ(inner.at(39, 11, 3), "Far");
}

TEST_F(CardScreenTest, ShortCardStaysAtItsTopWhenScrolledDown) {
  write_cards("short.ht", "#Short# HT 3 5 8 30 1 15\n  one\n  two\n");
  Page before = page_after("", "short.ht", "Short");
  EXPECT_EQ(page_after("S-Down PgDn C-PgDn", "short.ht", "Short"), before);
}

TEST_F(CardScreenTest, CtrlArrowsPanAWideCardEightColumnsAtATime) {
  std::string digits;
  for (int i = 0; i < 7; ++i) digits += "0123456789";
  write_cards("wide.ht",
              "#Wide# HT 3 1 5 40 1 15\n" + digits + "\n#Narrow# HT 3 1 5 40 1 15\nab\n");
  struct {
    const char *keys;
    const char *first;  // the window's first row of text, 10 characters
  } cases[] = {
      {"", "0123456789"},
      {"C-Right", "8901234567"},
      {"C-Right C-Right", "6789012345"},
      // The area is 71 columns: the view stops with its last column in view.
      {"C-Right C-Right C-Right C-Right C-Right", "1234567890"},
      {"C-Right C-Right C-Right C-Right C-Right C-Right", "1234567890"},
      {"C-Right C-Left", "0123456789"},
      {"C-Left", "0123456789"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(page_after(c.keys, "wide.ht", "Wide").at(0, 3, 10), c.first) << c.keys;

  Page narrow = page_after("", "wide.ht", "Narrow");
  EXPECT_EQ(page_after("C-Right", "wide.ht", "Narrow"), narrow);
}

class HelpTest : public ListenTest {
 protected:
  void SetUp() override {
    ListenTest::SetUp();
    write_cards("helpful.ht", "#Some Help# HT 3 5 8 30 1 15\n  #*Alpha*#\n");
    // The toolkit home holds no help file: only the current directory does.
    setenv("QXKIT", tree_.path("nowhere").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QXKIT");
    ListenTest::TearDown();
  }
  void copy_help() {
    std::filesystem::copy_file(QX_SOURCE_DIR "/kit/qxkit.hlp", tree_.path("qxkit.hlp"));
  }
};

TEST_F(HelpTest, F1hAndQuestionMarkShowTheHelpCardForReadingOrPicking) {
  copy_help();
  for (const char *key : {"F1", "h", "?"}) {
    SCOPED_TRACE(key);
    Page page = page_after(key, "nav.ht", "Nav");
    EXPECT_NE(screen_text(page).find("Reading a card"), std::string::npos) << screen_text(page);
    page = page_after(key, "nav.ht", "Nav", true);
    EXPECT_NE(screen_text(page).find("Choosing an item"), std::string::npos) << screen_text(page);
    // Back from help, the card and its labels are as before.
    EXPECT_EQ(page_after((std::string(key) + " Esc").c_str(), "nav.ht", "Nav"),
              page_after("", "nav.ht", "Nav"));
  }
}

TEST_F(HelpTest, TheHelpCardsFirstPageNamesTheKeysOfOtherViewers) {
  copy_help();
  std::string shown = screen_text(page_after("F1", "nav.ht", "Nav"));
  for (const char *key : {"   /   ", "   n, N   ", "   g   ", "Esc or q   ", "F1, h or ?   "})
    EXPECT_NE(shown.find(key), std::string::npos) << key << "\n" << shown;
}

TEST_F(HelpTest, MissingHelpFileIsToldAndTheLoopGoesOn) {
  Page page = page_after("F1", "nav.ht", "Nav");
  EXPECT_NE(screen_text(page).find("Help file qxkit.hlp is missing"), std::string::npos)
      << screen_text(page);
  // The message window is kept for later messages, so the free-memory
  // figure on the status line is lower; everything above it is as before.
  Page after = page_after("F1 Space", "nav.ht", "Nav"), before = page_after("", "nav.ht", "Nav");
  for (int row = 0; row < 24; ++row) {
    EXPECT_EQ(after.text[row], before.text[row]) << row;
    EXPECT_EQ(after.attributes[row], before.attributes[row]) << row;
  }
}

// F1 and F2 are the viewer's before they are the card's own keys: a card
// that defines them still shows help and prints; its other keys run.
TEST_F(HelpTest, F1AndF2ComeBeforeTheCardsOwnKeys) {
  copy_help();
  write_cards("own.ht",
              "#Own# HT 3 5 8 30 1 15\n"
              "  #*Alpha*#\n"
              "BEGIN KEY\n"
              "F1 Mine HT nav.ht Beta\n"
              "F2 Also HT nav.ht Beta\n"
              "F5 Gamma HT nav.ht Gamma\n");
  EXPECT_NE(screen_text(page_after("F1", "own.ht", "Own")).find("Reading a card"),
            std::string::npos);
  EXPECT_NE(screen_text(page_after("F2", "own.ht", "Own")).find("Is the printer on?"),
            std::string::npos);
  EXPECT_EQ(page_after("F5", "own.ht", "Own").at(39, 12, 14), "  Gamma's card");
}

TEST_F(HelpTest, F1hAndQuestionMarkDoNothingOnAHelpCardWithoutItsOwnF1) {
  copy_help();
  for (const char *key : {"F1", "h", "?"})
    EXPECT_EQ(page_after(key, "helpful.ht", "Some Help"), page_after("", "helpful.ht", "Some Help"))
        << key;
}

}  // namespace
