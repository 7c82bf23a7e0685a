// Date-time stamps (Dts) of files: the packed DOS date and time of a
// directory entry read as one number, date x 100000 + time, so that a later
// file has a higher Dts.  0 means that no file was found.  The Dts is what a
// run shows; its decisions compare the files' times at the host's
// precision, which the Dts rounds to two seconds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DiskFile;

// A file's modification time in nanoseconds since 1970 (negative before),
// kNoFileTime when the file is missing or counts as missing (its Dts is 0).
using FileTime = int64_t;

// The time of a missing file: older than any file found, so that a file
// found is newer than a missing one.
constexpr FileTime kNoFileTime = INT64_MIN;

// What make_dts keeps during a run.
struct DtsState {
  // The name (without directory) of the last match; empty when there was
  // none.
  std::string match_name;
  // The wildcard search that make_dts continues without `first`: its
  // directory part, its matches (upper case, with /S as the host has them;
  // in name order), the next one.
  std::string search_dir;
  std::vector<std::string> matches;
  size_t next = 0;
  // The run's file of the last match, null when there was none.
  DiskFile *match_file = nullptr;
};

// The Dts of packed date and time words; 0 for a date word of 32768 or more
// (the year 2044 on), which counts as missing.
uint32_t dts_of(uint16_t date, uint16_t time);

// The local date and time of a file time, "yyyy-mm-dd hh:mm:ss", with as
// many digits of the fraction of a second as it has (".001"), so that two
// times the decisions tell apart never read the same.
std::string file_time_text(FileTime time);

// The Dts of the first match of the name (wildcards allowed) with `first`,
// else of the next match of the last search; 0 when there is none.  The
// match's name and file are left in the_run.dts.  A name without wildcards
// is only dated (a target, a library, an object); the matches of a wildcard
// are sources, dated as they are read.  With the detail flag the console
// gets the "Dts for" trace line.
uint32_t make_dts(const char *name, bool first);

// The time of a file the run only dates (a target, a library, an object),
// with the trace line of its Dts as make_dts gives it.
FileTime dated_time(DiskFile *file);

// The time of a file the run reads for include lines (a source or an
// include), taken from the status of that reading, with the trace line.
FileTime read_time(DiskFile *file);

// The name a directory search reports for a file: the part after its
// directory, in upper case.
std::string found_name(const char *name);
