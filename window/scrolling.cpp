// Scrolling a window's interior, and moving the viewport of its virtual
// window.  Rows and columns are interior-relative; the viewport's start is a
// virtual cell (column, row).
#include "window/scrolling.h"

#include "window/screen.h"
#include "window/window.h"

namespace {

// Hides the hardware cursor for a move; true when it was visible, so that
// the caller shows it again.
bool hide_cursor_for_move() { return show_cursor(0) == 0; }

void restore_cursor_after_move(bool was_visible) {
  if (was_visible) show_cursor(1);
}

// The start after moving by n cells along a side of `size` cells of which
// `view` show: never past the last view, never before 0.
int moved_start(int start, int n, int size, int view) {
  int last = size - view > 0 ? size - view : 0;
  if (n > 0) return start + view - 1 < size - n ? start + n : last;
  return start + n > 0 ? start + n : 0;
}

void scroll_interior(Window *w, int lines, uint16_t blank) {
  int height = w->interior_height, width = w->interior_width;
  uint16_t *in = w->interior;
  int n = lines > 0 ? lines : -lines;
  if (n > height) n = height;
  if (lines > 0) {
    for (int r = 0; r + n < height; ++r)
      for (int c = 0; c < width; ++c) in[r * w->width + c] = in[(r + n) * w->width + c];
    for (int r = height - n; r < height; ++r)
      for (int c = 0; c < width; ++c) in[r * w->width + c] = blank;
  } else {
    for (int r = height - 1; r >= n; --r)
      for (int c = 0; c < width; ++c) in[r * w->width + c] = in[(r - n) * w->width + c];
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < width; ++c) in[r * w->width + c] = blank;
  }
}

}  // namespace

int scroll_window(Window *w, int lines, int foreground, int background) {
  bool was_visible = hide_cursor_for_move();
  int start = 0;
  if (VirtualWindow *v = w->virtual_window) {
    start = moved_start(v->start_row, lines, v->vrow, w->interior_height);
    attach_virtual(w, v, v->start_column, start);
  } else {
    uint16_t blank = static_cast<uint16_t>(((foreground + 16 * background) & 0xFF) << 8 | ' ');
    if (lines != 0) scroll_interior(w, lines, blank);
    refresh_window(w);
  }
  restore_cursor_after_move(was_visible);
  return start;
}

int pan_window(Window *w, int columns) {
  VirtualWindow *v = w->virtual_window;
  if (!v) return kWindowRefused;
  bool was_visible = hide_cursor_for_move();
  int start = moved_start(v->start_column, columns, v->vcol, w->interior_width);
  attach_virtual(w, v, start, v->start_row);
  restore_cursor_after_move(was_visible);
  return start;
}
