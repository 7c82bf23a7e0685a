// Taking the screen at start-up: the windowed state, the adapter, the
// cleared screen kept as the background window, bright backgrounds, no
// text cursor, and the frame's three one-row windows (status line at row
// 24, a third line not shown, title line at row 0).
#include "viewer/screen_setup.h"

#include <cstdio>

#include "machine/face.h"
#include "support/colours.h"
#include "support/messages.h"
#include "viewer/start_up.h"
#include "window/screen.h"
#include "window/window.h"

namespace {

// The colours the line windows remember (fill_window keeps a pointer).
ColourPair status_colours;
ColourPair title_colours;

// Makes one 80 x 1 line; false (the pointer left null) when there is no
// memory for it.
bool make_line(Window **where) {
  if (create_window(where, 80, 1) > 0) return true;
  *where = nullptr;
  return false;
}

}  // namespace

void set_up_screen() {
  if (ORVscreen_state != 'U') return;
  ORVscreen_state = 'W';
  // What was printed so far stays on the user's screen, not the program's.
  fflush(stdout);
  face_open();
  init_screen();
  clear_screen(15, 0);
  save_screen(screen_state.columns, screen_state.rows);
  if (screen_state.cga_active) screen_state.retrace_sync = true;
  set_blink(0);
  show_cursor(0);
  if (colours_missing) Muser("Could not find qxcolor.dat, using default colors");

  if (make_line(&Mstatus_window)) {
    status_colours = colour_table[kSlotBottom];
    fill_window(Mstatus_window, &status_colours, status_colours.foreground,
                status_colours.background, -1);
    display_window(Mstatus_window, 0, kStatusRow, 1);
  }
  make_line(&Mthird_window);
  if (make_line(&Mtitle_window)) {
    title_colours = colour_table[kSlotTop];
    fill_window(Mtitle_window, &title_colours, title_colours.foreground,
                title_colours.background, -1);
    Mdisplay_title(ORVtitle);
    display_window(Mtitle_window, 0, kTitleRow, 1);
  }
}
