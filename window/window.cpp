// Overlapping text windows: the window table, the level table, the owner map
// and the writing of visible cells to the displayed page.
//
// Coordinates are (column, row).  A window's rectangle is in screen cells;
// its cell buffer is in window cells (frame included), interior cells being
// reached through the interior pointer with the window's full width as the
// row stride.  Writes to the page are clipped to the screen, so that a window
// placed partly off the screen shows what fits and nothing outside the page
// or the owner map is touched.
#include "window/window.h"

#include <cstring>

#include "machine/heap.h"
#include "machine/page.h"
#include "window/screen.h"
#include "window/state.h"

namespace {

// A window's cell buffer is addressed with 16-bit sizes.
constexpr long kMaxCellBytes = 0xFFFF;
constexpr uint16_t kBlank = ' ';

int screen_columns() {
  int c = the_windows.screen_state.columns;
  return c < 0 ? 0 : c > kMaxScreenColumns ? kMaxScreenColumns : c;
}

int screen_rows() {
  int r = the_windows.screen_state.rows;
  return r < 0 ? 0 : r > kMaxScreenRows ? kMaxScreenRows : r;
}

bool on_screen(int column, int row) {
  return column >= 0 && row >= 0 && column < screen_columns() && row < screen_rows();
}

uint16_t make_cell(int foreground, int background, int character) {
  return static_cast<uint16_t>(((foreground + 16 * background) & 0xFF) << 8 | (character & 0xFF));
}

// Writes one cell of the displayed page, through the retrace-synchronised
// write while that mode is on.
void write_screen_cell(int column, int row, uint16_t cell) {
  WindowState &s = the_windows;
  uint16_t *address = s.screen_state.displayed_page + row * s.screen_state.columns + column;
  if (s.screen_state.retrace_sync)
    retrace_write_cell(address, cell);
  else
    *address = cell;
}

// Marks every on-screen cell of the window's rectangle with its handle.
void paint_owner(const Window *w) {
  for (int row = w->top; row <= w->bottom; ++row)
    for (int column = w->left; column <= w->right; ++column)
      if (on_screen(column, row))
        the_windows.owner_map[row][column] = static_cast<uint8_t>(w->handle);
}

// Paints the occupied level slots from slot `from` down to slot 1, back to
// front, so that the front window wins.
void rebuild_owner_map(int from) {
  WindowState &s = the_windows;
  for (int slot = from; slot >= 1; --slot)
    if (s.level_table[slot]) paint_owner(s.level_table[slot]);
}

// Writes window row `row` to the screen: every cell at level 1, else only
// the cells the owner map gives to the window.
void write_window_row(const Window *w, int row) {
  int screen_row = w->top + row;
  const uint16_t *cells = w->cells + row * w->width;
  bool front = w->level == 1;
  for (int column = 0; column < w->width; ++column) {
    int screen_column = w->left + column;
    if (!on_screen(screen_column, screen_row)) continue;
    if (front || the_windows.owner_map[screen_row][screen_column] == w->handle)
      write_screen_cell(screen_column, screen_row, cells[column]);
  }
}

// The first free slot 1..254 of a table, or 0 when it is full.
template <typename Record>
int free_slot(Record *const (&table)[kWindowSlots]) {
  for (int slot = 1; slot < kWindowSlots; ++slot)
    if (!table[slot]) return slot;
  return 0;
}

// Makes room at level slot L for a new window (slot L occupied): the windows
// from L up to the first free slot move one slot back.  False when no slot
// is free.
bool make_room(int level) {
  WindowState &s = the_windows;
  int limit = s.top_level + 2 < 254 ? s.top_level + 2 : 254;
  int empty = 0;
  for (int slot = level; slot <= limit; ++slot)
    if (!s.level_table[slot]) {
      empty = slot;
      break;
    }
  if (empty == 0) return false;
  if (empty > s.top_level) ++s.top_level;
  for (int slot = empty; slot > level; --slot) {
    s.level_table[slot] = s.level_table[slot - 1];
    if (s.level_table[slot]) s.level_table[slot]->level = static_cast<int16_t>(slot);
  }
  s.level_table[level] = nullptr;
  return true;
}

// Takes the background window out of the level table and the owner map; the
// screen keeps what it shows.
void forget_background(Window *w) {
  WindowState &s = the_windows;
  for (int slot = 1; slot < 256; ++slot)
    if (s.level_table[slot] == w) s.level_table[slot] = nullptr;
  for (int row = 0; row < kMaxScreenRows; ++row)
    for (int column = 0; column < kMaxScreenColumns; ++column)
      if (s.owner_map[row][column] == w->handle) s.owner_map[row][column] = 0;
  rebuild_owner_map(s.top_level);
  w->level = 0;
}

}  // namespace

