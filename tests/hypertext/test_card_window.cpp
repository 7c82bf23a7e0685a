// Card windows: measuring, rows and buttons in the area, the window's place
// and colours, the title row, the header check and segmenting.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "hypertext/card_window.h"
#include "hypertext/engine.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "machine/heap.h"
#include "support/colours.h"
#include "support/memory.h"
#include "support/state.h"
#include "tests/hypertext/test_card_window_fixture.h"

namespace {

// The character of an area cell.
char area_char(const CardRecord *card, int column, int row) {
  // Cells lie row by row, vcol to a row, so column 3 of row 2 in an area 61 wide is cell 2 * 61 +
  // 3 = 125. The low byte is the character; the colours above it are masked off. Neither index is
  // checked, so callers must stay inside the area.
  return static_cast<char>(card->area->cells[row * card->area->vcol + column] & 0xFF);
}
// The attribute of an area cell.
std::string area_attribute(const CardRecord *card, int column, int row) {
  int cell = card->area->cells[row * card->area->vcol + column];
  // Bits 8 to 11 hold the foreground and bits 12 to 15 the background. A header gives them the
  // other way round: a card with "1 15" at the end of its header is compared with attribute_of(15,
  // 1).
  return attribute_of(cell >> 8 & 0x0F, cell >> 12 & 0x0F);
}
// The text of an area row from the column, count characters.
std::string area_text(const CardRecord *card, int column, int row, int count) {
  // A count that runs past vcol goes on into the next row's cells instead of stopping, so column +
  // count has to stay within the width of the area under test.
  std::string text;
  for (int c = column; c < column + count; ++c) text += area_char(card, c, row);
  return text;
}

// One call of size_of_card: the text to measure, the whole-file flag and the width passed in, then
// the rows and columns expected back.
struct SizeCase {
  const char *lines;
  int whole_file;
  // The column count goes both ways: this value is the least width, and only a longer line raises
  // it. An empty text with 12 passed in therefore still gives 12.
  int columns_in;
  int rows;
  int columns;
};

// Adds nothing to the fixture; it only gives the measuring tests a group name of their own.
class SizeOfCardTest : public CardScreenTest {};

TEST_F(SizeOfCardTest, RowsUpToLastContentAndWidthOfLongestLine) {
  // Worked example: in the first case "  three" has 7 characters and wins over "  one" with 5,
  // giving 2 rows and 7 columns. In the fourth, the header "#Next# HT 1 1 5 5 1 1" has 21
  // characters and widens the card, although it is not a row of it.
  const SizeCase cases[] = {
      // Width counts the line end; rows stop at the last line with content.
      {"  one\n  three\n", 0, 0, 2, 7},
      // Comment lines count toward height and width.
      {"a\n! a long comment line\n", 0, 0, 2, 21},
      // Blank lines at the end do not count; a full stop does.
      {"a\n\n   \n", 0, 0, 1, 3},
      {"a\n.\n\n", 0, 0, 2, 1},
      // The ending header counts toward the width only.
      {"a\n#Next# HT 1 1 5 5 1 1\n", 0, 0, 1, 21},
      // A whole file goes past headers, not past BEGIN.
      {"a\n#Next#\nb\nBEGIN KEY\nsome text after\n", 1, 0, 3, 9},
      {"a\nBEGIN KEY\nlonger text after the block\n", 0, 0, 1, 9},
      // No content at all: one row; the least width is kept.
      {"", 0, 12, 1, 12},
      {"\n\n", 0, 4, 1, 4},
  };
  for (const SizeCase &c : cases) {
    write_cards("size.ht", c.lines);
    DosFile *file = dos_open("size.ht", "r");
    ASSERT_NE(file, nullptr);
    // The row count is output only. Starting from -5 shows that the call sets it even for an empty
    // text, where 1 is expected, rather than adding to what was there.
    int rows = -5, columns = c.columns_in;
    size_of_card(file, c.whole_file, &rows, &columns);
    dos_close(file);
    EXPECT_EQ(rows, c.rows) << c.lines;
    EXPECT_EQ(columns, c.columns) << c.lines;
  }
}

// Checks the text, the colours and the button list of one prepared card together. Area row 0
// belongs to the title, so the first line of the card body stands in row 1.
TEST_F(CardScreenTest, RowsAndButtonsAreWrittenIntoTheArea) {
  write_cards("rows.ht",
              "#Rows# HT 2 2 12 60 1 15\n"
              "  See #*Intro*# and #*Index*#.\n"
              "! a comment: no row number\n"
              ":Heading\n"
              ".\n"
              "   Open #*Demo\n"
              "#*Next*# begins the next card\n");
  start("");
  int shown = 0;
  CardRecord *card = prepared("rows.ht", "Rows", &shown);
  ASSERT_EQ(shown, 1);

  // Markers take no room; the names stand where the openers began.
  EXPECT_EQ(area_text(card, 0, 1, 22), "  See Intro and Index.");
  // The comment line used up no row, so the heading follows directly in row 2. Its colon is shown
  // as a blank, and the lone full stop after it becomes an empty row 3.
  EXPECT_EQ(area_text(card, 0, 2, 8), " Heading");
  EXPECT_EQ(area_text(card, 0, 3, 3), "   ");
  EXPECT_EQ(area_text(card, 0, 4, 11), "   Open Dem");
  // A name without its closing marker ends with the line: Demo takes columns 8 to 11 and column 12
  // is blank again.
  EXPECT_EQ(area_text(card, 7, 4, 6), " Demo ");
  const ColourPair &inactive = the_support.colour_table[kSlotInactive];
  EXPECT_EQ(area_attribute(card, 6, 1), attribute_of(inactive));
  // Columns 6 and 10 are the first and last letters of Intro. Column 11, just behind it, must be
  // back in the card's own colours, so the button colour neither stops short nor spills over.
  EXPECT_EQ(area_attribute(card, 10, 1), attribute_of(inactive));
  EXPECT_EQ(area_attribute(card, 11, 1), attribute_of(15, 1));
  EXPECT_EQ(area_attribute(card, 2, 1), attribute_of(15, 1));

  // The list is newest first until the loop reverses it.
  struct Expected {
    const char *name;
    int row, column;
  } expected[] = {{"Demo", 4, 8}, {"Index", 1, 16}, {"Intro", 1, 6}};
  ButtonCell *b = card->buttons;
  for (const Expected &e : expected) {
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->name, e.name);
    EXPECT_EQ(b->row, e.row);
    EXPECT_EQ(b->column, e.column);
    b = b->next;
  }
  // The list ends after three buttons. The line starting with "#*Next*#" begins with the header
  // sign, so it ends the card and adds no button.
  EXPECT_EQ(b, nullptr);
  free_the_card(card);
}

