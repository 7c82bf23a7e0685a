// Overlapping text windows and the virtual windows shown through them.
//
// Coordinates: every operation here takes (column, row), counted from 0.
// Three systems meet in this layer:
//   - screen cells (column, row) of the displayed page, at page index
//     row * screen columns + column;
//   - window cells (column, row) of the whole window, frame included, at
//     cells[row * width + column]; the interior starts at (1,1) once framed,
//     and interior-relative positions are counted from there;
//   - virtual cells (column, row) of a virtual window, at the 32-bit index
//     row * vcol + column.
// A cell is a 16-bit word: character (code page 437) in the low byte,
// attribute foreground + 16 x background in the high byte.
//
// Displayed windows stack in the level table (slot 1 in front); the owner map
// says which window is visible in each screen cell, so that a write into a
// window reaches only its visible cells and a removal repaints exactly the
// cells it covered.  The background window made by save_screen sits behind
// all others, in slot top_level + 1 and in slot 255.  Records and cell
// buffers come from the viewer's heap budget.  Nothing here prints: every
// failure is a return code.
//
// This header holds the records of the layer, its return codes and the
// operations on windows; the tables and the rest of the layer's state are
// its record's (window/state.h).  For its users it also brings in the
// virtual windows (window/virtual_window.h) and scrolling
// (window/scrolling.h).
#pragma once
#include <cstdint>

#include "window/scrolling.h"
#include "window/virtual_window.h"

// Colours remembered by fill_window and fill_virtual; owned by the caller.
struct ColourPair {
  int16_t foreground;
  int16_t background;
};

// Colours and style characters of a frame; owned by the caller.  The style
// characters S (single) and D (double) choose line-drawing frames; any other
// character is used itself.
struct FrameStyle {
  int16_t foreground;
  int16_t background;
  int16_t horizontal;
  int16_t vertical;
};

struct VirtualWindow;

struct Window {
  uint16_t *cells;           // width x height cells, row by row; owned
  int16_t width, height;     // full size, frame included
  int16_t left, top, right, bottom;  // screen rectangle while displayed
  uint16_t page_offset;      // byte offset of the top-left cell in the page
  int16_t level;             // 0 while not displayed, else its level slot
  int16_t handle;            // its slot 1..254 in the window table
  uint16_t *interior;        // first interior cell: cells, or cell (1,1) once framed
  int16_t interior_width, interior_height;
  int16_t cursor_column, cursor_row;  // last set_window_cursor, interior-relative
  ColourPair *colours;       // last given to fill_window; not owned
  FrameStyle *frame;         // last given to frame_window, null while unframed
  VirtualWindow *virtual_window;  // attached virtual window, or null; not owned
};

struct VirtualWindow {
  uint16_t *cells;           // vcol x vrow cells, row by row (32-bit count); owned
  int16_t vcol, vrow;        // size in cells
  int16_t start_column, start_row;  // virtual cell shown top-left in the viewport
  int16_t handle;            // its slot 1..254 in the virtual table
  ColourPair *colours;       // last given to fill_virtual; not owned
  Window *window;            // the window it is attached to, or null
};

// Owner map bounds: the largest screen the layer accepts.
constexpr int kMaxScreenColumns = 132;
constexpr int kMaxScreenRows = 50;
// Table sizes: slots 1..254 hold records, slot 0 is never used.
constexpr int kWindowSlots = 255;
constexpr int kBackgroundLevel = 255;

// What the operations of windows and virtual windows return when they do
// not do what was asked; done, they return 0 (or the new record's handle,
// 1..254).  The values are the original's.
enum WindowCode : int {
  kWindowRefused = -1,   // the operation's condition is not met (each says which)
  kNoRecordMemory = -1,  // making a record: no memory for the record
  kNoCellMemory = -2,    // making a record: no memory for its cells
  kTableFull = -3,       // making a record: every slot of its table is taken
};

// Makes an undisplayed window of width x height zero cells and stores it in
// *where.  Returns its handle 1..254; kNoRecordMemory, kNoCellMemory (also
// for more than 64 KB of cells) or kTableFull.
int create_window(Window **where, int width, int height);
// Takes the window off the screen, frees it and stores null in *where.  The
// background window's cells stay on the screen; only the layer forgets it.
// Returns 0; kWindowRefused when *where holds no window.
int destroy_window(Window **where);
// Shows the window with its top-left cell at (column, row) at the given level
// (1 front .. 254, or 255 for the background); -1 for column or row centres
// (a window larger than the screen then starts at 0).  Cells off the screen
// are not shown.  Returns 0; kWindowRefused if it is already displayed or
// the level is not 1..255.
int display_window(Window *w, int column, int row, int level);
// Takes the window off the screen and repaints the cells it covered from the
// windows now visible there.  Returns 0; kWindowRefused if it is not
// displayed.
int remove_window(Window *w);
// Fills the interior with the character (-1: space) in foreground +
// 16 x background; -1 colours come from the remembered pair, which colours
// (when not null) replaces; the resolved colours are stored into it.
// Returns 0; kWindowRefused when a -1 colour has nothing to come from.
int fill_window(Window *w, ColourPair *colours, int foreground, int background, int character);
// Draws a frame on the outer ring; -1 styles and colours come from the style,
// which is remembered and receives the resolved values; a line style (S or D)
// across with neither at the sides takes the same at the sides.  The interior
// then starts at (1,1).  Returns 0; kWindowRefused without a style or for a
// window smaller than 2 x 2.
int frame_window(Window *w, FrameStyle *style, int horizontal, int vertical,
                 int foreground, int background);
// Writes one cell at (column, row) of the whole window; -1 picks the middle
// column (width - 1) / 2 or row (height - 1) / 2.  Returns 0; kWindowRefused
// outside.
int put_window_char(Window *w, int column, int row, int foreground, int background,
                    int character);
// Writes the text from (column, row) of the whole window, one cell each;
// column -1 centres the text, row -1 picks the middle row.  Text is cut at
// the window's edges.  Returns 0; kWindowRefused when anything was cut.
int put_window_text(Window *w, int column, int row, int foreground, int background,
                    const char *text);
// Remembers the interior-relative cursor position and, if the window is
// displayed, moves the hardware cursor there.  Returns 0.
int set_window_cursor(Window *w, int column, int row);

// Keeps the displayed page's first width x height cells as the background
// window, shown behind all others (replacing an earlier one).  Returns its
// handle, or the code of create_window.
int save_screen(int width, int height);

// Within the layer: copy a displayed window's visible cells (all of them, one
// window row, or one window cell) to the screen.
void refresh_window(Window *w);
void refresh_window_row(Window *w, int row);
void refresh_window_cell(Window *w, int column, int row);
