// The mouse driver of interrupt 33h.  Pixel positions; a text cell is 8 x 8.
#include "machine/mouse.h"

#include "machine/keyboard_buffer.h"

bool mouse_driver_loaded = false;
int16_t mouse_cursor_level = -1;
uint16_t mouse_x = 0, mouse_y = 0;

namespace {

MouseEventEntry event_entry = nullptr;
uint16_t event_mask = 0;
bool entry_running = false;

void reset_driver() {
  mouse_cursor_level = -1;
  mouse_x = mouse_y = 0;
  event_entry = nullptr;
  event_mask = 0;
}

}  // namespace

void mouse_driver_set(bool loaded) {
  mouse_driver_loaded = loaded;
  reset_driver();
}

void mouse_interrupt(MouseCall *r) {
  if (!mouse_driver_loaded) return;
  switch (r->ax) {
    case 0x00:  // reset: present; BX FFFFh is the answer for two buttons
      reset_driver();
      r->ax = 0xFFFF;
      r->bx = 0xFFFF;
      break;
    case 0x01:  // show the cursor
      if (mouse_cursor_level < 0) ++mouse_cursor_level;
      break;
    case 0x02:  // hide the cursor
      --mouse_cursor_level;
      break;
    case 0x04:  // place the pointer
      mouse_x = r->cx;
      mouse_y = r->dx;
      break;
    case 0x0C:  // event entry and mask
      event_entry = r->entry;
      event_mask = r->cx;
      break;
    default:
      break;
  }
}

void mouse_press(int column, int row) {
  if (!mouse_driver_loaded) return;
  mouse_x = static_cast<uint16_t>(8 * column);
  mouse_y = static_cast<uint16_t>(8 * row);
  if (!event_entry || !(event_mask & kMouseLeftPressed) || entry_running) return;
  MouseRegisters registers{};
  registers.ax = kMouseLeftPressed;
  registers.bx = 1;
  registers.cx = mouse_x;
  registers.dx = mouse_y;
  entry_running = true;
  event_entry(&registers);
  entry_running = false;
}

void mouse_wheel(int column, int row, int notches) {
  if (!mouse_driver_loaded) return;
  mouse_x = static_cast<uint16_t>(8 * column);
  mouse_y = static_cast<uint16_t>(8 * row);
  for (int i = 0; i < (notches < 0 ? -notches : notches); ++i)
    keyboard_type(0, notches < 0 ? kWheelUpScan : kWheelDownScan, 0);
}
