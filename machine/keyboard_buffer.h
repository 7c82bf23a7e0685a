// The BIOS keyboard buffer and the keyboard service (interrupt 16h) as the
// programs see them.  Sixteen words at offsets 1Eh..3Ch of the BIOS data area
// (segment 0040h), the head offset at 001Ah and the tail offset at 001Ch; the
// buffer is empty when head equals tail.  A word holds the character code in
// the low byte and the scan code in the high byte.  With each word the
// machine keeps the shift flags of the key, so that the flags read after a
// key are those it was typed with.
#pragma once
#include <cstdint>

constexpr uint16_t kKeyBufferStart = 0x1E;  // first slot
constexpr uint16_t kKeyBufferLast = 0x3C;   // last slot
constexpr uint16_t kKeyBufferEnd = 0x3E;    // just past the last slot

constexpr int kKeyBufferSlots = (kKeyBufferEnd - kKeyBufferStart) / 2;

// The keyboard buffer's state.  One instance, the_keyboard; key_buffer_reset
// empties it.
struct KeyboardBuffer {
  // Head offset (0040:001A): the next key to be read.
  uint16_t head = kKeyBufferStart;
  // Tail offset (0040:001C): where the keyboard puts the next key.
  uint16_t tail = kKeyBufferStart;
  // Shift and lock flags of the key last read (the byte at 0040:0017).
  uint8_t shift_flags = 0;
  // The slots' key words, and the shift flags each key was typed with.
  uint16_t words[kKeyBufferSlots] = {};
  uint8_t shifts[kKeyBufferSlots] = {};
  bool operator==(const KeyboardBuffer &) const = default;
};
extern KeyboardBuffer the_keyboard;

// The key word in the slot at the offset (1Eh..3Ch; others read 0).
uint16_t key_buffer_word(uint16_t offset);
// Stores a key word with no shift flags into the slot at the offset.
void key_buffer_store(uint16_t offset, uint16_t word);
// Empties the buffer: head and tail at 1Eh, no shift flags.
void key_buffer_reset();
// What the keyboard interrupt does with a key typed: puts it at the back.
// Returns false (the key is lost) when the buffer is full.
bool keyboard_type(uint8_t character, uint8_t scan, uint8_t shift);

// Waits for a key (function 0), takes it and returns its word; the shift
// flags become the key's.
uint16_t bios_read_key();
// Looks at the next key (function 1): true with its word in *word, else false.
bool bios_key_waiting(uint16_t *word);
// The shift and lock flags (function 2).
uint8_t bios_shift_flags();
