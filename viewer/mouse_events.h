// The display program's mouse: installing its handler for left-button
// presses and the handler itself, which stores the clicked text cell in
// mouse_click_row and mouse_click_column (support/click_keys.h) and lets
// ORVstuff_buffer_for_mouse turn the click into a key in the keyboard buffer.
#pragma once
#include <cstdint>

#include "machine/mouse.h"

// Mouse events handled so far.
extern uint32_t mouse_event_count;
// Set while an event is being handled; an event arriving meanwhile is dropped.
extern int16_t mouse_busy;

// Checks the mouse again, removes any handler installed and, when there is a
// mouse, installs mouse_event_handler, places the mouse cursor at the top
// right corner and shows it.
void install_the_mouse();
// The handler run for each left-button press.
void mouse_event_handler(MouseRegisters *registers);
