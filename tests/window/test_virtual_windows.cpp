// Virtual windows seen through a window's interior: attaching, scrolling and
// panning limits, writing through, and plain scrolling of an interior.
#include <gtest/gtest.h>

#include <cstdio>

#include "screen_fixture.h"
#include "window/state.h"

namespace {

// Puts a small framed window over a larger virtual one and checks that the screen follows the
// viewport. SetUp fills the card before attaching it and displays the window last. Tests then
// scroll, pan or write to the card and compare shown, which reads the screen, with expected, which
// computes the letter from card coordinates. Because neighbouring cells hold different letters, a
// viewport one row or column off is noticed.
class VirtualWindows : public ScreenTest {
 protected:
  // A framed 22 x 12 window (interior 20 x 10) over a 100 x 30 virtual
  // window whose cell (c, r) holds the letter 'A' + (c + r) % 26.
  void SetUp() override {
    ScreenTest::SetUp();
    window = filled(22, 12, ' ', 7, 0);
    FrameStyle style{15, 1, 'S', 'S'};
    frame = style;
    // The four -1 arguments take characters and colours from frame. Framing comes before
    // attaching, so that the viewport fills the 20 x 10 interior and not the border.
    frame_window(window, &frame, -1, -1, -1, -1);
    ASSERT_GT(create_virtual(&card, 100, 30), 0);
    for (int r = 0; r < 30; ++r)
      for (int c = 0; c < 100; ++c) put_virtual_char(card, c, r, 0, 7, 'A' + (c + r) % 26);
    attach_virtual(window, card, 0, 0);
    display_window(window, 10, 5, 1);
  }
  // The virtual cell shown at interior (c, r) of the window on the screen.
  char shown(int c, int r) { return character(11 + c, 6 + r); }
  // Takes card coordinates where shown takes interior ones: with the card scrolled to row 10,
  // shown(0, 0) must equal expected(0, 10), a 'K'.
  char expected(int c, int r) { return static_cast<char>('A' + (c + r) % 26); }

