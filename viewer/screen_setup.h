// Taking the screen at start-up.
#pragma once

// Takes the screen: state 'W', the adapter, the cleared screen kept as the
// background, bright backgrounds, no cursor, and the status, third and
// title lines.
void set_up_screen();
