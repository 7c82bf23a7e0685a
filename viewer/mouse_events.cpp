// The mouse handler and its installation.  The handler runs from the key
// wait, never nested; it only stores the click, counts it and puts the key
// that stands for it into the keyboard buffer.
#include "viewer/mouse_events.h"

#include "support/click_keys.h"
#include "support/messages.h"
#include "support/state.h"
#include "viewer/state.h"
#include "window/keyboard.h"
#include "window/mouse.h"
#include "window/state.h"

void install_the_mouse() {
  char *stack = the_viewer.mouse_stack;
  the_windows.mouse_state = kMouseUnchecked;
  check_mouse();
  install_mouse_handler(mouse_event_handler, kMouseLeftPressed, stack, kMouseStackSize, 1);
  if (the_windows.mouse_state == kNoMouse) {
    Mdump("No mouse driver");
    return;
  }
  int result =
      install_mouse_handler(mouse_event_handler, kMouseLeftPressed, stack, kMouseStackSize, 0);
  Mdump("mouse handler installed %d", result);
  place_mouse(0, 640);
  hide_mouse(0);
}

void mouse_event_handler(MouseRegisters *registers) {
  ViewerState &v = the_viewer;
  if (v.mouse_busy) {
    v.mouse_busy = 0;
    return;
  }
  v.mouse_busy = 1;
  ++v.mouse_event_count;
  the_support.mouse_click_row = static_cast<int16_t>(registers->dx / 8);
  the_support.mouse_click_column = static_cast<int16_t>(registers->cx / 8);
  Mdump("\nmouse at row %d, col %d", the_support.mouse_click_row, the_support.mouse_click_column);
  flush_keys();
  ORVstuff_buffer_for_mouse();
  v.mouse_busy = 0;
}
