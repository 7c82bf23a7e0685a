// Virtual windows: cell buffers larger than a window, shown through a
// window's interior.  Virtual cells are (column, row) at the 32-bit index
// row * vcol + column; the viewport's top-left interior cell shows virtual
// cell (start column, start row).
#include "window/virtual_window.h"

#include <cstring>

#include "machine/heap.h"
#include "window/state.h"
#include "window/window.h"

namespace {

uint16_t make_cell(int foreground, int background, int character) {
  return static_cast<uint16_t>(((foreground + 16 * background) & 0xFF) << 8 | (character & 0xFF));
}

// Does no bounds check; callers pass cells inside the buffer. The arithmetic is 32-bit because row
// 300 of a 300-column buffer already starts at 90000, beyond 16 bits.
uint32_t index_of(const VirtualWindow *v, int column, int row) {
  return static_cast<uint32_t>(row) * static_cast<uint16_t>(v->vcol) + static_cast<uint32_t>(column);
}

// The first free slot 1..254 of the virtual table, or 0 when it is full.
int free_virtual_slot() {
  for (int slot = 1; slot < kWindowSlots; ++slot)
    if (!the_windows.virtual_table[slot]) return slot;
  return 0;
}

}  // namespace

// The table entry and *where are set only after everything has succeeded, so each failure gives
// back what was taken and leaves *where null.
int create_virtual(VirtualWindow **where, int vcol, int vrow) {
  *where = nullptr;
  VirtualWindow *v = static_cast<VirtualWindow *>(heap_take_zeroed(sizeof(VirtualWindow)));
  if (!v) return kNoRecordMemory;
  uint16_t *cells = nullptr;
  // Both sizes must fit the record's int16_t fields. At the limit 32767 x 32767 is 1073676289
  // cells, which still fits 32 bits. A size out of range leaves cells null and ends as
  // kNoCellMemory.
  if (vcol > 0 && vrow > 0 && vcol <= 0x7FFF && vrow <= 0x7FFF)
    cells = static_cast<uint16_t *>(
        heap_take_zeroed(static_cast<size_t>(static_cast<uint32_t>(vcol) * vrow) * 2));
  if (!cells) {
    heap_give(v);
    return kNoCellMemory;
  }
  int slot = free_virtual_slot();
  if (slot == 0) {
    heap_give(cells);
    heap_give(v);
    return kTableFull;
  }
  v->cells = cells;
  v->vcol = static_cast<int16_t>(vcol);
  v->vrow = static_cast<int16_t>(vrow);
  v->handle = static_cast<int16_t>(slot);
  the_windows.virtual_table[slot] = v;
  *where = v;
  return slot;
}

int destroy_virtual(VirtualWindow **where) {
  if (!where || !*where) return kWindowRefused;
  VirtualWindow *v = *where;
  the_windows.virtual_table[v->handle] = nullptr;
  // Unlinked before the record is freed, so the window holds no dangling pointer and scroll_window
  // goes back to scrolling the interior itself.
  if (v->window) v->window->virtual_window = nullptr;
  heap_give(v->cells);
  heap_give(v);
  *where = nullptr;
  return 0;
}

// scroll_window and pan_window also call this to move the viewport of an existing link. They limit
// the start at the far edge; here only negative values are corrected.
int attach_virtual(Window *w, VirtualWindow *v, int column, int row) {
  // One window and one virtual window belong to each other at a time.
  if (v->window && v->window != w) v->window->virtual_window = nullptr;
  if (w->virtual_window && w->virtual_window != v) w->virtual_window->window = nullptr;
  if (column < 0) column = 0;
  if (row < 0) row = 0;
  w->virtual_window = v;
  v->window = w;
  v->start_column = static_cast<int16_t>(column);
  v->start_row = static_cast<int16_t>(row);
  // Copying stops at the edge of the virtual window: with 100 columns, a start of 90 and an
  // interior 20 wide, ten columns are copied and the other ten keep their old cells.
  for (int r = 0; r < w->interior_height && row + r < v->vrow; ++r)
    for (int c = 0; c < w->interior_width && column + c < v->vcol; ++c)
      w->interior[r * w->width + c] = v->cells[index_of(v, column + c, row + r)];
  refresh_window(w);
  return 0;
}

int fill_virtual(VirtualWindow *v, ColourPair *colours, int foreground, int background,
                 int character) {
  // The pointer itself is kept, so the colour record must stay alive while later calls with -1 may
  // read it.
  if (colours) v->colours = colours;
  if ((foreground == -1 || background == -1) && !v->colours) return kWindowRefused;
  if (foreground == -1) foreground = v->colours->foreground;
  if (background == -1) background = v->colours->background;
  if (character == -1) character = ' ';
  uint16_t cell = make_cell(foreground, background, character);
  uint32_t count = static_cast<uint32_t>(v->vcol) * static_cast<uint32_t>(v->vrow);
  for (uint32_t i = 0; i < count; ++i) v->cells[i] = cell;
  // The colours used, with -1 already resolved, go back only to a record passed in this call.
  if (colours) {
    colours->foreground = static_cast<int16_t>(foreground);
    colours->background = static_cast<int16_t>(background);
  }
  return 0;
}

int put_virtual_char(VirtualWindow *v, int column, int row, int foreground, int background,
                     int character) {
  // As unsigned, a negative value becomes huge, so one comparison rejects both ends: column -1
  // turns into 4294967295.
  if (static_cast<unsigned>(column) > static_cast<unsigned>(v->vcol - 1) ||
      static_cast<unsigned>(row) > static_cast<unsigned>(v->vrow - 1))
    return kWindowRefused;
  uint16_t cell = make_cell(foreground, background, character);
  v->cells[index_of(v, column, row)] = cell;
  Window *w = v->window;
  if (!w) return 0;
  int c = column - v->start_column, r = row - v->start_row;
  if (c < 0 || r < 0 || c >= w->interior_width || r >= w->interior_height) return 0;
  // The viewport position counts from the interior, but w->cells includes the frame, so in a
  // framed window interior cell (0, 0) is window cell (1, 1).
  int framed = w->frame ? 1 : 0;
  int wc = c + framed, wr = r + framed;
  w->cells[wr * w->width + wc] = cell;
  refresh_window_cell(w, wc, wr);
  return 0;
}

int put_virtual_text(VirtualWindow *v, int column, int row, int foreground, int background,
                     const char *text) {
  if (!text) return kWindowRefused;
  // Characters written before a refused cell stay in place; an empty text writes nothing and
  // returns 0.
  for (int i = 0; text[i]; ++i)
    if (put_virtual_char(v, column + i, row, foreground, background,
                         static_cast<unsigned char>(text[i])) != 0)
      return kWindowRefused;
  return 0;
}