// The area holds the card's full contents while the window keeps the size given in the header; the
// two widths must not be taken for one another.
TEST_F(CardScreenTest, AreaIsWiderThanTheWindowForLongLinesAndTheName) {
  std::string sixty(60, 'x');
  write_cards("wide.ht", "#Wide# HT 2 2 5 40 1 15\n" + sixty +
                             "\n#A card name longer than every line# HT 2 2 5 40 1 15\nshort\n");
  start("");
  int shown = 0;
  CardRecord *card = prepared("wide.ht", "Wide", &shown);
  ASSERT_EQ(shown, 1);
  // The line of 60 characters takes 61 columns with its line end, and the 2 rows are the title and
  // that line. The window stays at the 40 columns of the header.
  EXPECT_EQ(card->area->vcol, 61);
  EXPECT_EQ(card->area->vrow, 2);
  EXPECT_EQ(card->window->width, 40);
  free_the_card(card);

  card = prepared("wide.ht", "A card name longer than every line", &shown);
  ASSERT_EQ(shown, 1);
  // The only body line, "short", is narrower than the name. The area must be wide enough for the
  // title row too, so the 34 characters of the name decide.
  EXPECT_EQ(card->area->vcol, static_cast<int>(strlen("A card name longer than every line")));
  free_the_card(card);
}

