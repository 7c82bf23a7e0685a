// Keys from the keyboard service and stuffing into the BIOS keyboard buffer.
#include "window/keyboard.h"

#include "machine/keyboard_buffer.h"

// Reading goes through the BIOS service, while stuff_key bypasses it and moves the ring buffer's
// head or tail itself.
int read_key(uint16_t *scan) {
  uint16_t word = bios_read_key();
  if (scan) *scan = word >> 8;
  return word & 0xFF;
}

int key_waiting(uint8_t *character, uint8_t *scan) {
  uint16_t word;
  if (!bios_key_waiting(&word)) return 0;
  *character = static_cast<uint8_t>(word & 0xFF);
  *scan = static_cast<uint8_t>(word >> 8);
  return 1;
}

int flush_keys() {
  int taken = 0;
  uint8_t character, scan;
  while (key_waiting(&character, &scan)) {
    // key_waiting only looks, so this read is what removes the key and lets the loop end.
    read_key(nullptr);
    ++taken;
  }
  return taken;
}

int stuff_key(int where, int character, int scan) {
  uint16_t word = static_cast<uint16_t>((scan & 0xFF) << 8 | (character & 0xFF));
  if (where == 0) {
    uint16_t head = static_cast<uint16_t>(the_keyboard.head - 2);
    // Stepping back from the first slot wraps to the last: 1Eh - 2 = 1Ch becomes 3Ch.
    if (head < kKeyBufferStart) head = kKeyBufferLast;
    if (head == the_keyboard.tail) return 1;
    key_buffer_store(head, word);
    the_keyboard.head = head;
    return 0;
  }
  if (where == 1) {
    uint16_t tail = static_cast<uint16_t>(the_keyboard.tail + 2);
    if (tail >= kKeyBufferEnd) tail = kKeyBufferStart;
    // Equal head and tail mean an empty buffer, so one slot stays unused and 16 slots hold 15
    // keys.
    if (tail == the_keyboard.head) return 1;
    key_buffer_store(the_keyboard.tail, word);
    the_keyboard.tail = tail;
    return 0;
  }
  return 2;
}

int shift_flags(int bits) { return bios_shift_flags() & bits; }
