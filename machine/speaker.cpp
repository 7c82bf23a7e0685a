// The PC speaker: timer channel 2 and the gate bits of port 61h.
#include "machine/speaker.h"

#include "machine/face.h"

uint16_t speaker_divisor = 0;
uint32_t speaker_tones = 0;

namespace {

constexpr uint8_t kSpeakerBits = 0x03;  // timer gate and speaker data
uint8_t port61 = 0;
bool low_byte_next = true;  // channel 2 takes its divisor low byte first

}  // namespace

void speaker_port_out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x43:
      if ((value & 0xC0) == 0x80) low_byte_next = true;  // channel 2 selected
      break;
    case 0x42:
      if (low_byte_next)
        speaker_divisor = static_cast<uint16_t>((speaker_divisor & 0xFF00) | value);
      else
        speaker_divisor = static_cast<uint16_t>((speaker_divisor & 0x00FF) | value << 8);
      low_byte_next = !low_byte_next;
      break;
    case 0x61: {
      bool was_on = (port61 & kSpeakerBits) == kSpeakerBits;
      port61 = value;
      if (!was_on && (port61 & kSpeakerBits) == kSpeakerBits) {
        ++speaker_tones;
        face_bell();
      }
      break;
    }
    default:
      break;
  }
}

uint8_t speaker_port_in(uint16_t port) { return port == 0x61 ? port61 : 0xFF; }

void speaker_reset() {
  port61 = 0;
  speaker_divisor = 0;
  speaker_tones = 0;
  low_byte_next = true;
}
