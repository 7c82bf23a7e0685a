// The PC speaker: timer channel 2 (ports 42h and 43h) and the speaker gate
// bits 0 and 1 of port 61h.  Switching the speaker on rings the face's bell
// once (the terminal bell; the headless face only counts it).
#pragma once
#include <cstdint>

// Writes a byte to port 42h, 43h or 61h; other ports are ignored.
void speaker_port_out(uint16_t port, uint8_t value);
// Reads port 61h (other ports read FFh).
uint8_t speaker_port_in(uint16_t port);
// The divisor last programmed into channel 2.
extern uint16_t speaker_divisor;
// How many times the speaker was switched on.
extern uint32_t speaker_tones;
// Silences the speaker and forgets the divisor and the count.
void speaker_reset();
