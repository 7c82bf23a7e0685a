// The BIOS clock tick, counted from midnight.
#include "machine/clock.h"

#include <ctime>

namespace {

// Gives ticks from one of two sources: the local time of day, read once and carried on by the
// monotonic clock, or a counter that idling steps by one.
constexpr double kTicksPerSecond = 1193180.0 / 65536.0;

bool virtual_clock = false;
uint32_t virtual_ticks = 0;

bool real_started = false;
double start_seconds_of_day = 0;  // local time of day at the first reading
double start_monotonic = 0;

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
  start_seconds_of_day =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
  start_monotonic = monotonic_seconds();
  real_started = true;
}

double real_ticks_since_midnight() {
  if (!real_started) start_real_clock();
  // Later changes to the system's time do not move the count. The sum runs on past midnight;
  // clock_ticks wraps it.
  double seconds = start_seconds_of_day + (monotonic_seconds() - start_monotonic);
  return seconds * kTicksPerSecond;
}

}  // namespace

uint32_t clock_ticks() {
  if (virtual_clock) return virtual_ticks;
  return static_cast<uint64_t>(real_ticks_since_midnight()) % kTicksPerDay;
}

void clock_idle() {
  if (virtual_clock) {
    virtual_ticks = (virtual_ticks + 1) % kTicksPerDay;
    return;
  }
  double ticks = real_ticks_since_midnight();
  double wait = (static_cast<uint64_t>(ticks) + 1 - ticks) / kTicksPerSecond;
  // At tick 100.25 the wait is 0.75 tick, about 41 ms. The added nanosecond makes up for the cast
  // rounding down, which could end the sleep just short of the tick.
  timespec pause{0, static_cast<long>(wait * 1e9) + 1};
  nanosleep(&pause, nullptr);
}

void clock_use_virtual(uint32_t ticks) {
  virtual_clock = true;
  virtual_ticks = ticks % kTicksPerDay;
}

// The real clock's starting point is kept, so its count includes the time spent on the virtual
// clock.
void clock_use_real() { virtual_clock = false; }
