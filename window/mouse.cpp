// The mouse driver as the program uses it, and the dispatcher through which
// the driver calls the program's handler.  The driver calls its event entry
// from the key-wait loop, on the program's own stack, so the private stack
// the installer is given has no part to play; what the dispatcher keeps is
// that the handler gets a copy of the event's registers and never runs
// nested.
#include "window/mouse.h"

#include "window/state.h"

namespace {

constexpr int16_t kTwoButtons = -1;  // a reset's BX of FFFFh

// The entry the driver calls: drops the event while the handler runs, else
// calls the handler with a copy of the registers and copies them back.
void dispatch(MouseRegisters *registers) {
  MouseDispatcher &dispatcher = the_windows.dispatcher;
  if (dispatcher.depth >= dispatcher.limit) return;
  ++dispatcher.depth;
  MouseRegisters copy = *registers;
  if (dispatcher.handler) dispatcher.handler(&copy);
  *registers = copy;
  --dispatcher.depth;
}

}  // namespace

int check_mouse() {
  int16_t &state = the_windows.mouse_state;
  if (state != kMouseUnchecked) return state;
  if (!the_mouse.loaded) {
    state = kNoMouseDriver;
    return state;
  }
  MouseCall reset{};
  reset.ax = 0;
  mouse_interrupt(&reset);
  if (reset.ax == 0)
    state = kNoMouse;
  else
    state = static_cast<int16_t>(reset.bx) == kTwoButtons ? 2 : static_cast<int16_t>(reset.bx);
  return state;
}

int ask_mouse_driver(const MouseCall *in, MouseCall *out) {
  if (the_windows.mouse_state == kMouseUnchecked) check_mouse();
  if (the_windows.mouse_state < 1) return kMouseUnusable;
  MouseCall call = *in;
  mouse_interrupt(&call);
  *out = call;
  return 0;
}

int hide_mouse(int hide) {
  if (hide != 0 && hide != 1) return 1;
  MouseCall call{};
  call.ax = hide ? 2 : 1;
  return ask_mouse_driver(&call, &call);
}

int place_mouse(int vertical, int horizontal) {
  MouseCall call{};
  call.ax = 4;
  call.cx = static_cast<uint16_t>(horizontal);
  call.dx = static_cast<uint16_t>(vertical);
  return ask_mouse_driver(&call, &call);
}

int set_mouse_handler(MouseEventEntry entry, int event_bits) {
  MouseCall call{};
  call.ax = 0x0C;
  call.cx = static_cast<uint16_t>(event_bits);
  call.entry = entry;
  return ask_mouse_driver(&call, &call);
}

int install_mouse_handler(MouseHandler handler, int event_bits, void *stack_area,
                          int stack_size, int mode) {
  (void)stack_area;
  (void)stack_size;
  if (check_mouse() <= 0) return kMouseUnusable;
  MouseDispatcher &dispatcher = the_windows.dispatcher;
  if (mode == 1) {
    if (!dispatcher.handler) return 5;
    dispatcher.handler = nullptr;
    return set_mouse_handler(nullptr, 0);
  }
  if (mode != 0) return 1;
  if (dispatcher.handler) return 4;
  dispatcher.handler = handler;
  dispatcher.depth = 0;
  dispatcher.limit = 1;
  int result = set_mouse_handler(dispatch, event_bits);
  if (result != 0) dispatcher.handler = nullptr;
  return result;
}
