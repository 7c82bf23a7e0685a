// Date-time stamps of targets, sources, objects and includes.
#include "make/dts.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "machine/dos_dir.h"
#include "make/run_state.h"

std::string dts_match_name;

namespace {

// The search that make_dts continues without `first`.
DosFind dts_search;

// The files of each directory met so far, by upper-case name.  A run stamps
// every source, object and header once: one directory search per directory
// looks at each entry once, where a search per file would walk its whole path
// again.  Nothing a run stamps changes while it runs.
using Listing = std::unordered_map<std::string, DosFind::Entry>;
std::unordered_map<std::string, Listing> listings;

std::string upper(std::string s) {
  for (char &c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

const Listing &listing_of(const std::string &dir) {
  auto it = listings.find(dir);
  if (it != listings.end()) return it->second;
  Listing &listing = listings[dir];
  DosFind find;
  if (dos_find_first((dir + "*").c_str(), find))
    for (const DosFind::Entry &entry : find.matches) listing.emplace(entry.name, entry);
  return listing;
}

// The entry of one file name (no wildcards), or null.
const DosFind::Entry *find_file(const char *name) {
  const char *file = name;
  for (const char *p = name; *p; ++p)
    if (*p == '\\' || *p == '/' || (*p == ':' && p == name + 1)) file = p + 1;
  const Listing &listing = listing_of(upper(std::string(name, file)));
  auto it = listing.find(upper(file));
  return it == listing.end() ? nullptr : &it->second;
}

}  // namespace

uint32_t dts_of(uint16_t date, uint16_t time) {
  // The stamp is the text "%d%05u" of the date word as a signed 16-bit number
  // and the time word, read back as an unsigned number: a negative date reads
  // as 0, any other is date * 100000 + time.
  if (date >= 32768) return 0;
  return static_cast<uint32_t>(date) * 100000u + time;
}

uint32_t make_dts(const char *name, bool first) {
  uint32_t dts = 0;
  dts_match_name.clear();
  if (first && !strpbrk(name, "*?")) {
    if (const DosFind::Entry *entry = find_file(name)) {
      dts_match_name = entry->name;
      dts = dts_of(entry->date, entry->time);
    }
  } else if (first ? dos_find_first(name, dts_search) : dos_find_next(dts_search)) {
    dts_match_name = dts_search.name;
    dts = dts_of(dts_search.date, dts_search.time);
  }
  if (detail_flag) printf("      Dts for %s=%lu\n", name, static_cast<unsigned long>(dts));
  return dts;
}
