// The window layer against the page memory: z-order, repaint on removal,
// covering, centring, frames, and the table and memory limits.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "window/state.h"

namespace {

using WindowLayer = ScreenTest;

// Level 1 is the front, so displaying the second window there pushes the first to level 2, and
// removing it moves the first back. The windows overlap in columns 15 to 24 and rows 8 to 10.
// Comparing the whole page afterwards also catches stray cells outside the overlap.
TEST_F(WindowLayer, SecondWindowAtLevelOneGoesInFrontAndItsRemovalShowsTheFirstExactly) {
  Window *first = filled(20, 6, 'a', 14, 1);
  ASSERT_EQ(display_window(first, 5, 5, 1), 0);
  std::vector<uint16_t> with_first = page();
  Window *second = filled(20, 6, 'b', 15, 4);
  ASSERT_EQ(display_window(second, 15, 8, 1), 0);
  EXPECT_EQ(first->level, 2);
  EXPECT_EQ(second->level, 1);
  EXPECT_EQ(character(16, 9), 'b');           // overlap: the second wins
  EXPECT_EQ(attribute(16, 9), 15 + 16 * 4);
  EXPECT_EQ(character(6, 6), 'a');            // first, uncovered
  // The map is indexed by row, then column, and holds the handle of the window seen in that cell.
  EXPECT_EQ(the_windows.owner_map[9][16], second->handle);
  ASSERT_EQ(remove_window(second), 0);
  EXPECT_EQ(page(), with_first);
  EXPECT_EQ(first->level, 1);
  EXPECT_EQ(the_windows.owner_map[9][16], first->handle);
}

TEST_F(WindowLayer, RemovingTheOnlyWindowRestoresTheSavedScreenCellForCell) {
  // The screen saved at start-up, with some text on it.
  destroy_window(&the_windows.background_window);
  // Attributes repeat after 7 cells and letters after 26, so the pair repeats only after 182. A
  // row restored 80 cells away from its place would therefore differ.
  for (int i = 0; i < the_video.page_columns * the_video.page_rows; ++i)
    the_video.page[i] = static_cast<uint16_t>((i % 7 + 1) << 8 | ('A' + i % 26));
  std::vector<uint16_t> saved = page();
  ASSERT_GT(save_screen(the_video.page_columns, the_video.page_rows), 0);
  Window *w = filled(30, 10, ' ', 0, 7);
  ASSERT_EQ(display_window(w, 10, 3, 1), 0);
  // Proves that the window did change the page; otherwise the comparison after its removal would
  // show nothing.
  EXPECT_NE(page(), saved);
  ASSERT_EQ(remove_window(w), 0);
  EXPECT_EQ(page(), saved);
}

TEST_F(WindowLayer, WritingIntoAPartlyCoveredWindowChangesOnlyItsUncoveredCells) {
  Window *under = filled(30, 5, '.', 7, 0);
  ASSERT_EQ(display_window(under, 0, 0, 1), 0);
  Window *cover = filled(10, 5, '#', 15, 2);
  ASSERT_EQ(display_window(cover, 10, 0, 1), 0);
  EXPECT_EQ(put_window_text(under, 5, 2, 14, 1, "ABCDEFGHIJKLMNOPQRST"), 0);
  // The text spans columns 5 to 24 and the cover 10 to 19, so five letters show on either side of
  // it.
  EXPECT_EQ(text(5, 2, 25), "ABCDE##########PQRST.....");
  ASSERT_EQ(remove_window(cover), 0);
  // The covered letters were kept in the window's own cells, from which the removal of the cover
  // repaints them.
  EXPECT_EQ(text(5, 2, 25), "ABCDEFGHIJKLMNOPQRST.....");
  EXPECT_EQ(attribute(12, 2), 14 + 16);
}

TEST_F(WindowLayer, MinusOneCentresTextInTheWindowAndTheWindowOnTheScreen) {
  Window *w = filled(20, 7, ' ', 0, 7);
  EXPECT_EQ(put_window_text(w, -1, -1, 0, 7, "Sure"), 0);  // (20 - 4) / 2, (7 - 1) / 2
  // Centred on the 80 x 25 screen: (80 - 20) / 2 = 30 and (25 - 7) / 2 = 9.
  ASSERT_EQ(display_window(w, -1, -1, 1), 0);
  EXPECT_EQ(w->left, 30);
  EXPECT_EQ(w->top, 9);
  EXPECT_EQ(w->right, 49);
  EXPECT_EQ(w->bottom, 15);
  // The offset counts bytes, two for a cell: 750 cells give 1500.
  EXPECT_EQ(w->page_offset, 2 * (9 * 80 + 30));
  EXPECT_EQ(text(38, 12, 4), "Sure");
  EXPECT_EQ(put_window_char(w, -1, -1, 0, 7, '*'), 0);  // (19 / 2, 6 / 2)
  EXPECT_EQ(character(39, 12), '*');
}

// The two windows are displayed side by side, so that text running past the right edge of the left
// one would show among the dots of its neighbour.
TEST_F(WindowLayer, TextAndCharactersOutsideTheWindowAreCutNotWrittenPastIt) {
  Window *left = filled(10, 2, '.', 7, 0);
  Window *right = filled(10, 2, '.', 7, 0);
  // Four of the six letters fit from column 6. They are written, and -1 reports the cut.
  EXPECT_EQ(put_window_text(left, 6, 0, 7, 0, "abcdef"), -1);
  EXPECT_EQ(put_window_char(left, 10, 0, 7, 0, 'x'), -1);
  // Centring 21 characters in 10 columns would give a negative start; the text begins at column 0
  // instead and is cut on the right.
  EXPECT_EQ(put_window_text(left, -1, 1, 7, 0, "a text wider than ten"), -1);
  ASSERT_EQ(display_window(left, 0, 0, 1), 0);
  ASSERT_EQ(display_window(right, 10, 0, 1), 0);
  EXPECT_EQ(text(0, 0, 20), "......abcd..........");
  EXPECT_EQ(text(0, 1, 10), "a text wid");
}

TEST_F(WindowLayer, DisplayingADisplayedWindowOrRemovingAnUndisplayedOneChangesNothing) {
  Window *w = filled(5, 5, 'x', 7, 0);
  EXPECT_EQ(remove_window(w), -1);
  ASSERT_EQ(display_window(w, 1, 1, 1), 0);
  std::vector<uint16_t> shown = page();
  EXPECT_EQ(display_window(w, 20, 10, 1), -1);
  // The refused call must leave the position alone too, since later repaints depend on it matching
  // the cells on the page.
  EXPECT_EQ(w->left, 1);
  EXPECT_EQ(page(), shown);
  // Level 0 is refused, as the front is level 1.
  EXPECT_EQ(display_window(filled(2, 2, 'y', 7, 0), 0, 0, 0), -1);
}

TEST_F(WindowLayer, ThreeWindowsComeOffInAnyOrderLeavingTheOthersIntact) {
  Window *a = filled(20, 10, 'a', 7, 0);
  Window *b = filled(20, 10, 'b', 7, 0);
  Window *c = filled(20, 10, 'c', 7, 0);
  display_window(a, 0, 0, 1);
  display_window(b, 5, 3, 1);
  display_window(c, 10, 6, 1);
  // Row 7 crosses all three windows: a shows in columns 0 to 4, b in 5 to 9, and c, in front, in
  // 10 to 29.
  EXPECT_EQ(text(0, 7, 30), "aaaaabbbbbcccccccccccccccccccc");
  ASSERT_EQ(remove_window(b), 0);  // the middle one
  // Taking out level 2 closes the gap, so a moves up from level 3 while c stays in front.
  EXPECT_EQ(a->level, 2);
  EXPECT_EQ(c->level, 1);
  EXPECT_EQ(text(0, 7, 30), "aaaaaaaaaaccccccccccccccccccc" "c");
  // Columns 20 to 24 of row 4 belonged to b alone and must show the background again.
  EXPECT_EQ(text(0, 4, 25), "aaaaaaaaaaaaaaaaaaaa     ");
  ASSERT_EQ(remove_window(c), 0);
  EXPECT_EQ(text(0, 12, 30), "                              ");
  EXPECT_EQ(text(0, 9, 21), "aaaaaaaaaaaaaaaaaaaa ");
  ASSERT_EQ(remove_window(a), 0);
  EXPECT_EQ(the_windows.top_level, 0);
  EXPECT_EQ(text(0, 0, 80), std::string(80, ' '));
  // Shown again, in the opposite order.
  display_window(c, 10, 6, 1);
  display_window(a, 0, 0, 1);
  // Now a is in front, so it wins column 12, which both cover, while column 25 lies outside it and
  // still shows c.
  EXPECT_EQ(character(12, 7), 'a');
  EXPECT_EQ(character(25, 7), 'c');
}

TEST_F(WindowLayer, DisplayingBehindTheFrontMakesRoomAndTheBackgroundStaysBehindAll) {
  Window *a = filled(10, 3, 'a', 7, 0);
  Window *b = filled(10, 3, 'b', 7, 0);
  Window *c = filled(10, 3, 'c', 7, 0);
  Window *d = filled(10, 3, 'd', 7, 0);
  display_window(a, 0, 0, 1);
  display_window(b, 3, 0, 1);
  // Inserting at level 2 pushes a from 2 to 3 and leaves b in front.
  display_window(c, 6, 0, 2);  // between b and a
  EXPECT_EQ(b->level, 1);
  EXPECT_EQ(c->level, 2);
  EXPECT_EQ(a->level, 3);
  EXPECT_EQ(the_windows.top_level, 3);
  // The slots behind the top level hold the background, up to the last one, 255.
  EXPECT_EQ(the_windows.level_table[4], the_windows.background_window);
  EXPECT_EQ(the_windows.level_table[255], the_windows.background_window);
  EXPECT_EQ(text(0, 1, 18), "aaabbbbbbbbbbccc  ");
  display_window(d, 15, 0, 6);  // beyond the top: a gap, the background behind it
  EXPECT_EQ(the_windows.top_level, 6);
  // Level 6 leaves slots 4 and 5 empty, so code walking the table must expect null between
  // displayed windows.
  EXPECT_EQ(the_windows.level_table[4], nullptr);
  EXPECT_EQ(the_windows.level_table[7], the_windows.background_window);
  // Column 15 is shared by c and d and shows c, because d lies behind it at level 6.
  EXPECT_EQ(text(0, 1, 25), "aaabbbbbbbbbbcccddddddddd");
  ASSERT_EQ(remove_window(b), 0);
  EXPECT_EQ(c->level, 1);
  EXPECT_EQ(a->level, 2);
  EXPECT_EQ(text(0, 1, 18), "aaaaaaccccccccccdd");
  // The background's own level is refused, as a window there would take its place.
  EXPECT_EQ(display_window(filled(80, 25, 'x', 7, 0), 0, 0, kBackgroundLevel), -1);
}

TEST_F(WindowLayer, DestroyingADisplayedWindowRepaintsWhatItCovered) {
  Window *w = filled(10, 3, 'z', 7, 0);
  display_window(w, 2, 2, 1);
  EXPECT_EQ(destroy_window(&w), 0);
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(text(2, 3, 10), std::string(10, ' '));
  EXPECT_EQ(attribute(5, 3), 0x0F);
  // The first call set the pointer to null, so destroying through it again is refused and not
  // repeated.
  EXPECT_EQ(destroy_window(&w), -1);
}

TEST_F(WindowLayer, DestroyingEveryWindowLeavesNoLevelAndNoHandleBehind) {
  // In front, behind the front, beyond the top level, and the background.
  Window *a = filled(10, 3, 'a', 7, 0);
  Window *b = filled(10, 3, 'b', 7, 0);
  Window *c = filled(10, 3, 'c', 7, 0);
  display_window(a, 0, 0, 1);
  display_window(b, 3, 0, 2);
  display_window(c, 6, 0, 5);
  VirtualWindow *v = nullptr;
  ASSERT_GT(create_virtual(&v, 20, 20), 0);
  attach_virtual(a, v, 0, 0);
  // The order takes the middle window, then the front one with a virtual window still attached,
  // then the one beyond a gap, and the background last, since it lies behind the others.
  destroy_window(&b);
  destroy_window(&a);
  destroy_virtual(&v);
  destroy_window(&c);
  destroy_window(&the_windows.background_window);
  // The whole table is checked because the background fills many slots, not just one, and a slot
  // left over would point to a destroyed window.
  for (Window *w : the_windows.level_table) EXPECT_EQ(w, nullptr);
  for (Window *w : the_windows.window_table) EXPECT_EQ(w, nullptr);
  for (VirtualWindow *w : the_windows.virtual_table) EXPECT_EQ(w, nullptr);
}

TEST_F(WindowLayer, FillTakesMinusOneColoursFromTheRememberedPairAndStoresWhatItUsed) {
  Window *w = nullptr;
  ASSERT_GT(create_window(&w, 4, 2), 0);
  // A new window has no remembered colours and no pair is passed, so the -1 foreground cannot be
  // resolved.
  EXPECT_EQ(fill_window(w, nullptr, -1, 2, -1), -1);  // no pair to take from
  ColourPair pair{3, 4};
  // The foreground comes from the argument and the background from the pair. The colours used are
  // written back, so pair becomes 14 on 4.
  EXPECT_EQ(fill_window(w, &pair, 14, -1, 'q'), 0);
  EXPECT_EQ(pair.foreground, 14);
  EXPECT_EQ(pair.background, 4);
  EXPECT_EQ(w->cells[0], (14 + 16 * 4) << 8 | 'q');
  // This succeeds where the first call failed, because the window now remembers 14 on 4 itself. A
  // character of -1 means a space.
  EXPECT_EQ(fill_window(w, nullptr, -1, -1, -1), 0);
  EXPECT_EQ(w->cells[7], (14 + 16 * 4) << 8 | ' ');
}

// The character codes are unsigned bytes because the line-drawing ones lie above 127, where a
// plain char may be negative.
struct FrameCase {
  int horizontal, vertical;
  uint8_t top_left, line, top_right, side, bottom_right, bottom_left;
};

TEST_F(WindowLayer, FrameStylesGiveTheirCodePageCharacters) {
  // S and D stand for single and double lines in either case, and mixed pairs have corners of
  // their own: 214 joins a single horizontal to a double vertical line. Other characters are used
  // as they are, with the horizontal one at the corners.
  const FrameCase cases[] = {
      {'S', 'S', 218, 196, 191, 179, 217, 192}, {'s', 'D', 214, 196, 183, 186, 189, 211},
      {'d', 'D', 201, 205, 187, 186, 188, 200}, {'D', 's', 213, 205, 184, 179, 190, 212},
      {'*', '|', '*', '*', '*', '|', '*', '*'},
  };
  for (const FrameCase &k : cases) {
    Window *w = filled(5, 4, 'i', 7, 0);
    // A style full of -1 offers nothing to fall back on, so the frame must come from the
    // arguments, which are then stored in it.
    FrameStyle style{-1, -1, -1, -1};
    ASSERT_EQ(frame_window(w, &style, k.horizontal, k.vertical, 15, 1), 0);
    auto at = [&](int c, int r) { return static_cast<uint8_t>(w->cells[r * 5 + c] & 0xFF); };
    SCOPED_TRACE(static_cast<char>(k.horizontal));
    EXPECT_EQ(at(0, 0), k.top_left);
    EXPECT_EQ(at(2, 0), k.line);
    EXPECT_EQ(at(4, 0), k.top_right);
    EXPECT_EQ(at(0, 2), k.side);
    EXPECT_EQ(at(4, 1), k.side);
    EXPECT_EQ(at(4, 3), k.bottom_right);
    EXPECT_EQ(at(0, 3), k.bottom_left);
    EXPECT_EQ(at(2, 3), k.line);
    EXPECT_EQ(at(2, 1), 'i');  // the interior is not touched
    EXPECT_EQ(w->cells[0] >> 8, 15 + 16);
    EXPECT_EQ(style.horizontal, k.horizontal);
    // One row of 5 cells plus one column: the interior begins at cell (1, 1).
    EXPECT_EQ(w->interior, w->cells + 6);
    EXPECT_EQ(w->interior_width, 3);
    EXPECT_EQ(w->interior_height, 2);
    destroy_window(&w);
  }
}

TEST_F(WindowLayer, FrameTakesMinusOneFromTheStyleAndMovesTheCursorInside) {
  Window *w = filled(10, 5, ' ', 7, 0);
  FrameStyle style{14, 1, 'd', 'd'};
  ASSERT_EQ(frame_window(w, &style, -1, -1, -1, -1), 0);
  EXPECT_EQ(w->cells[0], (14 + 16) << 8 | 201);
  display_window(w, 20, 10, 1);
  EXPECT_EQ(character(20, 10), static_cast<char>(201));
  set_window_cursor(w, 3, 1);
  // The position counts from the interior: 20 + 1 + 3 = 24, and the row 10 + 1 + 1 = 12.
  EXPECT_EQ(the_video.cursor_column, 24);
  EXPECT_EQ(the_video.cursor_row, 12);
  // A single column has no room for both sides of a frame.
  EXPECT_EQ(frame_window(filled(1, 3, ' ', 7, 0), &style, 'S', 'S', 7, 0), -1);
}

TEST_F(WindowLayer, The255thWindowIsRefusedWithMinusThreeAndTakesNoMemory) {
  // The background window is one of the 254.
  std::vector<Window *> made;
  // Counting from 1 leaves room for the background, so 253 windows are made here.
  for (int i = 1; i < 254; ++i) {
    Window *w = nullptr;
    ASSERT_GT(create_window(&w, 2, 2), 0) << i;
    made.push_back(w);
  }
  uint32_t free_before = heap_free_bytes();
  Window *one_more = nullptr;
  EXPECT_EQ(create_window(&one_more, 2, 2), -3);
  EXPECT_EQ(one_more, nullptr);
  EXPECT_EQ(heap_free_bytes(), free_before);
  // The handle is read first, because destroy_window sets the pointer to null.
  int freed = made[100]->handle;
  destroy_window(&made[100]);
  EXPECT_EQ(create_window(&one_more, 2, 2), freed);  // handles are reused
}

TEST_F(WindowLayer, ShortMemoryGivesMinusOneOrMinusTwoAndLeavesTheBudgetAsItWas) {
  uint32_t used = heap_budget() - heap_free_bytes();
  // Rounding down and adding 2 KB leaves 1025 to 2048 bytes free, too little for the 80 * 20 * 2
  // bytes of cells.
  heap_set_budget_kb(used / 1024 + 2);
  uint32_t free_before = heap_free_bytes();
  Window *w = nullptr;
  EXPECT_EQ(create_window(&w, 80, 20), -2);  // 3200 bytes of cells do not fit
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(heap_free_bytes(), free_before);
  EXPECT_EQ(create_window(&w, 200, 200), -2);  // over 64 KB of cells
  heap_set_budget_kb(used / 1024);
  while (heap_free_bytes() >= sizeof(Window) + 16) ASSERT_NE(heap_take(8), nullptr);
  // Here the Window record itself finds no room, which gives -1; -2 means that the record fitted
  // but its cells did not.
  EXPECT_EQ(create_window(&w, 2, 2), -1);
  VirtualWindow *v = nullptr;
  EXPECT_EQ(create_virtual(&v, 10, 10), -1);
}

TEST_F(WindowLayer, AWindowPartlyOffTheScreenShowsWhatFits) {
  Window *w = filled(20, 5, 'o', 7, 0);
  // Columns 70 to 79 and rows 22 to 24 are on the screen; the other 10 columns and 2 rows are cut.
  ASSERT_EQ(display_window(w, 70, 22, 1), 0);
  EXPECT_EQ(text(70, 24, 10), "oooooooooo");
  EXPECT_EQ(character(0, 0), ' ');  // nothing wrapped round
  ASSERT_EQ(remove_window(w), 0);
  EXPECT_EQ(text(70, 24, 10), std::string(10, ' '));
}

TEST_F(WindowLayer, SaveScreenAgainReplacesTheBackgroundBehindTheWindowsShown) {
  Window *w = filled(10, 2, 'w', 7, 0);
  display_window(w, 0, 0, 1);
  // Written straight to the page, outside the window, so it can reach the background's cells only
  // through save_screen.
  the_video.page[79] = 0x1F00 | 'X';
  ASSERT_GT(save_screen(80, 25), 0);
  EXPECT_EQ(the_windows.background_window->cells[79], 0x1F00 | 'X');
  EXPECT_EQ(the_windows.owner_map[0][0], w->handle);  // the window stays in front
  remove_window(w);
  EXPECT_EQ(text(0, 0, 10), "wwwwwwwwww");  // as saved, the window's cells included
  EXPECT_EQ(character(79, 0), 'X');
}

}  // namespace