TEST_F(CardScreenTest, CommentLinesMakeTheAreaTallerThanTheRowsShown) {
  write_cards("tall.ht", "#Tall# HT 2 2 10 40 1 15\n! one\n! two\nrow one\nrow two\n");
  start("");
  int shown = 0;
  CardRecord *card = prepared("tall.ht", "Tall", &shown);
  ASSERT_EQ(shown, 1);
  // Five rows are one for the title and four for the body lines, comments included. Comments take
  // no row when the text is filled in, so "row two" lands in row 2 and the rows from 3 on stay
  // blank.
  EXPECT_EQ(card->area->vrow, 5);
  EXPECT_EQ(area_text(card, 0, 2, 7), "row two");
  EXPECT_EQ(area_text(card, 0, 3, 7), "       ");
  free_the_card(card);
}

// The header numbers are row, column, height, width, background and foreground. Here 3 5 8 30
// gives a window over columns 4 to 33 and screen rows 2 to 9.
TEST_F(CardScreenTest, WindowStandsWhereItsHeaderSaysWithTitleAndButtons) {
  write_cards("place.ht",
              "#Start# HT 3 5 8 30 1 15\n"
              "  Go #*First*# or #*Second*#\n");
  Page page = page_after("", "place.ht", "Start");
  // Row 3 and column 5 count from 1: the window's corner is cell (4, 2).
  EXPECT_EQ(page.at(4, 2, 6), "Start ");
  EXPECT_EQ(page.attribute(4, 2), attribute_of(the_support.colour_table[kSlotTop]));
  EXPECT_EQ(page.at(4, 3, 20), "  Go First or Second");
  EXPECT_EQ(page.attribute(4, 3), attribute_of(15, 1));
  // The first button starts as the active one. First begins at card column 5, which is screen
  // column 4 + 5 = 9; Second begins nine characters later, at 18.
  EXPECT_EQ(page.attribute(9, 3), attribute_of(the_support.colour_table[kSlotActive]));
  EXPECT_EQ(page.attribute(18, 3), attribute_of(the_support.colour_table[kSlotInactive]));
  // The window's blank cells are in the card's colours, its edge included.
  EXPECT_EQ(page.attribute(33, 9), attribute_of(15, 1));
  EXPECT_EQ(page.at(3, 3, 1), " ");
  // Column 33 is the last one of the window and 34 the first one outside it, so this pair of
  // checks catches a width that is off by one.
  EXPECT_NE(page.attribute(34, 9), attribute_of(15, 1));
}

TEST_F(CardScreenTest, RowAndColumnZeroCentreTheWindow) {
  write_cards("centre.ht", "#Middle# HT 0 0 10 40 2 15\ntext\n");
  Page page = page_after("", "centre.ht", "Middle");
  // On a screen of 80 by 25, a window 40 wide and 10 high starts at column (80 - 40) / 2 = 20 and
  // row (25 - 10) / 2 = 7, the half row being dropped. It ends at column 59 and row 16, which the
  // checks below probe on both sides.
  EXPECT_EQ(page.at(20, 7, 6), "Middle");
  EXPECT_EQ(page.attribute(20, 8), attribute_of(15, 2));
  EXPECT_EQ(page.attribute(59, 16), attribute_of(15, 2));
  EXPECT_NE(page.attribute(19, 8), attribute_of(15, 2));
  EXPECT_NE(page.attribute(60, 16), attribute_of(15, 2));
}

TEST_F(CardScreenTest, WindowLargerOrFurtherOutThanTheScreenIsKeptOnIt) {
  write_cards("out.ht",
              "#Out# HT 20 70 10 40 1 15\ntext\n"
              "#Huge# HT 1 1 40 200 1 15\ntext\n"
              "#Before# HT -3 -9 5 20 1 15\ntext\n");
  start("");
  struct {
    const char *name;
    int left, top, width, height;
  } cases[] = {{"Out", 40, 15, 40, 10}, {"Huge", 0, 0, 80, 25}, {"Before", 0, 0, 20, 5}};
  // Out would reach from column 69 to 108 and from row 19 to 28, so it is moved back to 80 - 40 =
  // 40 and 25 - 10 = 15 with its size kept. Huge is cut to the screen's 80 by 25. Before has
  // negative places, which become 0.
  for (const auto &c : cases) {
    int shown = 0;
    CardRecord *card = prepared("out.ht", c.name, &shown);
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(card->window->left, c.left) << c.name;
    EXPECT_EQ(card->window->top, c.top) << c.name;
    EXPECT_EQ(card->window->width, c.width) << c.name;
    EXPECT_EQ(card->window->height, c.height) << c.name;
    free_the_card(card);
  }
}

