// The BIOS keyboard buffer (offsets 1Eh..3Ch of segment 0040h) and the
// keyboard service of interrupt 16h.
#include "machine/keyboard_buffer.h"

#include "machine/face.h"

// Keys pass through a ring: keyboard_type writes at the tail, bios_read_key takes from the head.
// Both must stay even offsets within 1Eh..3Ch, because slot_of indexes the arrays with them
// unchecked.
uint16_t key_buffer_head = kKeyBufferStart;
uint16_t key_buffer_tail = kKeyBufferStart;
uint8_t keyboard_shift_flags = 0;

namespace {

constexpr int kSlots = (kKeyBufferEnd - kKeyBufferStart) / 2;
uint16_t slot_word[kSlots];
uint8_t slot_shift[kSlots];

bool is_slot(uint16_t offset) {
  return offset >= kKeyBufferStart && offset <= kKeyBufferLast && offset % 2 == 0;
}

int slot_of(uint16_t offset) { return (offset - kKeyBufferStart) / 2; }

// The ring wraps here: 3Ch + 2 gives 3Eh, which becomes 1Eh.
uint16_t next_offset(uint16_t offset) {
  offset += 2;
  return offset >= kKeyBufferEnd ? kKeyBufferStart : offset;
}

}  // namespace

uint16_t key_buffer_word(uint16_t offset) {
  return is_slot(offset) ? slot_word[slot_of(offset)] : 0;
}

void key_buffer_store(uint16_t offset, uint16_t word) {
  if (!is_slot(offset)) return;
  slot_word[slot_of(offset)] = word;
  // Clears the flags left by the slot's previous key.
  slot_shift[slot_of(offset)] = 0;
}

void key_buffer_reset() {
  key_buffer_head = kKeyBufferStart;
  key_buffer_tail = kKeyBufferStart;
  keyboard_shift_flags = 0;
  for (int i = 0; i < kSlots; ++i) slot_word[i] = slot_shift[i] = 0;
}

bool keyboard_type(uint8_t character, uint8_t scan, uint8_t shift) {
  uint16_t tail = next_offset(key_buffer_tail);
  // One slot stays unused, so 15 of the 16 can hold keys; filling the last would make head equal
  // tail and read as empty.
  if (tail == key_buffer_head) return false;
  // Scan 1Ch with character 0Dh makes 1C0Dh.
  slot_word[slot_of(key_buffer_tail)] = static_cast<uint16_t>(scan << 8 | character);
  slot_shift[slot_of(key_buffer_tail)] = shift;
  key_buffer_tail = tail;
  return true;
}

uint16_t bios_read_key() {
  while (key_buffer_head == key_buffer_tail) face_wait_for_input();
  int slot = slot_of(key_buffer_head);
  keyboard_shift_flags = slot_shift[slot];
  key_buffer_head = next_offset(key_buffer_head);
  return slot_word[slot];
}

// Leaves the head and keyboard_shift_flags alone, so the flags still belong to the key last taken.
bool bios_key_waiting(uint16_t *word) {
  if (key_buffer_head == key_buffer_tail) return false;
  *word = slot_word[slot_of(key_buffer_head)];
  return true;
}

uint8_t bios_shift_flags() { return keyboard_shift_flags; }
