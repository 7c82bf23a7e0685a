// Keys from the BIOS keyboard service and the BIOS keyboard buffer.  A key is
// the pair (character code, scan code); the character code is 0 for function
// and cursor keys.  The buffer holds 16 words at offsets 1Eh..3Ch of the BIOS
// data area, character in the low byte and scan code in the high byte.
#pragma once
#include <cstdint>

// Shift flags asked for by the program.
constexpr int kShiftRight = 0x01;
constexpr int kShiftLeft = 0x02;
constexpr int kNumLock = 0x20;

// Waits for a key (serving the screen and the mouse meanwhile), stores its
// scan code in *scan and returns its character code 0..255.
int read_key(uint16_t *scan);
// Looks at the next key without taking it.  Returns 1 with both codes stored
// when a key waits, else 0.
int key_waiting(uint8_t *character, uint8_t *scan);
// Takes every waiting key without waiting.  Returns how many were taken.
int flush_keys();
// Puts a key into the buffer at the front (where 0: it is read next) or the
// back (where 1).  Returns 0; 1 when the buffer is full (nothing written); 2
// when where is neither 0 nor 1.
int stuff_key(int where, int character, int scan);
// The shift and lock flags of the key last read, AND bits.
int shift_flags(int bits);