int create_window(Window **where, int width, int height) {
  WindowState &s = the_windows;
  *where = nullptr;
  Window *w = static_cast<Window *>(heap_take_zeroed(sizeof(Window)));
  if (!w) return kNoRecordMemory;
  long bytes = static_cast<long>(width) * height * 2;
  uint16_t *cells = nullptr;
  if (width > 0 && height > 0 && bytes <= kMaxCellBytes)
    cells = static_cast<uint16_t *>(heap_take_zeroed(static_cast<size_t>(bytes)));
  if (!cells) {
    heap_give(w);
    return kNoCellMemory;
  }
  int slot = free_slot(s.window_table);
  if (slot == 0) {
    heap_give(cells);
    heap_give(w);
    return kTableFull;
  }
  w->cells = cells;
  w->width = static_cast<int16_t>(width);
  w->height = static_cast<int16_t>(height);
  w->handle = static_cast<int16_t>(slot);
  w->interior = cells;
  w->interior_width = w->width;
  w->interior_height = w->height;
  s.window_table[slot] = w;
  *where = w;
  return slot;
}

int destroy_window(Window **where) {
  WindowState &s = the_windows;
  if (!where || !*where) return kWindowRefused;
  Window *w = *where;
  if (w == s.background_window) {
    forget_background(w);
    s.background_window = nullptr;
  } else if (w->level != 0) {
    remove_window(w);
  }
  if (w->virtual_window) w->virtual_window->window = nullptr;
  s.window_table[w->handle] = nullptr;
  heap_give(w->cells);
  heap_give(w);
  *where = nullptr;
  return 0;
}

int display_window(Window *w, int column, int row, int level) {
  WindowState &s = the_windows;
  if (w->level != 0 || level < 1 || level > kBackgroundLevel) return kWindowRefused;
  // Centring never puts the window left of or above the screen.
  if (column == -1) column = screen_columns() > w->width ? (screen_columns() - w->width) / 2 : 0;
  if (row == -1) row = screen_rows() > w->height ? (screen_rows() - w->height) / 2 : 0;
  bool background_shown = s.background_window && s.background_window->level != 0;
  // One background at a time: save_screen destroys the old one first.
  if (level == kBackgroundLevel && background_shown) return kWindowRefused;
  if (level < kBackgroundLevel && level <= s.top_level && s.level_table[level] && !make_room(level))
    return kWindowRefused;
  w->left = static_cast<int16_t>(column);
  w->top = static_cast<int16_t>(row);
  w->right = static_cast<int16_t>(column + w->width - 1);
  w->bottom = static_cast<int16_t>(row + w->height - 1);
  w->page_offset = static_cast<uint16_t>(2 * (row * s.screen_state.columns + column));
  int rebuild_from;
  if (level == kBackgroundLevel) {
    s.level_table[s.top_level + 1] = w;
    s.level_table[kBackgroundLevel] = w;
    w->level = kBackgroundLevel;
    s.background_window = w;
    rebuild_from = kBackgroundLevel;
  } else {
    if (level > s.top_level) {
      if (background_shown) {
        s.level_table[s.top_level + 1] = nullptr;
        s.level_table[level + 1] = s.background_window;
        s.background_window->level = static_cast<int16_t>(level + 1);
      }
      s.top_level = static_cast<int16_t>(level);
    }
    s.level_table[level] = w;
    w->level = static_cast<int16_t>(level);
    rebuild_from = level + 1;
  }
  rebuild_owner_map(rebuild_from);
  refresh_window(w);
  return 0;
}

