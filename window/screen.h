// The video adapter and the screen state the window layer writes through:
// which adapter drives the screen, the text mode, the page's columns and rows,
// blinking or bright backgrounds, and the hardware cursor.  Also the commit of
// a file handle to disk.  Cursor positions here are (column, row) on the
// displayed page.
#pragma once
#include <cstdint>

#include "machine/page.h"

// What the screen operations return when they do not do what was asked;
// done, they return 0 (or the mode).  The values are the original's.
enum ScreenCode : int {
  kNoSuchMode = -1,     // set_video_mode: a mode of 20 or above
  kAlreadyHidden = -1,  // show_cursor: asked to hide a cursor already hidden
  kNothingToWrite = -1, // retrace_write_row: a count of 0 or less
};

// The screen state (the window layer's record holds the one instance,
// window/state.h), as at start: a VGA in 80 x 25 colour text mode, as the
// machine's page is at power-up, until init_screen reads the adapter.
struct ScreenState {
  bool ps2_active = true;        // a VGA or MCGA drives the screen
  bool ega_active = false;
  bool cga_active = false;
  bool hercules_active = false;
  bool mda_active = false;
  bool ega_class_bios = true;    // the PS/2-class adapter or the EGA is active
  bool mono = false;             // the mode is 7 or 15
  int16_t mode = 3;              // the BIOS video mode
  int16_t columns = kPageColumns;  // from the BIOS data area
  int16_t rows = kPageRows;      // page size / (2 x columns)
  uint16_t page_size = 0x1000;   // bytes of one page
  uint16_t video_segment = 0xB800;  // B800h for modes 0-6, B000h for 7-10, A000h for 11-19
  uint16_t *displayed_page = the_video.page;  // first cell of the page being shown
  uint16_t *working_page = the_video.page;    // first cell of the page clear_screen writes
  bool retrace_sync = false;     // every cell write waits for a retrace (set for a CGA)
  bool blink = true;             // attribute bit 7 blinks (true) or brightens the background
  uint16_t cursor_shape = 0x0607;  // start line x 256 + end line as last set; 0 hidden
  uint16_t remembered_shape = 0;   // shape saved when the cursor was hidden; 0 none
  uint8_t startup_cursor_end = 7;  // BIOS cursor type read by init_screen
  uint8_t startup_cursor_start = 6;
};

// Detects the adapter and fills the screen state from the video BIOS.
// Returns the video mode.
int init_screen();
// Sets the BIOS video mode (mode >= 0) or only re-reads it (-1), then reads
// the mode, columns, rows and video base again.  Returns the mode;
// kNoSuchMode for a mode of 20 or above (nothing else changes).
int set_video_mode(int mode);
// Fills the working page with spaces in foreground + 16 x background.
void clear_screen(int foreground, int background);
// Selects blinking attributes (1) or bright backgrounds (0).
void set_blink(int on);
// Makes the cells in foreground + 16 x background stand out (on = 1) even
// where the display shows no colours, or no longer (0); the cells keep
// their attribute.
void set_standout_colours(int foreground, int background, int on);
// Shows (1) or hides (0) the hardware cursor, remembering its shape while
// hidden.  Returns 0; kAlreadyHidden when asked to hide a cursor already
// hidden.
int show_cursor(int show);
// Sets the hardware cursor's start and end lines; (0, 0) hides it.
void set_cursor_shape(int start, int end);
// Moves the hardware cursor to (column, row) of the displayed page.
void set_cursor_position(int column, int row);
// Writes one cell at the address in the page, waiting for a retrace.
void retrace_write_cell(uint16_t *address, uint16_t cell);
// Writes count cells from the address on, each waiting for a retrace.
// Returns 0; kNothingToWrite when count is 0 or less.
int retrace_write_row(uint16_t *address, const uint16_t *cells, int count);
// Makes the system write the file's data and metadata to disk (fsync on the
// host descriptor; a device has nothing to commit).  Returns 0, or the DOS
// error code: 6 (invalid handle) for a descriptor that is not open, 29 (write
// fault) when the disk fails.
int commit_handle(int handle);
