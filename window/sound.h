// The speaker and the BIOS clock tick (18.2 a second, counted from midnight).
#pragma once

// Starts the speaker at the frequency in hertz, or stops it for 0.
void sound_tone(int hz);
// Waits until ticks clock ticks have passed.  Returns the ticks counted.
int wait_ticks(int ticks);
