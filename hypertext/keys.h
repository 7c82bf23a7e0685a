// Card-defined function keys, for the users of all of them: a card's key
// block (hypertext/key_block.h), its labels on the status line
// (hypertext/card_labels.h), running a key's action (hypertext/key_actions.h)
// and the table of functions that cards call by name
// (hypertext/c_functions.h); with the status line's labels and the turning
// of mouse clicks into keys, which live below the forms that use them too
// (support/key_labels.h, support/click_keys.h).
#pragma once

#include "hypertext/c_functions.h"
#include "hypertext/card_labels.h"
#include "hypertext/key_actions.h"
#include "hypertext/key_block.h"
#include "support/click_keys.h"
#include "support/key_labels.h"
