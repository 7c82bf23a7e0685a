// The display adapter: page memory and the video BIOS services, (column, row).
#include "machine/page.h"

#include <bitset>

uint16_t page_memory[kPageMaxColumns * kPageMaxRows];
int16_t video_mode = 3;
int16_t page_columns = kPageColumns;
int16_t page_rows = kPageRows;
uint16_t page_regen_length = 0x1000;
uint16_t page_start_offset = 0;
bool video_blink = true;
uint16_t cursor_type = 0x0607;
int16_t cursor_column = 0;
int16_t cursor_row = 0;

namespace {

bool monochrome_display = false;
// The attributes marked to stand out.
std::bitset<256> standout_attributes;

// Grey on black, the attribute the BIOS clears a text page with.
constexpr uint16_t kBlankCell = 0x0720;

// Sets up a text mode of the page the host shows: 80 x 25, cleared, cursor
// home in the mode's usual shape (lines 6-7 of 8, or 11-12 of 14).
void start_mode(int mode) {
  video_mode = static_cast<int16_t>(mode);
  page_columns = kPageColumns;
  page_rows = kPageRows;
  page_regen_length = 0x1000;
  page_start_offset = 0;
  for (uint16_t &cell : page_memory) cell = kBlankCell;
  cursor_type = mode == 7 ? 0x0B0C : 0x0607;
  cursor_column = 0;
  cursor_row = 0;
}

}  // namespace

void video_reset(bool monochrome) {
  monochrome_display = monochrome;
  video_blink = true;
  standout_attributes.reset();
  start_mode(monochrome ? 7 : 3);
}

int video_display_code() { return monochrome_display ? 7 : 8; }

bool video_set_mode(int mode) {
  bool shown = monochrome_display ? mode == 7 : (mode == 2 || mode == 3);
  if (!shown) return false;
  start_mode(mode);
  return true;
}

int video_get_mode(int *columns) {
  *columns = page_columns;
  return video_mode;
}

int video_text_rows() { return page_rows; }

void video_set_cursor_type(uint16_t type) { cursor_type = type; }

void video_set_cursor_position(int column, int row) {
  cursor_column = static_cast<int16_t>(column);
  cursor_row = static_cast<int16_t>(row);
}

void video_set_blink(bool on) { video_blink = on; }

void video_set_standout(uint8_t attribute, bool on) { standout_attributes[attribute] = on; }

bool video_standout(uint8_t attribute) { return standout_attributes[attribute]; }
