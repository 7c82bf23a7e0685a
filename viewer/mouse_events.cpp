// The mouse handler and its installation.  The handler runs from the key
// wait, never nested; it only stores the click, counts it and puts the key
// that stands for it into the keyboard buffer.
#include "viewer/mouse_events.h"

#include "support/click_keys.h"
#include "support/messages.h"
#include "window/keyboard.h"
#include "window/mouse.h"

uint32_t mouse_event_count = 0;
int16_t mouse_busy = 0;

namespace {

// The handler's own stack, as the driver's dispatcher is given it.
constexpr int kMouseStackSize = 1000;
char mouse_stack[kMouseStackSize];

}  // namespace

void install_the_mouse() {
  mouse_state = -1;
  check_mouse();
  install_mouse_handler(mouse_event_handler, kMouseLeftPressed, mouse_stack, kMouseStackSize, 1);
  if (mouse_state == 0) {
    Mdump("No mouse driver");
    return;
  }
  int result = install_mouse_handler(mouse_event_handler, kMouseLeftPressed, mouse_stack,
                                     kMouseStackSize, 0);
  Mdump("mouse handler installed %d", result);
  place_mouse(0, 640);
  hide_mouse(0);
}

void mouse_event_handler(MouseRegisters *registers) {
  if (mouse_busy) {
    mouse_busy = 0;
    return;
  }
  mouse_busy = 1;
  ++mouse_event_count;
  mouse_click_row = registers->dx / 8;
  mouse_click_column = registers->cx / 8;
  Mdump("\nmouse at row %d, col %d", mouse_click_row, mouse_click_column);
  flush_keys();
  ORVstuff_buffer_for_mouse();
  mouse_busy = 0;
}
