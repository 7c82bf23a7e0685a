// Searching a card and the cards of its file, and the index card of a file:
// where the view goes, what is highlighted and current, which card opens,
// and what the user is told.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hypertext/card_search.h"
#include "hypertext/engine.h"
#include "support/colours.h"
#include "support/state.h"
#include "tests/hypertext/test_card_window_fixture.h"

namespace {

std::string screen_text(const Page &page) {
  std::string text;
  for (const std::string &row : page.text) text += row + "\n";
  return text;
}

bool shows(const Page &page, const std::string &text) {
  return screen_text(page).find(text) != std::string::npos;
}

// The page without the free-memory indicator (status line, columns 77 to
// 79): a search remembers where it found cards, which takes memory.
Page without_memory(Page page) {
  page.text.at(24).replace(77, 3, "   ");
  page.attributes.at(24).replace(154, 6, "000000");
  return page;
}

// Types a text into a prompt, one key a character.
std::string typed(const std::string &text) {
  std::string keys;
  for (char c : text) keys += std::string(keys.empty() ? "" : " ") + (c == ' ' ? "Space" : std::string(1, c));
  return keys;
}

// "/ text Enter": a search for the text.
std::string search(const std::string &text) { return "/ " + typed(text) + " Enter"; }

class SearchTest : public CardScreenTest {
 protected:
  void SetUp() override {
    CardScreenTest::SetUp();
    // The first card's window is at (4, 2), 40 x 6: its title row and card
    // rows 1 to 5 show at first.  Later cards open at (39, 11) or (29, 15).
    write_cards("find.ht",
                "#Start# HT 3 5 6 40 1 15\n"
                "  See #*Intro*# and #*Index*#.\n"
                "  Row two.\n"
                "  Row three.\n"
                "  Row four.\n"
                "  Row five.\n"
                "  Row six.\n"
                "  Row seven holds a zebra.\n"
                "  Row eight.\n"
                "  Odd signs: 100%s off \\back *star [set] a#b\n"
                "#Intro# HT 12 40 6 30 2 14\n"
                "  Intro's card\n"
                "#Act# DOIT\n"
                "MESSAGE a needle in an action\n"
                "#Elsewhere# FILE other.ht CARD Start\n"
                "#Index# HT 12 40 6 30 3 14\n"
                "  The needle is here\n"
                "  and a NEEDLE there.\n"
                "! needle in a comment\n"
                "BEGIN KEY\n"
                "F5 needle HT find.ht Intro\n"
                "#Last# HT 16 30 4 40 4 15\n"
                "  The last needle.\n");
  }

  // The cards' own attributes (foreground + 16 x background).
  static constexpr int kStart = 0x1F, kIndex = 0x3E, kLast = 0x4F;

  // A match shows in its card's colours swapped.
  static bool highlighted(const Page &page, int column, int row, int length, int card) {
    std::string swapped = attribute_of(card >> 4, card & 0x0F);
    for (int c = column; c < column + length; ++c)
      if (page.attribute(c, row) != swapped) return false;
    return true;
  }

