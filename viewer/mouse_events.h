// The display program's mouse: installing its handler for left-button
// presses and the handler itself, which stores the clicked text cell in
// mouse_click_row and mouse_click_column (support/click_keys.h) and lets
// ORVstuff_buffer_for_mouse turn the click into a key in the keyboard buffer.
// The events handled, the busy flag and the handler's stack are the display
// program's record's (viewer/state.h).
#pragma once
#include "machine/mouse.h"

// Checks the mouse again, removes any handler installed and, when there is a
// mouse, installs mouse_event_handler, places the mouse cursor at the top
// right corner and shows it.
void install_the_mouse();
// The handler run for each left-button press.
void mouse_event_handler(MouseRegisters *registers);
