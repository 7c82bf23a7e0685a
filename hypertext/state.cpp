// The hypertext engine's record, its hooks, and its reset.
#include "hypertext/state.h"

#include "entry/state.h"

EngineState the_engine;
EngineHooks engine_hooks;

void reset_engine() {
  the_engine = EngineState{};
  reset_forms();
}
