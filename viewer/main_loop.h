// The main loop: the first card, shown again until the user agrees to quit.
#pragma once

// Shows the first card until the user agrees to quit; missing names are
// fatal.
void main_loop();
