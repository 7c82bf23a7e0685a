// The data-entry layer's state, in one record: the two key labels all forms
// share and the key that ended the last form.  One instance, the_forms;
// reset_forms makes it as at start.  The hooks the layer calls are gathered
// in form_hooks.
#pragma once

struct KeyLabel;

struct FormState {
  // The labels "CtrlH ITEM HELP" and "CtrlP PICK LIST", made by the first
  // form and kept until free_custom_screen forgets them; appended to the
  // running form's labels while its current field offers item help or a
  // pick list.
  KeyLabel *help_label = nullptr;
  KeyLabel *pick_label = nullptr;
  // The character code of the key that ended the last form run: Esc (1Bh)
  // or Enter (0Dh).
  int custom_ending_character = 0;
};

// The data-entry layer's state.
extern FormState the_forms;

// The routines the program above gives the data-entry layer.
struct FormHooks {
  // Shows the card of the card file until the user leaves it (the viewer
  // gives orvht); F1 in a form shows the help card "Custom Data Entry Help"
  // through it.  Returns 1 when the card was shown.  Unset, F1 does nothing.
  int (*show_card)(const char *file, const char *card_name) = nullptr;
};

// The data-entry layer's hooks.
extern FormHooks form_hooks;

// Makes the record as at start, and the support library's and the window
// layer's too (reset_support), whose labels and windows the record's point
// at.  The shared labels are forgotten, not freed (reset_support).  The
// hooks stay.
void reset_forms();
