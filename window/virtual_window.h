// Virtual windows: cell buffers larger than a window, shown through a
// window's interior.  Virtual cells are (column, row) at the 32-bit index
// row * vcol + column; the viewport's top-left interior cell shows virtual
// cell (start column, start row).  The records and the return codes are the
// window layer's (window/window.h), the virtual table its record's
// (window/state.h).
#pragma once

struct ColourPair;
struct VirtualWindow;
struct Window;

// Makes a virtual window of vcol x vrow zero cells and stores it in *where.
// Returns its handle 1..254; kNoRecordMemory, kNoCellMemory or kTableFull.
int create_virtual(VirtualWindow **where, int vcol, int vrow);
// Frees the virtual window, unlinks its window and stores null in *where.
// Returns 0; kWindowRefused when *where holds no virtual window.
int destroy_virtual(VirtualWindow **where);
// Links the window and the virtual window (undoing either one's earlier link),
// starts the viewport at virtual cell (column, row), negative values counting
// as 0, and copies the visible part into the interior.  Returns 0.
int attach_virtual(Window *w, VirtualWindow *v, int column, int row);
// As fill_window, over every cell of the virtual window; the attached window
// is not touched.  Returns 0; kWindowRefused when a -1 colour has nothing to
// come from.
int fill_virtual(VirtualWindow *v, ColourPair *colours, int foreground, int background,
                 int character);
// Writes virtual cell (column, row), and through to the window and the screen
// where it is in view.  Returns 0; kWindowRefused for a cell outside the
// virtual window.
int put_virtual_char(VirtualWindow *v, int column, int row, int foreground, int background,
                     int character);
// put_virtual_char for each character from (column, row) to the right; stops
// at the first refused cell.  Returns 0; kWindowRefused when the text was
// cut there.
int put_virtual_text(VirtualWindow *v, int column, int row, int foreground, int background,
                     const char *text);
