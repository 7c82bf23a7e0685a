// Taking the screen at start-up: the windowed state, the adapter, the
// cleared screen kept as the background window, bright backgrounds, no
// text cursor, and the frame's three one-row windows (status line at row
// 24, a third line not shown, title line at row 0).
#include "viewer/screen_setup.h"

#include <cstdio>

#include "machine/face.h"
#include "support/colours.h"
#include "support/messages.h"
#include "support/state.h"
#include "viewer/start_up.h"
#include "viewer/state.h"
#include "window/screen.h"
#include "window/state.h"
#include "window/window.h"

namespace {

// Makes one 80 x 1 line; false (the pointer left null) when there is no
// memory for it.
bool make_line(Window **where) {
  if (create_window(where, 80, 1) > 0) return true;
  *where = nullptr;
  return false;
}

}  // namespace

void set_up_screen() {
  SupportState &s = the_support;
  ScreenState &screen = the_windows.screen_state;
  if (s.ORVscreen_state != 'U') return;
  s.ORVscreen_state = 'W';
  // What was printed so far stays on the user's screen, not the program's.
  fflush(stdout);
  face_open();
  init_screen();
  clear_screen(15, 0);
  save_screen(screen.columns, screen.rows);
  if (screen.cga_active) screen.retrace_sync = true;
  set_blink(0);
  show_cursor(0);
  if (s.colours_missing) Muser("Could not find qxcolor.dat, using default colors");

  if (make_line(&s.Mstatus_window)) {
    ColourPair &status = the_viewer.status_colours;
    status = s.colour_table[kSlotBottom];
    fill_window(s.Mstatus_window, &status, status.foreground, status.background, -1);
    display_window(s.Mstatus_window, 0, kStatusRow, 1);
  }
  make_line(&s.Mthird_window);
  if (make_line(&s.Mtitle_window)) {
    ColourPair &title = the_viewer.title_colours;
    title = s.colour_table[kSlotTop];
    fill_window(s.Mtitle_window, &title, title.foreground, title.background, -1);
    Mdisplay_title(the_viewer.ORVtitle);
    display_window(s.Mtitle_window, 0, kTitleRow, 1);
  }
}
