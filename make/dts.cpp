// Date-time stamps of targets, sources, objects and includes.
#include "make/dts.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "machine/dos_dir.h"
#include "make/run_state.h"

namespace {

std::string upper(std::string s) {
  for (char &c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

const DtsListing &listing_of(const std::string &dir) {
  auto it = the_run.dts.listings.find(dir);
  if (it != the_run.dts.listings.end()) return it->second;
  DtsListing &listing = the_run.dts.listings[dir];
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
  const DtsListing &listing = listing_of(upper(std::string(name, file)));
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
  the_run.dts.match_name.clear();
  if (first && !strpbrk(name, "*?")) {
    if (const DosFind::Entry *entry = find_file(name)) {
      the_run.dts.match_name = entry->name;
      dts = dts_of(entry->date, entry->time);
    }
  } else if (first ? dos_find_first(name, the_run.dts.search) : dos_find_next(the_run.dts.search)) {
    the_run.dts.match_name = the_run.dts.search.name;
    dts = dts_of(the_run.dts.search.date, the_run.dts.search.time);
  }
  if (the_run.detail_flag) printf("      Dts for %s=%lu\n", name, static_cast<unsigned long>(dts));
  return dts;
}
