// A headless screen set up as the viewer sets it up: colour adapter, page
// cleared white on black, background window saved, bright backgrounds, cursor
// hidden.  The window layer is made as at start afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/headless_face.h"
#include "machine/heap.h"
#include "machine/page.h"
#include "window/screen.h"
#include "window/state.h"
#include "window/window.h"


class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(headless_start("", nullptr, false, &error)) << error;
    init_screen();
    clear_screen(15, 0);
    ASSERT_GT(save_screen(the_windows.screen_state.columns, the_windows.screen_state.rows), 0);
    set_blink(0);
    show_cursor(0);
  }
  void TearDown() override {
    reset_windows();
    heap_set_budget_kb(640);
    headless_stop();
  }

  static uint16_t cell(int column, int row) { return the_video.page[row * the_video.page_columns + column]; }
  static char character(int column, int row) { return static_cast<char>(cell(column, row) & 0xFF); }
  static int attribute(int column, int row) { return cell(column, row) >> 8; }
  // The characters of screen row `row` from `column` on, `n` of them.
  static std::string text(int column, int row, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += character(column + i, row);
    return s;
  }
  static std::vector<uint16_t> page() {
    return std::vector<uint16_t>(the_video.page, the_video.page + the_video.page_columns * the_video.page_rows);
  }
  // A window of w x h filled with the character in the attribute.
  static Window *filled(int w, int h, int character, int foreground, int background) {
    Window *win = nullptr;
    EXPECT_GT(create_window(&win, w, h), 0);
    ColourPair colours{0, 0};
    fill_window(win, &colours, foreground, background, character);
    win->colours = nullptr;  // the pair lives on this stack only
    return win;
  }
};
