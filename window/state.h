// The window layer's state, in one record: the tables of windows and
// virtual windows, the levels and the owner map of the screen, the
// background window, the screen state of the video adapter, the mouse state
// and the dispatcher of the mouse driver's events.  One instance, the_windows;
// reset_windows makes it as at start.  The hooks the layer calls are
// gathered in window_hooks.
#pragma once
#include <cstdint>

#include "window/mouse.h"
#include "window/screen.h"
#include "window/window.h"

// The dispatcher block: the program's installed mouse handler and its
// nesting bookkeeping.
struct MouseDispatcher {
  MouseHandler handler = nullptr;  // null when none is installed
  int16_t depth = 0;               // calls running; 0 when idle
  int16_t limit = 1;               // calls that may run at once
};

struct WindowState {
  // Live windows by handle; slot 0 is never used.
  Window *window_table[kWindowSlots] = {};
  // Live virtual windows by handle; slot 0 is never used.
  VirtualWindow *virtual_table[kWindowSlots] = {};
  // Displayed windows by level, front (1) to back; the background window
  // holds slot top_level + 1 and slot 255.
  Window *level_table[256] = {};
  // Highest level in use by ordinary windows; 0 when none is displayed.
  int16_t top_level = 0;
  // Handle of the window visible in each screen cell, [row][column]; 0 where
  // none.
  uint8_t owner_map[kMaxScreenRows][kMaxScreenColumns] = {};
  // The full-screen window behind all others, made by save_screen; null
  // before.
  Window *background_window = nullptr;

  // The one screen state of the program, filled by init_screen.
  ScreenState screen_state;

  // The mouse: kMouseUnchecked until check_mouse has asked, then the
  // driver's answer; and the block through which it calls the handler.
  int16_t mouse_state = kMouseUnchecked;
  MouseDispatcher dispatcher;
};

// The window layer's state.
extern WindowState the_windows;

// The routines the program above gives the window layer.
struct WindowHooks {
  // Called by init_screen once the adapter is known, so that what the
  // program names for it can follow (the viewer fixes its named colours).
  // Unset, nothing is called.
  void (*adapter_detected)() = nullptr;
};

// The window layer's hooks.
extern WindowHooks window_hooks;

// Gives every window and virtual window back to the heap and makes the
// record as at start.  The screen keeps what it shows; the hooks stay.
void reset_windows();