TEST_F(CardScreenTest, OverlongAndBinaryLinesAreShownCut) {
  std::string lines = "#Odd# HT 2 1 10 80 1 15\n";
  lines += "  " + std::string(300, 'y') + "\n";
  lines += "  bin\x01\x02\xff ary #*Open\n";
  // The length is given explicitly because a string built from the bare literal would end at the
  // zero byte inside it, and the text after that byte would not reach the card file.
  lines += std::string("  nul\0after\n", 13);
  lines += "  a #*" + std::string(200, 'n') + "*# b\n";
  write_cards("odd.ht", lines);
  start("");
  int shown = 0;
  CardRecord *card = prepared("odd.ht", "Odd", &shown);
  ASSERT_EQ(shown, 1);
  // A line is read 148 characters at a time; the rest begins a new row.
  EXPECT_EQ(card->area->vcol, 148);
  EXPECT_EQ(area_text(card, 0, 1, 4), "  yy");
  EXPECT_EQ(area_char(card, 147, 1), 'y');
  // The line has 302 characters and is read as pieces of 148, 148 and 6, which fill rows 1 to 3.
  // That is why the line with the binary characters is expected in row 4.
  EXPECT_EQ(area_text(card, 0, 2, 4), "yyyy");
  EXPECT_EQ(area_text(card, 0, 4, 7), "  bin\x01\x02");
  // Text after a zero byte is not shown.
  EXPECT_EQ(area_text(card, 0, 5, 10), "  nul     ");
  ASSERT_NE(card->buttons, nullptr);
  free_the_card(card);
}

// One header with the colours in force before it, and the colours the card must end up with. The
// Ext pair is foreground first, as in the colour table; the other pairs are background first, as
// in a header.
struct ColourCase {
  const char *file;
  int ext_foreground, ext_background;  // -1: the Ext slot is not set
  int previous_background, previous_foreground;
  const char *header;
  int background, foreground;
};

// The two colours are settled separately: with 4 and 7 from the previous card, "-2 12" gives
// background 4 and foreground 12. A fully set Ext slot overrides the header for a.ht, but not for
// data.tmp, report.tmp or qxnoteg.ht.
TEST_F(CardScreenTest, CardColoursComeFromHeaderPreviousCardOrExtSlot) {
  const ColourCase cases[] = {
      {"a.ht", -1, -1, -2, -2, "HT 2 2 5 20 1 14", 1, 14},
      {"a.ht", -1, -1, 4, 7, "HT 2 2 5 20 -2 -2", 4, 7},
      {"a.ht", -1, -1, 4, 7, "HT 2 2 5 20 -2 12", 4, 12},
      // Nothing to take from before the first card: grey on black.
      {"a.ht", -1, -1, -2, -2, "HT 2 2 5 20 -2 -2", 0, 7},
      // Values no screen can show are treated as -2.
      {"a.ht", -1, -1, 3, 9, "HT 2 2 5 20 16 -7", 3, 9},
      {"a.ht", 14, 5, -2, -2, "HT 2 2 5 20 1 15", 5, 14},
      {"data.tmp", 14, 5, -2, -2, "HT 2 2 5 20 1 15", 1, 15},
      {"report.tmp", 14, 5, -2, -2, "HT 2 2 5 20 2 0", 2, 0},
      {"qxnoteg.ht", 14, 5, -2, -2, "HT 2 2 5 20 3 11", 3, 11},
      // Only half the Ext slot set: the header counts.
      {"a.ht", 14, -1, -2, -2, "HT 2 2 5 20 6 1", 6, 1},
  };
  start("");
  for (const ColourCase &c : cases) {
    the_support.colour_table[kSlotExternal] = {static_cast<int16_t>(c.ext_foreground),
                                   static_cast<int16_t>(c.ext_background)};
    // make_ht_window overwrites these two with the colours it chose, as checked at the end of the
    // loop. They must be set anew for each case, or a case would inherit the result of the one
    // before it.
    the_engine.previous_card_background = static_cast<int16_t>(c.previous_background);
    the_engine.previous_card_foreground = static_cast<int16_t>(c.previous_foreground);
    CardRecord *card = new_card(c.file, "Colours");
    ASSERT_EQ(make_ht_window(card, c.header, 2, 20), 1);
    EXPECT_EQ(card->background, c.background) << c.file << " " << c.header;
    EXPECT_EQ(card->foreground, c.foreground) << c.file << " " << c.header;
    EXPECT_EQ(the_engine.previous_card_background, c.background);
    EXPECT_EQ(the_engine.previous_card_foreground, c.foreground);
    free_the_card(card);
  }
}

