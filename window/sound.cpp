// The speaker through timer channel 2 and port 61h, and waiting clock ticks.
#include "window/sound.h"

#include <cstdint>

#include "machine/clock.h"
#include "machine/speaker.h"

// Turns a frequency into a timer divisor behind the speaker's gate bits, and waits by polling the
// clock, idling between polls.
void sound_tone(int hz) {
  uint8_t gate = speaker_port_in(0x61);
  if (hz <= 0) {
    speaker_port_out(0x61, static_cast<uint8_t>(gate & ~0x03));
    return;
  }
  speaker_port_out(0x61, static_cast<uint8_t>(gate | 0x03));
  speaker_port_out(0x43, 0xB6);
  // 440 Hz gives 2711, sent as 0x97 then 0x0A; 18 Hz and below exceed 16 bits and are capped.
  long divisor = 1193180L / hz;
  if (divisor > 0xFFFF) divisor = 0xFFFF;
  speaker_port_out(0x42, static_cast<uint8_t>(divisor & 0xFF));
  speaker_port_out(0x42, static_cast<uint8_t>(divisor >> 8));
}

int wait_ticks(int ticks) {
  if (ticks <= 0) return 0;
  uint16_t wanted = static_cast<uint16_t>(ticks > 0xFFFF ? 0xFFFF : ticks);
  uint32_t start = clock_ticks();
  uint16_t elapsed = 0;
  for (;;) {
    uint32_t now = clock_ticks();
    // A count below the start means that midnight has reset it.
    if (now < start) now += kTicksPerDay;
    elapsed = static_cast<uint16_t>(now - start);
    if (elapsed >= wanted) return elapsed;
    clock_idle();
  }
}
