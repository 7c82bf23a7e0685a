// Date-time stamps (Dts) of files: the packed DOS date and time of a
// directory entry read as one number, date x 100000 + time, so that a later
// file has a higher Dts.  0 means that no file was found.
#pragma once
#include <cstdint>
#include <string>

// The Dts of packed date and time words; 0 for a date word of 32768 or more
// (the year 2044 on), which counts as missing.
uint32_t dts_of(uint16_t date, uint16_t time);

// The Dts of the first match of the name (wildcards allowed) with `first`,
// else of the next match of the last search; 0 when there is none.  With the
// detail flag the console gets the "Dts for" trace line.
uint32_t make_dts(const char *name, bool first);

// The name (without directory) of the last match of make_dts; empty when the
// search found none.
extern std::string dts_match_name;
