// The mouse driver as the program uses it: finding it, showing and hiding its
// cursor, placing it, and one call of the program's handler per left-button
// press.  Positions are in pixels, a text cell being 8 x 8: CX = 8 x column,
// DX = 8 x row.
#pragma once
#include <cstdint>

#include "machine/mouse.h"

// The mouse state (the window layer's record holds it, window/state.h) is
// one of these or the number of buttons; the values are the original's.
enum MouseState : int16_t {
  kMouseUnchecked = -1,  // not yet determined
  kNoMouseDriver = -2,   // no mouse interrupt
  kNoMouse = 0,          // the driver reports no mouse
};
// What a mouse call returns without calling the driver when there is no
// usable mouse (the original's value).
constexpr int kMouseUnusable = -2;

// The program's event handler: called with the registers of the event.
using MouseHandler = void (*)(MouseRegisters *registers);

// Determines the mouse state if it is kMouseUnchecked.  Returns the mouse
// state.
int check_mouse();
// Calls the mouse driver with *in and copies the registers back into *out.
// Returns 0; kMouseUnusable (without calling) when there is no usable mouse.
int ask_mouse_driver(const MouseCall *in, MouseCall *out);
// Hides (1) or shows (0) the mouse cursor.  Returns what ask_mouse_driver
// returns, or 1 for any other argument.
int hide_mouse(int hide);
// Moves the mouse to the pixel position.  Returns what ask_mouse_driver returns.
int place_mouse(int vertical, int horizontal);
// Gives the driver the entry to call for the events in the bits (null and 0
// remove it).  Returns what ask_mouse_driver returns.
int set_mouse_handler(MouseEventEntry entry, int event_bits);
// Installs (mode 0) or removes (mode 1) the program's handler for the events
// in the bits; the handler runs without re-entry, from the key-wait loop on
// the program's own stack (the stack area and size are not needed).  Returns
// kMouseUnusable without a mouse, 1 for a mode neither 0 nor 1, 4 to install
// while one is installed, 5 to remove while none is, else the result of
// set_mouse_handler.
int install_mouse_handler(MouseHandler handler, int event_bits, void *stack_area,
                          int stack_size, int mode);
