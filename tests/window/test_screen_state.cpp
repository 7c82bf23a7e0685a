// The adapter and screen state read from the machine's video BIOS, blinking,
// the hardware cursor and the file-handle commit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "machine/headless_face.h"
#include "machine/page.h"
#include "window/screen.h"
#include "window/state.h"

namespace {

// Runs the window layer on a headless machine and compares its own record, screen_state, with
// the_video, the adapter as the machine sees it. A test calls start first, because init_screen
// reads the state from a machine that must already be running. TearDown goes the other way round:
// the windows are reset while the machine still exists, then it stops.
class ScreenState_ : public ::testing::Test {
 protected:
  void start(bool monochrome) {
    std::string error;
    ASSERT_TRUE(headless_start("", nullptr, monochrome, &error));
    init_screen();
  }
  void TearDown() override {
    reset_windows();
    headless_stop();
  }
  static ScreenState &screen() { return the_windows.screen_state; }
};

TEST_F(ScreenState_, ColourTextModeReadsAsAVgaOf80By25AtB800) {
  start(false);
  EXPECT_TRUE(screen().ps2_active);
  EXPECT_FALSE(screen().cga_active || screen().ega_active || screen().mda_active ||
               screen().hercules_active);
  EXPECT_TRUE(screen().ega_class_bios);
  EXPECT_EQ(screen().mode, 3);
  EXPECT_EQ(screen().columns, 80);
  // A text row takes 160 bytes, 80 cells of two bytes. The division drops a remainder, so a length
  // of 4096 gives 25 just as 4000 does.
  EXPECT_EQ(screen().rows, the_video.regen_length / 160);
  EXPECT_EQ(screen().rows, 25);
  EXPECT_EQ(screen().video_segment, 0xB800);
  EXPECT_FALSE(screen().mono);
  EXPECT_EQ(screen().displayed_page, the_video.page);
}

TEST_F(ScreenState_, MonochromeDisplayIsMode7AtB000) {
  start(true);
  EXPECT_EQ(screen().mode, 7);
  EXPECT_EQ(screen().video_segment, 0xB000);
  EXPECT_TRUE(screen().mono);
  EXPECT_EQ(screen().rows, 25);
}

TEST_F(ScreenState_, ClearScreenWritesSpacesInTheAttributeIntoEveryCell) {
  start(false);
  clear_screen(15, 0);
  // The attribute 15 + 16 * 0 is the high byte of the cell, the space 0x20 the low one.
  for (int i = 0; i < 80 * 25; ++i) ASSERT_EQ(the_video.page[i], 0x0F20) << i;
}

TEST_F(ScreenState_, HidingTwiceIsRefusedAndShowingRestoresTheShapeOfTheFirstHide) {
  start(false);
  set_cursor_shape(3, 9);
  EXPECT_EQ(show_cursor(0), 0);
  EXPECT_EQ(the_video.cursor_type & 0x2000, 0x2000);  // hidden on the adapter
  set_cursor_shape(0, 0);
  EXPECT_EQ(show_cursor(0), -1);
  EXPECT_EQ(show_cursor(1), 0);
  EXPECT_EQ(the_video.cursor_type, 0x0309);
  EXPECT_EQ(screen().cursor_shape, 0x0309);
}

TEST_F(ScreenState_, ShowingACursorNeverHiddenSetsTheStartUpLines) {
  start(false);
  screen().remembered_shape = 0;
  set_cursor_shape(1, 2);
  EXPECT_EQ(show_cursor(1), 0);
  EXPECT_EQ(the_video.cursor_type, 0x0607);
}

TEST_F(ScreenState_, BlinkOffGivesBrightBackgroundsAndModesAbove19AreRefused) {
  start(false);
  EXPECT_TRUE(the_video.blink);
  set_blink(0);
  EXPECT_FALSE(the_video.blink);
  EXPECT_FALSE(screen().blink);
  EXPECT_EQ(set_video_mode(20), -1);
  EXPECT_EQ(screen().mode, 3);
  EXPECT_EQ(set_video_mode(-1), 3);
  EXPECT_EQ(set_video_mode(2), 2);
  EXPECT_EQ(screen().video_segment, 0xB800);
}

TEST_F(ScreenState_, RetraceRowWriteRefusesAnEmptyRow) {
  start(false);
  uint16_t cells[2] = {0x1F41, 0x1F42};
  EXPECT_EQ(retrace_write_row(the_video.page, cells, 0), -1);
  EXPECT_EQ(retrace_write_row(the_video.page, cells, 2), 0);
  EXPECT_EQ(the_video.page[1], 0x1F42);
}

TEST(CommitHandle, OpenFilesAndDevicesCommitAndAClosedHandleIsInvalid) {
  char name[] = "/tmp/qx_commitXXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "x", 1), 1);
  EXPECT_EQ(commit_handle(fd), 0);
  close(fd);
  unlink(name);
  // Checked before pipe() below, which may hand out the same descriptor number again.
  EXPECT_EQ(commit_handle(fd), 6);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // A pipe has no disk copy to bring up to date, yet committing it counts as success.
  EXPECT_EQ(commit_handle(pipe_fds[1]), 0);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  EXPECT_EQ(commit_handle(-1), 6);
}

}  // namespace
