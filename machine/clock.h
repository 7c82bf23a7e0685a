// The BIOS clock tick: 1193180 / 65536 (about 18.2) ticks a second, counted
// from midnight as at 0040:006C; the count goes back to 0 at midnight.
#pragma once
#include <cstdint>

// Ticks in a day: the count runs 0 .. kTicksPerDay - 1.
constexpr uint32_t kTicksPerDay = 0x1800B0;

// The tick count now: from the monotonic clock and the local time of day at
// the first reading, or from the virtual clock.
uint32_t clock_ticks();
// Lets time pass until the next tick: sleeps on the real clock, advances the
// virtual clock by one tick.
void clock_idle();
// Runs on a virtual clock from the given count: waits take no real time.
void clock_use_virtual(uint32_t ticks);
// Runs on the real clock (the default).
void clock_use_real();
