// The window layer's record, its hooks, and its reset.
#include "window/state.h"

#include "machine/heap.h"

WindowState the_windows;
WindowHooks window_hooks;

void reset_windows() {
  for (Window *w : the_windows.window_table) {
    if (!w) continue;
    heap_give(w->cells);
    heap_give(w);
  }
  for (VirtualWindow *v : the_windows.virtual_table) {
    if (!v) continue;
    heap_give(v->cells);
    heap_give(v);
  }
  the_windows = WindowState{};
}
