// The viewer's mouse handler, installed on the headless face's driver: a
// left press stores its cell, discards waiting keys and leaves the key that
// stands for the click; an event met while one is handled is dropped.
#include <gtest/gtest.h>

#include <string>

#include "hypertext/keys.h"
#include "machine/headless_face.h"
#include "machine/keyboard_buffer.h"
#include "machine/mouse.h"
#include "support/state.h"
#include "viewer/mouse_events.h"
#include "viewer/state.h"
#include "window/keyboard.h"
#include "window/mouse.h"
#include "window/state.h"

namespace {

class MouseEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(headless_start("", nullptr, false, &error)) << error;
    the_windows.mouse_state = 0;
    install_the_mouse();
  }
  void TearDown() override {
    install_mouse_handler(nullptr, 0, nullptr, 0, 1);
    reset_viewer();
    headless_stop();
  }
};

TEST_F(MouseEvents, PressStoresTheCellAndLeavesOnlyTheClickKey) {
  uint32_t events = the_viewer.mouse_event_count;
  keyboard_type('a', 0x1E, 0);
  mouse_press(10, 5);
  EXPECT_EQ(the_support.mouse_click_row, 5);
  EXPECT_EQ(the_support.mouse_click_column, 10);
  EXPECT_EQ(the_viewer.mouse_event_count, events + 1);
  EXPECT_EQ(the_viewer.mouse_busy, 0);
  // Nothing on the card's lines matches, so the click key Ctrl-Z stands for it.
  uint8_t character = 0, scan = 0;
  ASSERT_EQ(key_waiting(&character, &scan), 1);
  EXPECT_EQ(character, 0x1A);
  EXPECT_EQ(scan, 0x2C);
  uint16_t read_scan = 0;
  read_key(&read_scan);
  EXPECT_EQ(key_waiting(&character, &scan), 0) << "the key typed before the click was kept";
}

TEST_F(MouseEvents, EventWhileBusyIsDroppedAndClearsTheFlag) {
  mouse_press(10, 5);
  uint32_t events = the_viewer.mouse_event_count;
  the_viewer.mouse_busy = 1;
  mouse_press(30, 12);
  EXPECT_EQ(the_viewer.mouse_busy, 0);
  EXPECT_EQ(the_viewer.mouse_event_count, events);
  EXPECT_EQ(the_support.mouse_click_row, 5);
  EXPECT_EQ(the_support.mouse_click_column, 10);
  mouse_press(30, 12);
  EXPECT_EQ(the_support.mouse_click_row, 12);
  EXPECT_EQ(the_support.mouse_click_column, 30);
}

TEST_F(MouseEvents, MouseCursorPlacedTopRightAndShown) {
  EXPECT_EQ(the_mouse.x, 640);
  EXPECT_EQ(the_mouse.y, 0);
  EXPECT_EQ(the_mouse.cursor_level, 0);
}

}  // namespace
