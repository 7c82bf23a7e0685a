// Date-time stamps (Dts) of files: the packed DOS date and time of a
// directory entry read as one number, date x 100000 + time, so that a later
// file has a higher Dts.  0 means that no file was found.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "machine/dos_dir.h"

// The files of one directory by upper-case name.
using DtsListing = std::unordered_map<std::string, DosFind::Entry>;

// What make_dts keeps during a run.
struct DtsState {
  // The name (without directory) of the last match; empty when the search
  // found none.
  std::string match_name;
  // The search that make_dts continues without `first`.
  DosFind search;
  // The files of each directory met so far.  A run stamps every source,
  // object and header once: one directory search per directory looks at each
  // entry once, where a search per file would walk its whole path again.
  // Nothing a run stamps changes while it runs.
  std::unordered_map<std::string, DtsListing> listings;
};

// The Dts of packed date and time words; 0 for a date word of 32768 or more
// (the year 2044 on), which counts as missing.
uint32_t dts_of(uint16_t date, uint16_t time);

// The Dts of the first match of the name (wildcards allowed) with `first`,
// else of the next match of the last search; 0 when there is none.  The
// match's name is left in the_run.dts.match_name.  With the
// detail flag the console gets the "Dts for" trace line.
uint32_t make_dts(const char *name, bool first);
