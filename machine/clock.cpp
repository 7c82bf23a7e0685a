// The BIOS clock tick, counted from midnight.
#include "machine/clock.h"

#include <ctime>

namespace {

constexpr double kTicksPerSecond = 1193180.0 / 65536.0;

// The clock's state: which clock runs, the virtual count, and where the
// real clock started.
struct Clock {
  bool is_virtual = false;
  uint32_t virtual_ticks = 0;
  bool real_started = false;
  double start_seconds_of_day = 0;  // local time of day at the first reading
  double start_monotonic = 0;
};
// Constant initialization makes the clock usable even from other files' static constructors.
constinit Clock the_clock;

double monotonic_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

void start_real_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  time_t seconds = now.tv_sec;
  tm local{};
  localtime_r(&seconds, &local);
  the_clock.start_seconds_of_day =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
  the_clock.start_monotonic = monotonic_seconds();
  the_clock.real_started = true;
}

// The wall clock is read once, so later changes to the system time do not move the count. The
// result is not wrapped and keeps growing past midnight.
double real_ticks_since_midnight() {
  if (!the_clock.real_started) start_real_clock();
  double seconds =
      the_clock.start_seconds_of_day + (monotonic_seconds() - the_clock.start_monotonic);
  return seconds * kTicksPerSecond;
}

}  // namespace

uint32_t clock_ticks() {
  if (the_clock.is_virtual) return the_clock.virtual_ticks;
  // Wraps the days gone by: 25 hours give 1638583 ticks, less 1573040 leaves 65543, one hour past
  // midnight.
  return static_cast<uint64_t>(real_ticks_since_midnight()) % kTicksPerDay;
}

void clock_idle() {
  if (the_clock.is_virtual) {
    the_clock.virtual_ticks = (the_clock.virtual_ticks + 1) % kTicksPerDay;
    return;
  }
  double ticks = real_ticks_since_midnight();
  // The part of a tick still to run, in seconds: at 100.25 ticks, 0.75 / 18.2065 is about 0.041.
  double wait = (static_cast<uint64_t>(ticks) + 1 - ticks) / kTicksPerSecond;
  // At most about 55 ms, so whole seconds stay 0; the extra nanosecond makes up for the cast
  // rounding down.
  timespec pause{0, static_cast<long>(wait * 1e9) + 1};
  nanosleep(&pause, nullptr);
}

void clock_use_virtual(uint32_t ticks) {
  the_clock.is_virtual = true;
  the_clock.virtual_ticks = ticks % kTicksPerDay;
}

void clock_use_real() { the_clock.is_virtual = false; }