TEST_F(CardScreenTest, HeaderWithTooFewNumbersEndsTheProgram) {
  start("");
  CardRecord *card = new_card("a.ht", "Short");
  // The count in the message includes the word HT: with four numbers that makes 5, where a full
  // header has HT and six numbers.
  EXPECT_TERMINATES_WITH(make_ht_window(card, "HT 1 2 3 4", 1, 10),
                         "Termination:Insufficient arguments 5 in HT 1 2 3 4");
  free_the_card(card);
}

TEST_F(CardScreenTest, TitleShowsOneMarkerPerDepthUpToTwenty) {
  // The dashes make the area wide enough for the markers. The test reads columns 50 to 70 of the
  // title row, and a narrower area would let that reading run into row 1.
  write_cards("deep.ht", "#Deep# HT 1 1 5 80 1 15\n" + std::string(75, '-') + "\n");
  start("");
  int shown = 0;
  CardRecord *card = prepared("deep.ht", "Deep", &shown);
  ASSERT_EQ(shown, 1);
  const int16_t depth = the_engine.card_depth;
  struct {
    int depth;
    std::string markers;
  } cases[] = {{3, ">>>" + std::string(17, ' ')}, {25, std::string(20, '>')}};
  for (const auto &c : cases) {
    // Wipes the title left by the preparation and by the previous case, so that the markers found
    // come from this call alone.
    fill_virtual(card->area, nullptr, 15, 1, ' ');
    the_engine.card_depth = static_cast<int16_t>(c.depth);
    draw_card_title(card, 0);
    EXPECT_EQ(area_text(card, 50, 0, 21), c.markers + " ");
    EXPECT_EQ(area_attribute(card, 50, 0), attribute_of(the_support.colour_table[kSlotTop]));
    EXPECT_EQ(area_text(card, 0, 0, 5), "Deep ");
    // With 0 as the second argument only the name turns to the inactive colour; the markers keep
    // the colour of the top card. The call with 1 after the loop brings the name back to the top
    // colour.
    EXPECT_EQ(area_attribute(card, 0, 0), attribute_of(the_support.colour_table[kSlotInactive]));
  }
  draw_card_title(card, 1);
  EXPECT_EQ(area_attribute(card, 0, 0), attribute_of(the_support.colour_table[kSlotTop]));
  // The depth is engine state shared with the code that frees the card, so the real value is put
  // back before the card is released.
  the_engine.card_depth = depth;
  free_the_card(card);
}

TEST_F(CardScreenTest, WholeFileShowsHeadersAndCommentsAsTextWithoutButtons) {
  write_cards("whole.ht", "#One# HT 1 1 5 20 1 15\n! note\n  #*Two*#\n");
  start("");
  int shown = 0;
  // The default header of a whole file ends in -2 -2 and so takes its colours from the previous
  // card; these two lines supply them.
  the_engine.previous_card_background = 1;
  the_engine.previous_card_foreground = 15;
  CardRecord *card = prepared("whole.ht", "WHOLEFILE", &shown);
  ASSERT_EQ(shown, 1);
  // The title shows the file's name, not the WHOLEFILE that was asked for.
  EXPECT_EQ(area_text(card, 0, 0, 8), "whole.ht");
  EXPECT_EQ(area_text(card, 0, 1, 10), "#One# HT 1");
  EXPECT_EQ(area_text(card, 0, 2, 6), "! note");
  EXPECT_EQ(area_text(card, 0, 3, 9), "  #*Two*#");
  EXPECT_EQ(card->buttons, nullptr);
  EXPECT_EQ(card->window->width, 80);
  EXPECT_EQ(card->window->height, 23);
  free_the_card(card);
}

