// The display adapter as the programs see it: the text page in page memory,
// the video BIOS services the screen layer asks for, and the BIOS data area
// words about the screen.  The cell of screen (column, row) lives at
// the_video.page[row * the_video.page_columns + column]: character (code page
// 437) in the low byte, attribute in the high byte.  The adapter is a
// VGA-class one in colour text mode 3, or in monochrome mode 7 when
// NO_COLOR is set.
#pragma once
#include <bitset>
#include <cstdint>

// The largest page the window layer accepts, and the page the host shows.
constexpr int kPageMaxColumns = 132;
constexpr int kPageMaxRows = 50;
constexpr int kPageColumns = 80;
constexpr int kPageRows = 25;

// The display adapter's state: video memory, the BIOS data area words about
// the screen, and what the adapter keeps of its own.  One instance,
// the_video; video_reset powers it up afresh.
struct VideoAdapter {
  // Video memory of the displayed page.
  uint16_t page[kPageMaxColumns * kPageMaxRows] = {};
  // The BIOS video mode: 3 (colour) or 7 (monochrome).
  int16_t mode = 3;
  // Columns of the page (the BIOS data area word at 0040:004A).
  int16_t page_columns = kPageColumns;
  // Rows of the page.
  int16_t page_rows = kPageRows;
  // Bytes of one page (the regen length at 0040:004C).
  uint16_t regen_length = 0x1000;
  // Offset of the active page in video memory (0040:004E); always page 0.
  uint16_t start_offset = 0;
  // True while attribute bit 7 blinks; false while it brightens the background.
  bool blink = true;
  // The hardware cursor: type (start line x 256 + end line; bit 13 set hides
  // it) and position on the page.
  uint16_t cursor_type = 0x0607;
  int16_t cursor_column = 0;
  int16_t cursor_row = 0;
  // The display attached is a monochrome one.
  bool monochrome = false;
  // The attributes marked to stand out (video_set_standout).
  std::bitset<256> standouts;
  bool operator==(const VideoAdapter &) const = default;
};
extern VideoAdapter the_video;

// Powers the adapter up: mode 3, or mode 7 when monochrome; page cleared to
// grey-on-black spaces, blinking on, cursor at (0,0) in its usual shape.
void video_reset(bool monochrome);
// The display combination service: the active display code (8 VGA with a
// colour display, 7 VGA with a monochrome display).
int video_display_code();
// Sets a text mode the display can show (2 or 3 on colour, 7 on monochrome):
// the page is cleared and the cursor reset.  Other modes change nothing.
// Returns true when the mode was set.
bool video_set_mode(int mode);
// The current mode; stores the columns in *columns.
int video_get_mode(int *columns);
// Rows of the character generator's screen (the BIOS font information).
int video_text_rows();
// Sets the cursor type (CX of the BIOS call).
void video_set_cursor_type(uint16_t type);
// Moves the cursor of page 0 to (column, row).
void video_set_cursor_position(int column, int row);
// Selects blinking (true) or bright backgrounds (false).
void video_set_blink(bool on);
// Marks an attribute whose cells must stand out even on a display without
// colours (the current button's, a search match's), or unmarks it.  The page
// keeps the attribute; the terminal face draws such cells in bold reverse
// video where it draws no colours.  The marks last until the adapter is
// powered up again (video_reset).
void video_set_standout(uint8_t attribute, bool on);
// True for an attribute marked to stand out.
bool video_standout(uint8_t attribute);