int remove_window(Window *w) {
  WindowState &s = the_windows;
  if (w->level == 0) return kWindowRefused;
  if (w == s.background_window) {
    forget_background(w);
    return 0;
  }
  int level = w->level;
  for (int slot = level; slot <= s.top_level; ++slot) {
    s.level_table[slot] = s.level_table[slot + 1];
    if (s.level_table[slot]) s.level_table[slot]->level = static_cast<int16_t>(slot);
  }
  // Slot 255 keeps the background window.
  if (s.top_level + 1 < kBackgroundLevel) s.level_table[s.top_level + 1] = nullptr;
  --s.top_level;
  w->level = 0;
  // Cells that no window covers any more belong to none.
  for (int row = w->top; row <= w->bottom; ++row)
    for (int column = w->left; column <= w->right; ++column)
      if (on_screen(column, row)) s.owner_map[row][column] = 0;
  rebuild_owner_map(s.top_level + 1);
  for (int row = w->top; row <= w->bottom; ++row)
    for (int column = w->left; column <= w->right; ++column) {
      if (!on_screen(column, row)) continue;
      const Window *owner = s.window_table[s.owner_map[row][column]];
      if (!owner) continue;
      write_screen_cell(column, row,
                        owner->cells[(row - owner->top) * owner->width + (column - owner->left)]);
    }
  return 0;
}

void refresh_window(Window *w) {
  if (w->level == 0) return;
  for (int row = 0; row < w->height; ++row) write_window_row(w, row);
}

void refresh_window_row(Window *w, int row) {
  if (w->level == 0 || row < 0 || row >= w->height) return;
  write_window_row(w, row);
}

void refresh_window_cell(Window *w, int column, int row) {
  if (w->level == 0 || column < 0 || row < 0 || column >= w->width || row >= w->height) return;
  int screen_column = w->left + column, screen_row = w->top + row;
  if (on_screen(screen_column, screen_row) &&
      the_windows.owner_map[screen_row][screen_column] == w->handle)
    write_screen_cell(screen_column, screen_row, w->cells[row * w->width + column]);
}

int fill_window(Window *w, ColourPair *colours, int foreground, int background, int character) {
  if (colours) w->colours = colours;
  if ((foreground == -1 || background == -1) && !w->colours) return kWindowRefused;
  if (foreground == -1) foreground = w->colours->foreground;
  if (background == -1) background = w->colours->background;
  if (character == -1) character = kBlank;
  uint16_t cell = make_cell(foreground, background, character);
  for (int row = 0; row < w->interior_height; ++row)
    for (int column = 0; column < w->interior_width; ++column)
      w->interior[row * w->width + column] = cell;
  if (colours) {
    colours->foreground = static_cast<int16_t>(foreground);
    colours->background = static_cast<int16_t>(background);
  }
  refresh_window(w);
  return 0;
}

