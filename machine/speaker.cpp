// The PC speaker: timer channel 2 and the gate bits of port 61h.
#include "machine/speaker.h"

#include "machine/face.h"

constinit Speaker the_speaker;

namespace {

constexpr uint8_t kSpeakerBits = 0x03;  // timer gate and speaker data

}  // namespace

void speaker_port_out(uint16_t port, uint8_t value) {
  Speaker &s = the_speaker;
  switch (port) {
    case 0x43:
      if ((value & 0xC0) == 0x80) s.low_byte_next = true;  // channel 2 selected
      break;
    case 0x42:
      if (s.low_byte_next)
        s.divisor = static_cast<uint16_t>((s.divisor & 0xFF00) | value);
      else
        s.divisor = static_cast<uint16_t>((s.divisor & 0x00FF) | value << 8);
      s.low_byte_next = !s.low_byte_next;
      break;
    case 0x61: {
      bool was_on = (s.port61 & kSpeakerBits) == kSpeakerBits;
      s.port61 = value;
      if (!was_on && (s.port61 & kSpeakerBits) == kSpeakerBits) {
        ++s.tones;
        face_bell();
      }
      break;
    }
    default:
      break;
  }
}

uint8_t speaker_port_in(uint16_t port) { return port == 0x61 ? the_speaker.port61 : 0xFF; }

void speaker_reset() { the_speaker = Speaker{}; }
