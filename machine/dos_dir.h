// DOS directory search (find first / find next) over the host's directories.
// The last component of the pattern may hold the wildcards '*' (any run) and
// '?' (one character), matched without regard to case; "*.*" also matches
// names without an extension, as on DOS.  Only regular files are found;
// names beginning with '.' are hidden and never found.  Names are reported
// in upper case, in the order of their names.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct DosFind {
  std::string name;      // the match without its directory, upper case
  uint16_t date = 0;     // packed DOS date of its last modification
  uint16_t time = 0;     // packed DOS time of its last modification
  uint32_t size = 0;     // size in bytes (4 GiB and more reads as the maximum)
  // The search in progress.
  struct Entry {
    std::string name;
    uint16_t date, time;
    uint32_t size;
  };
  std::vector<Entry> matches;
  size_t next = 0;
};

// True when a name matches a DOS wildcard pattern, ignoring case; "NAME.*"
// also matches NAME without an extension.
bool dos_name_matches(const std::string &pattern, const std::string &name);

// Starts a search; true with the first match filled in, false when none.
bool dos_find_first(const char *dos_pattern, DosFind &find);
// Moves to the next match; false when there are no more.
bool dos_find_next(DosFind &find);

// Packs a host time as DOS does: date bits 15-9 year - 1980, 8-5 month, 4-0
// day; time bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2.  Times before
// 1980 read as 1 January 1980 00:00:00; after 2107 as its last second.
void dos_pack_time(time_t t, uint16_t &date, uint16_t &time);
// The same packing of a local time already broken down.
void dos_pack_tm(const struct tm &tm, uint16_t &date, uint16_t &time);