int frame_window(Window *w, FrameStyle *style, int horizontal, int vertical, int foreground,
                 int background) {
  if (!style || w->width < 2 || w->height < 2) return kWindowRefused;
  w->frame = style;
  if (horizontal == -1) horizontal = style->horizontal;
  if (vertical == -1) vertical = style->vertical;
  if (foreground == -1) foreground = style->foreground;
  if (background == -1) background = style->background;
  // top-left, horizontal, top-right, vertical, bottom-right, bottom-left
  static const uint8_t kSingle[6] = {218, 196, 191, 179, 217, 192};
  static const uint8_t kSingleDouble[6] = {214, 196, 183, 186, 189, 211};
  static const uint8_t kDouble[6] = {201, 205, 187, 186, 188, 200};
  static const uint8_t kDoubleSingle[6] = {213, 205, 184, 179, 190, 212};
  auto upper = [](int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
  int h = upper(horizontal), v = upper(vertical);
  uint8_t chars[6];
  if (h == 'S' || h == 'D') {
    // A line frame whose sides are neither S nor D takes its sides from the
    // top and bottom lines.
    if (v != 'S' && v != 'D') v = h;
    const uint8_t *set = h == 'S' ? (v == 'S' ? kSingle : kSingleDouble)
                                  : (v == 'D' ? kDouble : kDoubleSingle);
    memcpy(chars, set, sizeof chars);
  } else {
    chars[0] = chars[1] = chars[2] = chars[4] = chars[5] = static_cast<uint8_t>(horizontal);
    chars[3] = static_cast<uint8_t>(vertical);
  }
  int right = w->width - 1, bottom = w->height - 1;
  auto put = [&](int column, int row, uint8_t c) {
    w->cells[row * w->width + column] = make_cell(foreground, background, c);
  };
  put(0, 0, chars[0]);
  put(right, 0, chars[2]);
  put(0, bottom, chars[5]);
  put(right, bottom, chars[4]);
  for (int column = 1; column < right; ++column) {
    put(column, 0, chars[1]);
    put(column, bottom, chars[1]);
  }
  for (int row = 1; row < bottom; ++row) {
    put(0, row, chars[3]);
    put(right, row, chars[3]);
  }
  style->horizontal = static_cast<int16_t>(horizontal);
  style->vertical = static_cast<int16_t>(vertical);
  style->foreground = static_cast<int16_t>(foreground);
  style->background = static_cast<int16_t>(background);
  w->interior = w->cells + w->width + 1;
  w->interior_width = static_cast<int16_t>(w->width - 2);
  w->interior_height = static_cast<int16_t>(w->height - 2);
  refresh_window(w);
  return 0;
}

int put_window_char(Window *w, int column, int row, int foreground, int background,
                    int character) {
  if (column == -1) column = (w->width - 1) / 2;
  if (row == -1) row = (w->height - 1) / 2;
  if (column < 0 || row < 0 || column >= w->width || row >= w->height) return kWindowRefused;
  w->cells[row * w->width + column] = make_cell(foreground, background, character);
  refresh_window_row(w, row);
  return 0;
}

int put_window_text(Window *w, int column, int row, int foreground, int background,
                    const char *text) {
  if (!text) return kWindowRefused;
  int length = static_cast<int>(strlen(text));
  if (column == -1) column = w->width > length ? (w->width - length) / 2 : 0;
  if (row == -1) row = (w->height - 1) / 2;
  if (row < 0 || row >= w->height) return kWindowRefused;
  bool cut = false;
  for (int i = 0; i < length; ++i) {
    int c = column + i;
    if (c < 0 || c >= w->width) {
      cut = true;
      continue;
    }
    w->cells[row * w->width + c] =
        make_cell(foreground, background, static_cast<unsigned char>(text[i]));
  }
  refresh_window_row(w, row);
  return cut ? kWindowRefused : 0;
}

int set_window_cursor(Window *w, int column, int row) {
  w->cursor_column = static_cast<int16_t>(column);
  w->cursor_row = static_cast<int16_t>(row);
  if (w->level != 0) {
    int framed = w->frame ? 1 : 0;
    set_cursor_position(w->left + column + framed, w->top + row + framed);
  }
  return 0;
}

int save_screen(int width, int height) {
  WindowState &s = the_windows;
  if (s.background_window) destroy_window(&s.background_window);
  Window *w;
  int handle = create_window(&w, width, height);
  if (handle <= 0) return handle;
  long cells = static_cast<long>(width) * height;
  long page = kPageMaxColumns * kPageMaxRows - (s.screen_state.displayed_page - the_video.page);
  memcpy(w->cells, s.screen_state.displayed_page,
         static_cast<size_t>(cells < page ? cells : page) * 2);
  display_window(w, 0, 0, kBackgroundLevel);
  return handle;
}
