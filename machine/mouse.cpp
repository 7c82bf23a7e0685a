// The mouse driver of interrupt 33h.  Pixel positions; a text cell is 8 x 8.
#include "machine/mouse.h"

#include "machine/keyboard_buffer.h"

constinit MouseDriver the_mouse;

namespace {

// Function 0: the driver stays, its cursor, pointer and event entry reset.
void reset_driver() {
  the_mouse.cursor_level = -1;
  the_mouse.x = the_mouse.y = 0;
  the_mouse.entry = nullptr;
  the_mouse.mask = 0;
}

}  // namespace

void mouse_driver_set(bool loaded) {
  the_mouse = MouseDriver{};
  the_mouse.loaded = loaded;
}

void mouse_interrupt(MouseCall *r) {
  MouseDriver &m = the_mouse;
  if (!m.loaded) return;
  switch (r->ax) {
    case 0x00:  // reset: present; BX FFFFh is the answer for two buttons
      reset_driver();
      r->ax = 0xFFFF;
      r->bx = 0xFFFF;
      break;
    case 0x01:  // show the cursor
      if (m.cursor_level < 0) ++m.cursor_level;
      break;
    case 0x02:  // hide the cursor
      --m.cursor_level;
      break;
    case 0x04:  // place the pointer
      m.x = r->cx;
      m.y = r->dx;
      break;
    case 0x0C:  // event entry and mask
      m.entry = r->entry;
      m.mask = r->cx;
      break;
    default:
      break;
  }
}

void mouse_press(int column, int row) {
  MouseDriver &m = the_mouse;
  if (!m.loaded) return;
  m.x = static_cast<uint16_t>(8 * column);
  m.y = static_cast<uint16_t>(8 * row);
  if (!m.entry || !(m.mask & kMouseLeftPressed) || m.entry_running) return;
  MouseRegisters registers{};
  registers.ax = kMouseLeftPressed;
  registers.bx = 1;
  registers.cx = m.x;
  registers.dx = m.y;
  m.entry_running = true;
  m.entry(&registers);
  m.entry_running = false;
}

void mouse_wheel(int column, int row, int notches) {
  MouseDriver &m = the_mouse;
  if (!m.loaded) return;
  m.x = static_cast<uint16_t>(8 * column);
  m.y = static_cast<uint16_t>(8 * row);
  for (int i = 0; i < (notches < 0 ? -notches : notches); ++i)
    keyboard_type(0, notches < 0 ? kWheelUpScan : kWheelDownScan, 0);
}