  static bool says_found_in(const Page &page, const std::string &card) {
    return page.text.at(24).find("Found in " + card) != std::string::npos;
  }
};

TEST_F(SearchTest, AMatchInTheCardComesIntoViewHighlighted) {
  struct {
    const char *what;
    int column, row;    // the match on the screen
    const char *shown;  // what stands there
  } cases[] = {
      // Below the view: the view moves as far down as the card lets it.
      {"zebra", 24, 5, "zebra"},
      {"ZEBRA", 24, 5, "zebra"},           // without regard to case
      {"row four", 6, 6, "Row four"},      // in view: nothing moves
      {"intro and", 10, 3, "Intro and"},   // across a button's end, as the row shows it
      // Text and pattern signs are themselves; a match right of the window
      // pans the view.
      {"%s", 20, 7, "%s"},
      {"\\back", 27, 7, "\\back"},
      {"*star", 33, 7, "*star"},
      {"[set]", 39, 7, "[set]"},
      {"a#b", 40, 7, "a#b"},
  };
  for (const auto &c : cases) {
    Page page = page_after(search(c.what).c_str(), "find.ht", "Start");
    SCOPED_TRACE(c.what);
    int length = static_cast<int>(strlen(c.what));
    EXPECT_EQ(page.at(c.column, c.row, length), c.shown) << screen_text(page);
    EXPECT_TRUE(highlighted(page, c.column, c.row, length, kStart));
    EXPECT_FALSE(says_found_in(page, "Start"));
  }
  // The highlight lasts until the next key; the view stays where it went.
  Page after = page_after((search("zebra") + " x").c_str(), "find.ht", "Start");
  EXPECT_FALSE(highlighted(after, 24, 5, 5, kStart));
  EXPECT_EQ(after.at(6, 5, 23), "Row seven holds a zebra");
}

TEST_F(SearchTest, AMatchOnAButtonMakesItCurrent) {
  Page page = page_after(search("index").c_str(), "find.ht", "Start");
  EXPECT_TRUE(highlighted(page, 20, 3, 5, kStart));
  EXPECT_NE(page.attribute(10, 3), attribute_of(the_support.colour_table[kSlotActive]));
  // The match has a look of its own: after the next key the button shows
  // as the current one.
  page = page_after((search("index") + " x").c_str(), "find.ht", "Start");
  EXPECT_EQ(page.attribute(20, 3), attribute_of(the_support.colour_table[kSlotActive]));
  // Enter now follows Index, not Intro.
  page = page_after((search("index") + " Enter").c_str(), "find.ht", "Start");
  EXPECT_EQ(page.at(39, 12, 18), "  The needle is he");
}

TEST_F(SearchTest, AMatchNeverLooksLikeTheTextOrAButton) {
  // Cards whose colours swapped are those of the current button and of the
  // other buttons: the match's foreground goes brighter or darker there.
  const ColourPair active = the_support.colour_table[kSlotActive];
  const ColourPair other = the_support.colour_table[kSlotInactive];
  struct {
    int background, foreground;
  } cards[] = {{1, 15}, {active.foreground, active.background}, {other.foreground, other.background}};
  for (const auto &c : cards) {
    char header[64];
    snprintf(header, sizeof header, "#Card# HT 3 5 6 40 %d %d\n", c.background, c.foreground);
    write_cards("look.ht", std::string(header) + "  A word and #*Button*#, #*Other*#.\n");
    Page page = page_after(search("word").c_str(), "look.ht", "Card");
    SCOPED_TRACE(header);
    std::string match = page.attribute(8, 3);
    EXPECT_EQ(page.attribute(11, 3), match);
    EXPECT_NE(match, page.attribute(6, 3));  // the text
    EXPECT_NE(match, attribute_of(active));
    EXPECT_NE(match, attribute_of(other));
    EXPECT_EQ(page.attribute(17, 3), attribute_of(active));  // the current button
  }
}

TEST_F(SearchTest, TheSearchGoesOnThroughTheTextCardsOfTheFile) {
  // Past the action card, the redirect and the comment: the first text card
  // holding it opens in front with the match highlighted.
  Page page = page_after(search("needle").c_str(), "find.ht", "Start");
  EXPECT_EQ(page.at(39, 12, 18), "  The needle is he");
  EXPECT_TRUE(highlighted(page, 45, 12, 6, kIndex));
  EXPECT_EQ(page.attribute(4, 2), attribute_of(the_support.colour_table[kSlotInactive]));
  // The status line names the card, whose title may be out of view.
  EXPECT_TRUE(says_found_in(page, "Index")) << screen_text(page);

  struct {
    const char *keys;
    int column, row;  // the match highlighted
    int card;
    const char *found_in;  // the card named, "" for none
  } cases[] = {
      {" n", 47, 13, kIndex, ""},          // the next one, in the same card
      {" n n", 40, 16, kLast, "Last"},     // then the last card
      {" n N", 45, 12, kIndex, ""},        // and back
      {" n n N", 47, 13, kIndex, "Index"}, // and back from the last card
  };
  for (const auto &c : cases) {
    page = page_after((search("needle") + c.keys).c_str(), "find.ht", "Start");
    EXPECT_TRUE(highlighted(page, c.column, c.row, 6, c.card)) << c.keys << screen_text(page);
    if (*c.found_in) {
      EXPECT_TRUE(says_found_in(page, c.found_in)) << c.keys << screen_text(page);
    }
  }
  // The card found by n or N takes the place of the card the search opened:
  // one Esc goes back to the card the search started in.
  for (const char *keys : {" Esc", " n n Esc", " n n N Esc"})
    EXPECT_EQ(without_memory(page_after((search("needle") + keys).c_str(), "find.ht", "Start")),
              without_memory(page_after("", "find.ht", "Start")))
        << keys;
}

TEST_F(SearchTest, ThroughThreeCardsOneEscGoesBackToTheFirst) {
  write_cards("three.ht",
              "#First# HT 3 5 6 40 1 15\n  The first card.\n  See #*Fourth*#.\n"
              "#Second# HT 6 10 6 40 2 15\n  The second card, a word.\n"
              "#Third# HT 8 15 6 40 3 15\n  The third card, a word.\n"
              "#Fourth# HT 10 20 6 40 4 15\n  The fourth card, a word.\n");
  Page first = without_memory(page_after("", "three.ht", "First"));
  const std::string keys = search("word") + " n n";
  Page fourth = page_after(keys.c_str(), "three.ht", "First");
  EXPECT_EQ(fourth.at(19, 10, 26), "  The fourth card, a word.") << screen_text(fourth);
  EXPECT_TRUE(says_found_in(fourth, "Fourth"));
  // The cards the search passed through are gone from behind it.
  EXPECT_EQ(screen_text(fourth).find("The second card"), std::string::npos) << screen_text(fourth);
  EXPECT_EQ(screen_text(fourth).find("The third card"), std::string::npos) << screen_text(fourth);
  EXPECT_EQ(without_memory(page_after((keys + " Esc").c_str(), "three.ht", "First")), first);
  // A new search from a card the search opened begins there: the card it
  // finds (after the message that it wrapped) opens in front, and Esc goes
  // back to where it began.
  Page again = page_after((keys + " " + search("second") + " x Esc").c_str(), "three.ht", "First");
  EXPECT_EQ(again.at(19, 10, 26), "  The fourth card, a word.") << screen_text(again);
  EXPECT_EQ(screen_text(again).find("The second card"), std::string::npos) << screen_text(again);
}

TEST_F(SearchTest, ASearchAgainThatComesRoundToTheFirstCardShowsTheMatchThere) {
  write_cards("round.ht",
              "#First# HT 3 5 6 40 1 15\n  The first card, a word.\n"
              "#Second# HT 6 10 6 40 2 15\n  The second card, a word.\n");
  // From the second card the search wraps round to the first, which is
  // behind it: the second card makes way and the first shows its match.
  Page page = page_after((search("word") + " n n Enter").c_str(), "round.ht", "First");
  EXPECT_TRUE(highlighted(page, 24, 3, 4, kStart)) << screen_text(page);
  EXPECT_EQ(screen_text(page).find("The second card"), std::string::npos) << screen_text(page);
}

TEST_F(SearchTest, AtTheEndTheSearchWrapsToTheStartOfTheFile) {
  Page page = page_after((search("needle") + " n n n").c_str(), "find.ht", "Start");
  EXPECT_TRUE(shows(page, "Search wrapped to the start of the file")) << screen_text(page);
  page = page_after((search("needle") + " n n n x").c_str(), "find.ht", "Start");
  EXPECT_TRUE(highlighted(page, 45, 12, 6, kIndex)) << screen_text(page);
  // Within its own card the search comes round to a match above the view.
  page = page_after((search("zebra") + " " + search("row two") + " x").c_str(), "find.ht",
                    "Start");
  EXPECT_EQ(page.at(6, 2, 7), "Row two") << screen_text(page);
  EXPECT_TRUE(highlighted(page, 6, 2, 7, kStart));
}

TEST_F(SearchTest, ATextFoundNowhereLeavesTheScreenAsItWas) {
  Page before = page_after("", "find.ht", "Start");
  Page told = page_after(search("nowhere").c_str(), "find.ht", "Start");
  EXPECT_TRUE(shows(told, "Not found: nowhere")) << screen_text(told);
  EXPECT_EQ(page_after((search("nowhere") + " x").c_str(), "find.ht", "Start"), before);
  // Esc or an empty answer asks nothing at all.
  EXPECT_EQ(page_after("/ z e b r a Esc", "find.ht", "Start"), before);
  EXPECT_EQ(page_after("/ Enter", "find.ht", "Start"), before);
  // n and N before any search do nothing.
  EXPECT_EQ(page_after("n N", "find.ht", "Start"), before);
}

TEST_F(SearchTest, TheFileSearchPassesOverWhatNoCardShows) {
  start("");
  DosFile *file = open_read_file("find.ht");
  CardHeader hit{-1, "", ""};
  struct {
    const char *text;
    bool last;
    const char *card;  // "" for none
  } cases[] = {
      {"needle", false, "Index"},     // not the action, the comment or the key block
      {"needle", true, "Last"},
      {"a needle in an", false, ""},  // only in the action card
      {"#Intro#", false, ""},          // a header is no row
      {"intro's", false, "Intro"},
      {"see intro", false, "Start"},   // the markers take no room
  };
  for (const auto &c : cases) {
    bool found = find_text_card(file, 0, -1, -1, c.text, c.last, &hit);
    EXPECT_EQ(found ? hit.name : "", c.card) << c.text;
  }
  // Passing over a card, and stopping at a header.
  ASSERT_TRUE(find_text_card(file, 0, -1, -1, "intro", false, &hit));
  long start_card = hit.start;
  EXPECT_TRUE(find_text_card(file, start_card, -1, start_card, "intro", false, &hit));
  EXPECT_EQ(hit.name, "Intro");
  EXPECT_FALSE(find_text_card(file, 0, start_card + 1, start_card, "intro", false, &hit));
  finish_input_file(file);
}

class IndexTest : public SearchTest {};

TEST_F(IndexTest, GListsEveryCardOfTheFileAndEnterOpensOne) {
  Page page = page_after("g", "find.ht", "Start");
  EXPECT_EQ(page.at(0, 1, 16), "Cards in find.ht");
  const char *rows[] = {"  HT    Start", "  HT    Intro", "  DOIT  Act", "  FILE  Elsewhere",
                        "  HT    Index", "  HT    Last"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(page.at(0, 2 + i, static_cast<int>(strlen(rows[i]))), rows[i]) << screen_text(page);
  EXPECT_TRUE(page.attribute(8, 2) == attribute_of(the_support.colour_table[kSlotActive]));

  page = page_after("g Down Enter", "find.ht", "Start");
  EXPECT_EQ(page.at(39, 12, 14), "  Intro's card");
  // It searches like any card, and goes back with Esc.
  page = page_after("g / l a s t Enter", "find.ht", "Start");
  int index_card = std::stoi(page.attribute(2, 2), nullptr, 16);
  EXPECT_TRUE(highlighted(page, 8, 7, 4, index_card)) << screen_text(page);
  EXPECT_EQ(page_after("g Esc", "find.ht", "Start"), page_after("", "find.ht", "Start"));
  // Printing asks first, as for any card.
  EXPECT_TRUE(shows(page_after("g F2", "find.ht", "Start"), "Is the printer on?"));
}

TEST_F(IndexTest, TheIndexPrintsItsRows) {
  setenv("QXPRINTER", tree_.path("printed").c_str(), 1);
  page_after("g F2 y x", "find.ht", "Start");
  unsetenv("QXPRINTER");
  std::string printed = tree_.read("print.tmp");
  EXPECT_NE(printed.find("\r\n  HT    Start\r\n  HT    Intro"), std::string::npos) << printed;
  EXPECT_NE(printed.find("  FILE  Elsewhere"), std::string::npos);
}

}  // namespace

namespace {

class Utf8CardTest : public CardScreenTest {};

TEST_F(Utf8CardTest, UTF8AndCodePage437CardsShowTheSameCharactersInTheSameColumns) {
  struct {
    const char *name;
    std::string row;  // the card's first row in the file's own bytes
  } cases[] = {
      {"utf8.ht", "  \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9 #*Next*#"},
      {"cp437.ht", "  \xDA\xC4\xBF caf\x82 #*Next*#"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    write_cards(c.name, "#Card# HT 3 5 8 40 1 15\n" + c.row +
                            "\n#Next# HT 12 40 6 30 2 14\n  Next's card\n");
    Page page = page_after("", c.name, "Card");
    // The screen file shows code page 437 as UTF-8, one cell a character.
    EXPECT_EQ(page.text.at(3).substr(0, 26),
              "      \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9 Next");
    // The button stands right after the word, where a click finds it.
    EXPECT_EQ(page.attribute(15, 3), attribute_of(the_support.colour_table[kSlotActive]));
    EXPECT_NE(page.attribute(14, 3), attribute_of(the_support.colour_table[kSlotActive]));
    EXPECT_EQ(page_after("Click:18,3", c.name, "Card").at(39, 12, 13), "  Next's card");
  }
}

TEST_F(Utf8CardTest, TheFileSearchFindsAccentedLettersOfAUTF8FileAnywhereInTheText) {
  // The search text is code page 437 (\x82 is e acute); the file holds the
  // word in UTF-8 on its second card.
  write_cards("utf8.ht", "#First# HT 3 5 8 40 1 15\n  Nothing here\n"
                         "#Second# HT 12 40 6 30 2 14\n  Her r\xC3\xA9sum\xC3\xA9 and more\n");
  start("");
  DosFile *file = open_read_file("utf8.ht");
  const char *texts[] = {"r\x82sum", "\x82sum", "R\x82SUM\x82", "sum\x82", "\x82"};
  for (const char *text : texts) {
    CardHeader hit{-1, "", ""};
    bool found = find_text_card(file, 0, -1, -1, text, false, &hit);
    EXPECT_EQ(found ? hit.name : "", "Second") << text;
  }
  CardHeader hit{-1, "", ""};
  EXPECT_FALSE(find_text_card(file, 0, -1, -1, "\x82x", false, &hit));
  finish_input_file(file);
}

TEST_F(Utf8CardTest, ATypedAccentFindsItsWordInAUTF8AndInACodePage437File) {
  struct {
    const char *name;
    std::string row;  // the second card's row in the file's own bytes
  } cases[] = {
      {"utf8.ht", "  Une cr\xC3\xA8" "me br\xC3\xBBl\xC3\xA9" "e"},
      {"cp437.ht", "  Une cr\x8A" "me br\x96l\x82" "e"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    write_cards(c.name, "#First# HT 3 5 8 40 1 15\n  Nothing here\n#Second# HT 12 40 6 30 2 14\n" +
                            c.row + "\n");
    // The keys a UTF-8 terminal sends for "crème", e grave as two bytes.
    Page page = page_after("/ c r \xC3\xA8 m e Enter", c.name, "First");
    EXPECT_NE(page.text.at(12).find("Une cr\xC3\xA8" "me br\xC3\xBBl\xC3\xA9" "e"), std::string::npos)
        << screen_text(page);
    EXPECT_NE(page.text.at(24).find("Found in Second"), std::string::npos) << screen_text(page);
  }
}

TEST_F(Utf8CardTest, AUTF8CardPrintsAsUTF8AndACodePage437CardAsItIs) {
  struct {
    const char *name;
    std::string row, printed;
  } cases[] = {
      {"utf8.ht", "  \xE2\x94\x80 caf\xC3\xA9 #*Next*#", "  \xE2\x94\x80 caf\xC3\xA9 Next\r\n"},
      {"cp437.ht", "  \xC4 caf\x82 #*Next*#", "  \xC4 caf\x82 Next\r\n"},
  };
  setenv("QXPRINTER", tree_.path("printed").c_str(), 1);
  for (const auto &c : cases) {
    write_cards(c.name, "#Card# HT 3 5 8 40 1 15\n" + c.row + "\n#Next# HT 12 40 6 30 2 14\n");
    page_after("F2 y", c.name, "Card");
    EXPECT_NE(tree_.read("print.tmp").find(c.printed), std::string::npos) << c.name;
  }
  unsetenv("QXPRINTER");
}

}  // namespace
