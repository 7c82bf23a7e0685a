// DOS directory search (find first / find next) over the host's directories.
// The last component of the pattern may hold the wildcards '*' and '?',
// matched as DOS matches them, without regard to case: the name (before the
// first dot) and the extension each on its own, '*' filling the rest of its
// part, '?' standing for one character or for none past the part's end.  So
// A?.C finds A.C and AB.C, A* finds A and AB but not A.C, * finds the names
// without an extension and *.* every name.  Only regular files are found;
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

// True when a name matches a DOS wildcard pattern as above, ignoring case.
bool dos_name_matches(const std::string &pattern, const std::string &name);

// True when a name matches a wildcard pattern as a shell matches a host
// name, ignoring case: '*' stands for any run of characters, dots too, and
// '?' for one character (so *.c finds lz4frame_static.c and a.test.c).
bool dos_host_name_matches(const std::string &pattern, const std::string &name);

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