  FrameStyle frame;
  Window *window = nullptr;
  VirtualWindow *card = nullptr;
};

TEST_F(VirtualWindows, ScrollingStopsAtTheLastPageAndAtTheFirstRow) {
  struct Step {
    int lines, start;
  } steps[] = {{1, 1}, {9, 10}, {15, 20}, {1, 20}, {100, 20}, {-3, 17}, {-17, 0}, {-1, 0}, {40000, 20}, {-40000, 0}};
  // The steps build on one another. The last start row is 30 - 10 = 20, so 15 lines from row 10
  // stop at 20 and not 25. The steps of 40000 do not fit a signed 16-bit number and must still
  // stop at the limits.
  for (const Step &s : steps) {
    SCOPED_TRACE(s.lines);
    EXPECT_EQ(scroll_window(window, s.lines, 7, 0), s.start);
    EXPECT_EQ(card->start_row, s.start);
    EXPECT_EQ(shown(0, 0), expected(0, s.start));
    EXPECT_EQ(shown(19, 9), expected(19, s.start + 9));
  }
}

TEST_F(VirtualWindows, PanningStopsAtTheLastColumnsAndAtTheFirst) {
  struct Step {
    int columns, start;
  } steps[] = {{8, 8}, {8, 16}, {70, 80}, {8, 80}, {-8, 72}, {-100, 0}, {500, 80}};
  // The last start column is 100 - 20 = 80, so 70 columns from 16 stop there and not at 86.
  for (const Step &s : steps) {
    SCOPED_TRACE(s.columns);
    EXPECT_EQ(pan_window(window, s.columns), s.start);
    EXPECT_EQ(shown(0, 0), expected(s.start, 0));
    EXPECT_EQ(shown(19, 3), expected(s.start + 19, 3));
  }
  Window *plain = filled(5, 5, ' ', 7, 0);
  // Without a virtual window there is nothing to pan, which is reported as -1 and not as a start
  // column.
  EXPECT_EQ(pan_window(plain, 8), -1);
}

TEST_F(VirtualWindows, MovingTheViewportKeepsAHiddenCursorHiddenAndAShownOneShown) {
  scroll_window(window, 1, 7, 0);
  EXPECT_EQ(the_windows.screen_state.cursor_shape, 0);
  show_cursor(1);
  uint16_t shape = the_windows.screen_state.cursor_shape;
  pan_window(window, 8);
  EXPECT_EQ(the_windows.screen_state.cursor_shape, shape);
  // Without this check the comparison above would also hold if the cursor had stayed hidden, with
  // shape 0 both times.
  EXPECT_NE(shape, 0);
}

TEST_F(VirtualWindows, TextPastTheRightEdgeIsCutThereAndWrittenThroughToTheScreen) {
  // Columns 95 to 99 take "01234". The -1 reports the cut, although the part that fits is written.
  EXPECT_EQ(put_virtual_text(card, 95, 2, 14, 1, "0123456789"), -1);
  EXPECT_EQ(card->cells[2 * 100 + 99] & 0xFF, '4');
  EXPECT_EQ(card->cells[3 * 100 + 0] & 0xFF, expected(0, 3));  // nothing ran into the next row
  EXPECT_EQ(put_virtual_text(card, 3, 4, 14, 1, "seen"), 0);
  // Card cell (3, 4) is interior cell (3, 4) while the viewport is at the origin, hence screen
  // column 11 + 3 and row 6 + 4.
  EXPECT_EQ(text(14, 10, 4), "seen");
  EXPECT_EQ(attribute(14, 10), 14 + 16);
  EXPECT_EQ(put_virtual_char(card, -1, 0, 7, 0, 'x'), -1);
  EXPECT_EQ(put_virtual_char(card, 0, 30, 7, 0, 'x'), -1);
}

TEST_F(VirtualWindows, WritingThroughReachesOnlyTheUncoveredCells) {
  Window *cover = filled(5, 3, '#', 7, 0);
  display_window(cover, 11, 6, 1);
  put_virtual_text(card, 0, 0, 7, 0, "hidden and seen");
  // The cover hides the first five interior cells, so only the text from its sixth character, the
  // 'n', reaches the screen. The hidden part appears once the cover is gone.
  EXPECT_EQ(text(11, 6, 8), "#####n a");
  remove_window(cover);
  EXPECT_EQ(text(11, 6, 8), "hidden a");
}

TEST_F(VirtualWindows, AttachingNearTheEdgeLeavesTheRestOfTheInteriorAsItWas) {
  attach_virtual(window, card, 90, 25);  // 10 columns and 5 rows remain
  EXPECT_EQ(shown(9, 4), expected(99, 29));
  EXPECT_EQ(shown(10, 0), expected(10, 0));  // from the earlier attachment
  EXPECT_EQ(shown(0, 5), expected(0, 5));
}

TEST_F(VirtualWindows, DestroyingEitherSideUnlinksTheOther) {
  EXPECT_EQ(window->virtual_window, card);
  EXPECT_EQ(card->window, window);
  remove_window(window);
  EXPECT_EQ(destroy_virtual(&card), 0);
  EXPECT_EQ(card, nullptr);
  EXPECT_EQ(window->virtual_window, nullptr);
  // With the link gone, scroll_window treats the window as a plain one and returns 0, not a start
  // row.
  EXPECT_EQ(scroll_window(window, 1, 7, 0), 0);
  VirtualWindow *other = nullptr;
  ASSERT_GT(create_virtual(&other, 30, 30), 0);
  attach_virtual(window, other, 0, 0);
  destroy_window(&window);
  EXPECT_EQ(other->window, nullptr);
}

TEST_F(VirtualWindows, ACardOfMoreThan64KBOfCellsIsOneBuffer) {
  VirtualWindow *big = nullptr;
  ASSERT_GT(create_virtual(&big, 80, 500), 0);  // 80 000 bytes of cells
  EXPECT_EQ(put_virtual_text(big, 0, 499, 7, 0, "last row"), 0);
  // Cell 39 920 lies 79 840 bytes into the buffer, an offset that 16 bits cannot hold.
  EXPECT_EQ(big->cells[499u * 80u] & 0xFF, 'l');
  attach_virtual(window, big, 0, 495);
  EXPECT_EQ(shown(0, 4), 'l');
  // From row 495 the viewport moves back, though the request is downwards: the last full page
  // starts at 500 - 10 = 490.
  EXPECT_EQ(scroll_window(window, 100, 7, 0), 490);
}

// Scrolls a window with neither frame nor virtual window, where the interior is the whole window
// and the rows themselves move. The digits show in column zero which row ended up where.
class PlainScrolling : public ScreenTest {
 protected:
  // A 6 x 4 window whose row r holds the digit r in every cell.
  void SetUp() override {
    ScreenTest::SetUp();
    window = filled(6, 4, ' ', 7, 0);
    for (int r = 0; r < 4; ++r) put_window_text(window, 0, r, 7, 0, std::string(6, '0' + r).c_str());
    display_window(window, 0, 0, 1);
  }
  std::string column_zero() {
    std::string s;
    for (int r = 0; r < 4; ++r) s += character(0, r);
    return s;
  }
  Window *window = nullptr;
};

TEST_F(PlainScrolling, LinesMoveUpOrDownAndMoreThanTheInteriorClearsIt) {
  struct Step {
    int lines;
    const char *after;
  } steps[] = {{1, "123 "}, {-2, "  12"}, {5, "    "}};
  // The steps build on one another: "0123" becomes "123 ", then two rows down "  12", and 5
  // exceeds the four rows, which leaves blanks only.
  for (const Step &s : steps) {
    EXPECT_EQ(scroll_window(window, s.lines, 0, 4), 0);
    EXPECT_EQ(column_zero(), s.after) << s.lines;
  }
  EXPECT_EQ(attribute(3, 3), 16 * 4);
  for (int r = 0; r < 4; ++r) put_window_text(window, 0, r, 7, 0, "xxxxxx");
  // The rows are refilled first, as the window was already blank and a downward scroll that did
  // nothing would pass unnoticed.
  scroll_window(window, -9, 7, 0);
  EXPECT_EQ(column_zero(), "    ");
}

}  // namespace
