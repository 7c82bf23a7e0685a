// The BIOS keyboard buffer (offsets 1Eh..3Ch of segment 0040h) and the
// keyboard service of interrupt 16h.
#include "machine/keyboard_buffer.h"

#include "machine/face.h"

// A ring of key words with parallel shift flags: keyboard_type writes at the tail, bios_read_key
// takes from the head, and both advance through next_offset, which wraps. key_buffer_store
// overwrites a slot without moving either end.
constinit KeyboardBuffer the_keyboard;

namespace {

bool is_slot(uint16_t offset) {
  return offset >= kKeyBufferStart && offset <= kKeyBufferLast && offset % 2 == 0;
}

int slot_of(uint16_t offset) { return (offset - kKeyBufferStart) / 2; }

uint16_t next_offset(uint16_t offset) {
  // From the last slot, 3Ch + 2 = 3Eh wraps to 1Eh.
  offset += 2;
  return offset >= kKeyBufferEnd ? kKeyBufferStart : offset;
}

}  // namespace

uint16_t key_buffer_word(uint16_t offset) {
  return is_slot(offset) ? the_keyboard.words[slot_of(offset)] : 0;
}

void key_buffer_store(uint16_t offset, uint16_t word) {
  if (!is_slot(offset)) return;
  the_keyboard.words[slot_of(offset)] = word;
  // Clears the flags left by an earlier key in this slot.
  the_keyboard.shifts[slot_of(offset)] = 0;
}

void key_buffer_reset() { the_keyboard = KeyboardBuffer{}; }

bool keyboard_type(uint8_t character, uint8_t scan, uint8_t shift) {
  KeyboardBuffer &k = the_keyboard;
  uint16_t tail = next_offset(k.tail);
  // One slot stays free, because head equal to tail means empty: sixteen slots hold fifteen keys.
  if (tail == k.head) return false;
  k.words[slot_of(k.tail)] = static_cast<uint16_t>(scan << 8 | character);
  k.shifts[slot_of(k.tail)] = shift;
  k.tail = tail;
  return true;
}

uint16_t bios_read_key() {
  KeyboardBuffer &k = the_keyboard;
  while (k.head == k.tail) face_wait_for_input();
  int slot = slot_of(k.head);
  // Only taking a key updates the flags; after a peek with bios_key_waiting, bios_shift_flags
  // still gives the previous key's.
  k.shift_flags = k.shifts[slot];
  k.head = next_offset(k.head);
  return k.words[slot];
}

bool bios_key_waiting(uint16_t *word) {
  if (the_keyboard.head == the_keyboard.tail) return false;
  *word = the_keyboard.words[slot_of(the_keyboard.head)];
  return true;
}

uint8_t bios_shift_flags() { return the_keyboard.shift_flags; }
