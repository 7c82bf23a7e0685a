// The PC speaker: timer channel 2 (ports 42h and 43h) and the speaker gate
// bits 0 and 1 of port 61h.  Switching the speaker on rings the face's bell
// once (the terminal bell; the headless face only counts it).
#pragma once
#include <cstdint>

// Writes a byte to port 42h, 43h or 61h; other ports are ignored.
void speaker_port_out(uint16_t port, uint8_t value);
// Reads port 61h (other ports read FFh).
uint8_t speaker_port_in(uint16_t port);

// The speaker's state.  One instance, the_speaker; speaker_reset silences
// it and forgets the divisor and the count.
struct Speaker {
  // The divisor last programmed into channel 2.
  uint16_t divisor = 0;
  // How many times the speaker was switched on.
  uint32_t tones = 0;
  // Port 61h as last written.
  uint8_t port61 = 0;
  // Channel 2 takes its divisor low byte first.
  bool low_byte_next = true;
  bool operator==(const Speaker &) const = default;
};
extern Speaker the_speaker;

// Silences the speaker and forgets the divisor and the count.
void speaker_reset();
