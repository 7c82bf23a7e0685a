// Scrolling a window's interior, and moving the viewport of its virtual
// window up, down and sideways.  Rows and columns are interior-relative; the
// viewport's start is a virtual cell (column, row).  The records are the
// window layer's (window/window.h), as are the return codes.
#pragma once

struct Window;

// Scrolls the interior by lines (positive moves the contents up), filling
// uncovered rows with spaces in foreground + 16 x background; with a virtual
// window attached, moves its viewport instead, never past the last page nor
// before the first row.  Returns the new start row of the attached virtual
// window, or 0.
int scroll_window(Window *w, int lines, int foreground, int background);
// Moves the viewport of the attached virtual window sideways by columns, never
// past the last columns nor before the first.  Returns the new start column;
// kWindowRefused when no virtual window is attached.
int pan_window(Window *w, int columns);