// A card of 4005 rows, 60 characters each, of which a sixth but not a
// fifth fits in the memory left.
class SegmentTest : public CardScreenTest {
 protected:
  void SetUp() override {
    CardScreenTest::SetUp();
    std::string lines = "#Big# HT 2 1 20 70 1 15\n";
    for (int row = 1; row <= 4005; ++row) {
      char line[64];
      // Padding to 60 characters gives the rows one length, so the size of the area can be worked
      // out: 60 characters and the line end make 61 cells. With the closing zero a line takes 62
      // of the 64 bytes.
      snprintf(line, sizeof line, "%-60s\n", ("row " + std::to_string(row)).c_str());
      lines += line;
    }
    write_cards("big.ht", lines);
  }

  // Leaves about 88 KB free: a fifth of the area (801 rows of 61 cells,
  // 97 722 bytes) does not fit, a sixth (667 rows, 81 374 bytes) does.
  static void short_of_memory() {
    // The budget is set relative to what is in use at the moment of the call, so this has to run
    // just before the card is prepared. A cell takes 2 bytes: 801 * 61 * 2 = 97 722. The division
    // drops less than 1 KB, which still leaves room for the 81 374 bytes of a sixth.
    uint32_t used = heap_budget() - heap_free_bytes();
    heap_set_budget_kb((used + 88 * 1024) / 1024);
  }
};

TEST_F(SegmentTest, FormOffersSegmentsThatFit) {
  Page page = page_after("", "big.ht", "Big", false, short_of_memory);
  std::string form;
  for (const std::string &row : page.text) form += row + "\n";
  EXPECT_NE(form.find("The card Big"), std::string::npos) << form;
  EXPECT_NE(form.find("is too large to view"), std::string::npos);
  EXPECT_NE(form.find("Choose from segments below:"), std::string::npos);
  EXPECT_NE(form.find("Segment 1 - Rows    1 to  500"), std::string::npos);
  EXPECT_NE(form.find("Segment 7 - Rows 3001 to 3500"), std::string::npos);
  // Seven segments have 500 rows each. The last one also takes the 5 rows left over and so runs to
  // 4005, instead of leaving them to a ninth segment.
  EXPECT_NE(form.find("Segment 8 - Rows 3501 to 4005"), std::string::npos);
  EXPECT_EQ(form.find("Segment 9"), std::string::npos);
  EXPECT_NE(form.find("Your choice?"), std::string::npos);
}

TEST_F(SegmentTest, ChosenSegmentIsShownWithItsOwnRowNumbers) {
  Page page = page_after("2 Enter", "big.ht", "Big", false, short_of_memory);
  EXPECT_EQ(page.at(0, 1, 3), "Big");
  // Segment 2 starts at row 501. The window is 20 high from screen row 1, and its title takes one
  // row, which leaves rows 2 to 20 for 19 card rows: 501 to 519.
  EXPECT_EQ(page.at(0, 2, 8), "row 501 ");
  EXPECT_EQ(page.at(0, 20, 8), "row 519 ");
}

TEST_F(SegmentTest, KeyBlockOfASegmentedCardIsRead) {
  // The block stands behind row 4005, far outside the segment chosen below. Its key must still
  // appear on the status line, so the block has to be read although most of the rows before it are
  // not shown.
  std::string lines = tree_.read("big.ht") + "BEGIN KEY\r\nF5 Jump HT big.ht Big\r\n";
  tree_.write("big.ht", lines);
  Page page = page_after("1 Enter", "big.ht", "Big", false, short_of_memory);
  EXPECT_EQ(page.at(0, 2, 8), "row 1   ");
  EXPECT_NE(page.text[24].find("F5Jump"), std::string::npos) << page.text[24];
}

