// Date-time stamps (Dts) of files: the packed DOS date and time of a
// directory entry read as one number, date x 100000 + time, so that a later
// file has a higher Dts.  0 means that no file was found.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DiskFile;

// What make_dts keeps during a run.
struct DtsState {
  // The name (without directory) of the last match; empty when there was
  // none.
  std::string match_name;
  // The wildcard search that make_dts continues without `first`: its
  // directory part, its matches (upper case, in name order), the next one.
  std::string search_dir;
  std::vector<std::string> matches;
  size_t next = 0;
  // The run's file of the last match of a wildcard.
  DiskFile *match_file = nullptr;
};

// The Dts of packed date and time words; 0 for a date word of 32768 or more
// (the year 2044 on), which counts as missing.
uint32_t dts_of(uint16_t date, uint16_t time);

// The date and time a Dts stands for, "yyyy-mm-dd hh:mm:ss" (seconds in
// the two-second steps of the Dts).
std::string dts_text(uint32_t dts);

// The Dts of the first match of the name (wildcards allowed) with `first`,
// else of the next match of the last search; 0 when there is none.  The
// match's name is left in the_run.dts.match_name.  A name without wildcards
// is only dated (a target, a library, an object); the matches of a wildcard
// are sources, dated as they are read.  With the detail flag the console
// gets the "Dts for" trace line.
uint32_t make_dts(const char *name, bool first);

// The Dts of a file the run only dates (a target, a library, an object),
// with the trace line of make_dts.
uint32_t date_dts(DiskFile *file);

// The Dts of a file the run reads for include lines (a source or an
// include), taken from the status of that reading, with the trace line.
uint32_t read_dts(DiskFile *file);

// The name a directory search reports for a file: the part after its
// directory, in upper case.
std::string found_name(const char *name);
