// The display adapter: page memory and the video BIOS services, (column, row).
#include "machine/page.h"

constinit VideoAdapter the_video;

namespace {

// Grey on black, the attribute the BIOS clears a text page with.
constexpr uint16_t kBlankCell = 0x0720;

// Sets up a text mode of the page the host shows: 80 x 25, cleared, cursor
// home in the mode's usual shape (lines 6-7 of 8, or 11-12 of 14).
void start_mode(int mode) {
  the_video.mode = static_cast<int16_t>(mode);
  the_video.page_columns = kPageColumns;
  the_video.page_rows = kPageRows;
  the_video.regen_length = 0x1000;
  the_video.start_offset = 0;
  for (uint16_t &cell : the_video.page) cell = kBlankCell;
  the_video.cursor_type = mode == 7 ? 0x0B0C : 0x0607;
  the_video.cursor_column = 0;
  the_video.cursor_row = 0;
}

}  // namespace

void video_reset(bool monochrome) {
  the_video = VideoAdapter{};
  the_video.monochrome = monochrome;
  start_mode(monochrome ? 7 : 3);
}

int video_display_code() { return the_video.monochrome ? 7 : 8; }

bool video_set_mode(int mode) {
  bool shown = the_video.monochrome ? mode == 7 : (mode == 2 || mode == 3);
  if (!shown) return false;
  start_mode(mode);
  return true;
}

int video_get_mode(int *columns) {
  *columns = the_video.page_columns;
  return the_video.mode;
}

int video_text_rows() { return the_video.page_rows; }

void video_set_cursor_type(uint16_t type) { the_video.cursor_type = type; }

void video_set_cursor_position(int column, int row) {
  the_video.cursor_column = static_cast<int16_t>(column);
  the_video.cursor_row = static_cast<int16_t>(row);
}

void video_set_blink(bool on) { the_video.blink = on; }

void video_set_standout(uint8_t attribute, bool on) { the_video.standouts[attribute] = on; }

bool video_standout(uint8_t attribute) { return the_video.standouts[attribute]; }