// The segments offered on the screen, in order: (number, first row, last row).
std::vector<std::array<int, 3>> offered_segments(const Page &page) {
  std::vector<std::array<int, 3>> found;
  for (const std::string &row : page.text) {
    // A form in two columns has two segments on one screen row, so the search goes on along the
    // row after a hit.
    for (size_t at = row.find("Segment "); at != std::string::npos;
         at = row.find("Segment ", at + 1)) {
      std::array<int, 3> segment{};
      // Only a match of all three numbers counts, so other text with the same word is passed over.
      // %d skips the blanks that pad the row numbers.
      if (sscanf(row.c_str() + at, "Segment %d - Rows %d to %d", &segment[0], &segment[1],
                 &segment[2]) == 3)
        found.push_back(segment);
    }
  }
  // Two columns are met row by row, which mixes low and high numbers. Sorting compares the segment
  // number first and restores the order offered.
  std::sort(found.begin(), found.end());
  return found;
}

TEST_F(SegmentTest, EveryRowLiesInAnOfferedSegmentAndTheFormStaysOnTheScreen) {
  // The smaller the memory, the more segments; beyond what one column of
  // the form can show on the screen they stand in two.  Segments follow each
  // other without a gap to the last row, and the last one can be shown.
  struct Case {
    uint32_t free_kb;
    size_t segments;
  } cases[] = {{88, 8}, {40, 18}, {36, 20}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.free_kb);
    auto short_of = [&] {
      uint32_t used = heap_budget() - heap_free_bytes();
      heap_set_budget_kb((used + c.free_kb * 1024) / 1024);
    };
    Page form = page_after("", "big.ht", "Big", false, short_of);
    std::vector<std::array<int, 3>> segments = offered_segments(form);
    ASSERT_EQ(segments.size(), c.segments) << ::testing::PrintToString(form);
    int next_row = 1;
    for (size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(segments[i][0], static_cast<int>(i) + 1);
      // Each segment must begin one row after the end of the one before it, which rules out gaps
      // and overlaps alike. After the last one next_row must be 4005 + 1.
      EXPECT_EQ(segments[i][1], next_row);
      next_row = segments[i][2] + 1;
    }
    EXPECT_EQ(next_row, 4006);
    // The question and the form's own labels on the status line are seen.
    std::string above;
    // Row 24 is the status line and is left out, so the question has to stand above it to be
    // found.
    for (int row = 0; row < 24; ++row) above += form.text[row] + "\n";
    EXPECT_NE(above.find("Your choice?"), std::string::npos) << above;
    EXPECT_EQ(form.at(0, 24, 7), "EscExec");
    std::string last;
    // Keys are named one by one, so the answer 18 has to be sent as "1 8 Enter".
    for (char digit : std::to_string(segments.size())) last += std::string(1, digit) + " ";
    last += "Enter";
    Page shown = page_after(last.c_str(), "big.ht", "Big", false, short_of);
    std::string rows;
    for (const std::string &row : shown.text) rows += row + "\n";
    // Looks for the first row of the last segment. The blank after the number keeps a longer
    // number with the same beginning from matching.
    EXPECT_NE(rows.find("row " + std::to_string(segments.back()[1]) + " "), std::string::npos)
        << rows;
  }
}

TEST_F(SegmentTest, AnswerThatNamesNoSegmentAbortsTheCard) {
  // Eight segments are offered here, so 0 and 9 lie just outside the range at either end; the
  // other two answers hold no number.
  for (const char *keys : {"0 Enter", "9 Enter", "x Enter", "Enter"}) {
    Page page = page_after(keys, "big.ht", "Big", false, short_of_memory);
    std::string screen;
    for (const std::string &row : page.text) screen += row + "\n";
    EXPECT_NE(screen.find("Aborting attempt to show Big"), std::string::npos) << keys << "\n"
                                                                              << screen;
  }
}

TEST_F(SegmentTest, NoSegmentSizeFitsGivesUp) {
  auto almost_nothing = [] {
    uint32_t used = heap_budget() - heap_free_bytes();
    // 16 KB hold about 134 rows of 122 bytes, so the 4005 rows would have to be split into some 30
    // segments. The attempt must then end with the same message as a wrong answer does.
    heap_set_budget_kb((used + 16 * 1024) / 1024);
  };
  Page page = page_after("Enter", "big.ht", "Big", false, almost_nothing);
  std::string screen;
  for (const std::string &row : page.text) screen += row + "\n";
  EXPECT_NE(screen.find("Aborting attempt to show Big"), std::string::npos) << screen;
}

}  // namespace
