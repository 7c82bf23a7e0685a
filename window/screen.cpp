// The video adapter and the screen state, read from the video BIOS of the
// machine.  Cursor positions are (column, row) of the displayed page.
#include "window/screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "machine/page.h"
#include "window/state.h"

namespace {

// DOS error codes of the handle services.
constexpr int kDosInvalidHandle = 6;
constexpr int kDosWriteFault = 29;

// The display combination service decides which adapter is active.
void detect_adapter() {
  ScreenState &s = the_windows.screen_state;
  s.ps2_active = s.ega_active = s.cga_active = s.hercules_active = s.mda_active = false;
  switch (video_display_code()) {
    case 0x07: case 0x08: case 0x0B: case 0x0C: s.ps2_active = true; break;
    case 0x04: case 0x05: s.ega_active = true; break;
    case 0x02: s.cga_active = true; break;
    default: s.mda_active = true; break;
  }
  s.ega_class_bios = s.ps2_active || s.ega_active;
}

}  // namespace

// The adapter comes first because the page size depends on its flags. set_video_mode must precede
// the assignments below, since it also writes rows, mono and both page pointers, which are then
// replaced here.
int init_screen() {
  ScreenState &s = the_windows.screen_state;
  detect_adapter();
  set_video_mode(-1);
  int columns = 0;
  video_get_mode(&columns);
  s.columns = static_cast<int16_t>(columns);
  bool fixed_page = s.cga_active || s.hercules_active || s.mda_active;
  s.page_size = fixed_page ? 4096 : the_video.regen_length;
  // Integer division drops a partial row: 4096 bytes at 80 columns give 4096 / 160 = 25 rows.
  s.rows = static_cast<int16_t>(s.page_size / (2 * s.columns));
  s.displayed_page = the_video.page;
  // start_offset counts bytes while the pointer steps over two-byte cells, so 4096 moves it 2048
  // cells.
  s.working_page = the_video.page + the_video.start_offset / 2;
  s.blink = true;
  s.cursor_shape = the_video.cursor_type;
  s.mono = s.mode == 7 || s.mode == 15;
  s.startup_cursor_end = static_cast<uint8_t>(the_video.cursor_type & 0xFF);
  s.startup_cursor_start = static_cast<uint8_t>(the_video.cursor_type >> 8 & 0x1F);
  if (window_hooks.adapter_detected) window_hooks.adapter_detected();
  return s.mode;
}

int set_video_mode(int mode) {
  ScreenState &s = the_windows.screen_state;
  if (mode >= 20) return kNoSuchMode;
  if (mode >= 0) video_set_mode(mode);
  int columns = 0;
  int now = video_get_mode(&columns);
  // Tested on the mode read back, before any field is written, so a refusal leaves the old state
  // whole.
  if (now >= 20) return kNoSuchMode;
  s.mode = static_cast<int16_t>(now);
  s.columns = static_cast<int16_t>(columns);
  s.rows = static_cast<int16_t>(video_text_rows());
  if (now <= 6) {
    s.video_segment = 0xB800;
    s.mono = false;
  } else if (now <= 10) {
    s.video_segment = 0xB000;
    s.mono = true;
  } else {
    s.video_segment = 0xA000;
    s.mono = false;
  }
  s.displayed_page = the_video.page;
  s.working_page = the_video.page;
  return now;
}

void clear_screen(int foreground, int background) {
  ScreenState &s = the_windows.screen_state;
  // The attribute is the high byte and the character the low one: foreground 7 on background 1
  // gives 0x1720.
  uint16_t cell = static_cast<uint16_t>(((foreground + 16 * background) & 0xFF) << 8 | ' ');
  int cells = s.rows * s.columns;
  // working_page may start part-way into the_video.page, so the fill is clipped to the cells that
  // remain.
  int room = kPageMaxColumns * kPageMaxRows - static_cast<int>(s.working_page - the_video.page);
  if (cells > room) cells = room;
  for (int i = 0; i < cells; ++i) s.working_page[i] = cell;
}

void set_blink(int on) {
  video_set_blink(on != 0);
  the_windows.screen_state.blink = on != 0;
}

void set_standout_colours(int foreground, int background, int on) {
  video_set_standout(static_cast<uint8_t>(foreground + 16 * background), on != 0);
}

int show_cursor(int show) {
  ScreenState &s = the_windows.screen_state;
  if (show == 0) {
    // Leaving early keeps remembered_shape intact; a second hide would otherwise save the hidden
    // shape over the visible one.
    if (s.cursor_shape == 0) return kAlreadyHidden;
    s.remembered_shape = the_video.cursor_type;
    set_cursor_shape(0, 0);
    return 0;
  }
  // Before the first hide nothing is remembered, so the lines read by init_screen serve instead.
  if (s.remembered_shape != 0)
    set_cursor_shape(s.remembered_shape >> 8, s.remembered_shape & 0xFF);
  else
    set_cursor_shape(s.startup_cursor_start, s.startup_cursor_end);
  return 0;
}

void set_cursor_shape(int start, int end) {
  // Bit 5 of the start byte, set in 0x2100, turns the hardware cursor off.
  if (start == 0 && end == 0)
    video_set_cursor_type(0x2100);
  else
    video_set_cursor_type(static_cast<uint16_t>((start & 0xFF) << 8 | (end & 0xFF)));
  // Stores the lines asked for, not the 0x2100 sent out: (6, 7) becomes 0x0607, and (0, 0) becomes
  // the 0 that show_cursor takes as hidden.
  the_windows.screen_state.cursor_shape =
      static_cast<uint16_t>((start & 0xFF) * 256 + (end & 0xFF));
}

void set_cursor_position(int column, int row) { video_set_cursor_position(column, row); }

void retrace_write_cell(uint16_t *address, uint16_t cell) { *address = cell; }

int retrace_write_row(uint16_t *address, const uint16_t *cells, int count) {
  if (count <= 0) return kNothingToWrite;
  for (int i = 0; i < count; ++i) retrace_write_cell(address + i, cells[i]);
  return 0;
}

int commit_handle(int handle) {
  if (handle < 0 || fcntl(handle, F_GETFD) < 0) return kDosInvalidHandle;
  if (fsync(handle) == 0) return 0;
  // Pipes, terminals and devices hold nothing to put on a disk.
  if (errno == EINVAL || errno == EROFS) return 0;
  // Any other failure, such as EIO, is reported as a write fault.
  return errno == EBADF ? kDosInvalidHandle : kDosWriteFault;
}
