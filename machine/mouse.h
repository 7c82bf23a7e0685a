// The mouse driver (interrupt 33h) as the programs see it.  Positions are in
// pixels, a text cell being 8 x 8: a press on screen cell (column, row) is at
// CX = 8 x column, DX = 8 x row.  The terminals draw their own pointer, so the
// driver's cursor is bookkeeping.  The event entry runs from the key-wait
// loop, once per press, never nested.
#pragma once
#include <cstdint>

// The registers the driver passes to the event entry, in this order.
struct MouseRegisters {
  uint16_t ax;     // event condition bits (2: left button pressed)
  uint16_t bx;     // button state (bit 0: left)
  uint16_t cx;     // horizontal position in pixels
  uint16_t dx;     // vertical position in pixels
  uint16_t si, di; // mickey counts
  uint16_t ds, es, ss, cs, flags, bp, sp, ip;
};

// The routine the driver calls for an event.
using MouseEventEntry = void (*)(MouseRegisters *registers);

// The registers of a call to the driver; entry stands for ES:DX of
// function 0Ch.
struct MouseCall {
  uint16_t ax, bx, cx, dx, si, di, ds, es;
  MouseEventEntry entry;
};

// Event bit of a left-button press.
constexpr uint16_t kMouseLeftPressed = 0x02;

// The mouse driver's state.  One instance, the_mouse; mouse_driver_set
// loads or unloads the driver, reset.
struct MouseDriver {
  // True when interrupt 33h leads to a driver (the terminal face with mouse
  // reporting, unless QX_NOMOUSE is set, or the headless face).
  bool loaded = false;
  // The driver's cursor counter: the cursor shows while it is 0.
  int16_t cursor_level = -1;
  // The driver's pointer position in pixels.
  uint16_t x = 0, y = 0;
  // The event entry of function 0Ch and the events it asks for.
  MouseEventEntry entry = nullptr;
  uint16_t mask = 0;
  // True while the event entry runs.
  bool entry_running = false;
  bool operator==(const MouseDriver &) const = default;
};
extern MouseDriver the_mouse;

// Loads (true) or unloads the driver; either way it starts reset.
void mouse_driver_set(bool loaded);
// Interrupt 33h: functions 0 (reset: AX FFFFh, BX FFFFh for two buttons), 1 (show),
// 2 (hide), 4 (place at CX, DX) and 0Ch (event entry with mask CX).  Other
// functions leave the registers as they are.
void mouse_interrupt(MouseCall *registers);
// A left press on screen cell (column, row): calls the event entry if it asks
// for left presses and is not already running.
void mouse_press(int column, int row);

// The keys the driver types for the wheel: the programs ask for left presses
// only, so a notch of the wheel arrives as a key, as wheel mouse drivers
// gave it to programs that knew nothing of wheels.  No key of the PC
// keyboard has these scan codes; the character code is 0.
constexpr uint8_t kWheelUpScan = 0xF8;
constexpr uint8_t kWheelDownScan = 0xF9;
// Turns of the wheel over screen cell (column, row), towards the user
// (notches > 0) or away: the pointer moves there and one key per notch
// goes to the back of the keyboard buffer.
void mouse_wheel(int column, int row, int notches);
