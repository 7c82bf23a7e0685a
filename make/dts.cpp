#include "make/dts.h"

#include <cstdio>

#include "machine/dos_dir.h"
#include "make/run_state.h"

std::string dts_match_name;

namespace {

// The search that make_dts continues without `first`.
DosFind dts_search;

}  // namespace

uint32_t dts_of(uint16_t date, uint16_t time) {
  // The stamp is the text "%d%05u" of the date word as a signed 16-bit number
  // and the time word, read back as an unsigned number: a negative date reads
  // as 0, any other is date * 100000 + time.
  if (date >= 32768) return 0;
  return static_cast<uint32_t>(date) * 100000u + time;
}

uint32_t make_dts(const char *name, bool first) {
  bool found = first ? dos_find_first(name, dts_search) : dos_find_next(dts_search);
  uint32_t dts = 0;
  dts_match_name.clear();
  if (found) {
    dts_match_name = dts_search.name;
    dts = dts_of(dts_search.date, dts_search.time);
  }
  if (detail_flag) printf("      Dts for %s=%lu\n", name, static_cast<unsigned long>(dts));
  return dts;
}
