// The display program's record and its reset.
#include "viewer/state.h"

#include "hypertext/state.h"

ViewerState the_viewer;

void reset_viewer() {
  the_viewer = ViewerState{};
  reset_engine();
}
