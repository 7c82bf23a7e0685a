// The data-entry layer's record, its hooks, and its reset.
#include "entry/state.h"

#include "support/state.h"

FormState the_forms;
FormHooks form_hooks;

void reset_forms() {
  the_forms = FormState{};
  reset_support();
}
