// Date-time stamps of targets, sources, objects and includes.
#include "make/dts.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "machine/dos_listing.h"
#include "make/disk_file.h"
#include "make/run_state.h"

namespace {

// The name after the directory part, in upper case, as a directory search
// reports it.
std::string found_name(const char *name) {
  std::string found = name + dos_last_component(name);
  for (char &c : found) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return found;
}

// The matches of a wildcard name, from the listing of its directory.
void start_search(const char *name) {
  DtsState &state = the_run.dts;
  size_t last = dos_last_component(name);
  state.search_dir.assign(name, last);
  state.matches.clear();
  state.next = 0;
  std::string pattern = name + last;
  const DosListing *listing = dos_listing(the_run.files.listings, state.search_dir);
  if (listing && !pattern.empty()) state.matches = dos_listed_matches(*listing, pattern);
}

uint32_t traced(const char *name, uint32_t dts) {
  if (the_run.detail_flag) printf("      Dts for %s=%lu\n", name, static_cast<unsigned long>(dts));
  return dts;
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
  DtsState &state = the_run.dts;
  state.match_name.clear();
  uint32_t dts = 0;
  if (first && !strpbrk(name, "*?")) {
    DiskFile *file = run_file(name, false);
    if (file->found) {
      state.match_name = found_name(name);
      dts = file->dts;
    }
  } else {
    if (first) start_search(name);
    if (state.next < state.matches.size()) {
      state.match_name = state.matches[state.next++];
      dts = run_file((state.search_dir + state.match_name).c_str(), true)->dts;
    }
  }
  return traced(name, dts);
}

uint32_t read_dts(const char *name) {
  DtsState &state = the_run.dts;
  state.match_name.clear();
  DiskFile *file = run_file(name, true);
  if (file->found) state.match_name = found_name(name);
  return traced(name, file->dts);
}
