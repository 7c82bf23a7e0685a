// Date-time stamps of targets, sources, objects and includes.
#include "make/dts.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "machine/dos_listing.h"
#include "machine/dos_path.h"
#include "make/disk_file.h"
#include "make/report.h"
#include "make/run_state.h"

namespace {

// The matches of a wildcard name, from the listing of its directory.
void start_search(const char *name) {
  DtsState &state = the_run.dts;
  size_t last = dos_last_component(name);
  state.search_dir.assign(name, last);
  state.matches.clear();
  state.next = 0;
  std::string pattern = name + last;
  const DosListing *listing = dos_listing(the_run.files.listings, state.search_dir);
  if (listing && !pattern.empty())
    state.matches = host_names() ? dos_listed_host_matches(*listing, pattern) : dos_listed_matches(*listing, pattern);
}

uint32_t traced(const char *name, uint32_t dts) {
  if (the_run.detail_flag) console_line("      Dts for " + std::string(name) + "=" + std::to_string(dts));
  return dts;
}

// The time of a file looked at (and read when `read` is set), with the
// trace line of its Dts.
FileTime traced_time(DiskFile *file, bool read) {
  the_run.dts.match_name.clear();
  look_at_run_file(file, read);
  traced(file->full_name, file->dts);
  return file->time;
}

}  // namespace

std::string found_name(const char *name) {
  std::string found = name + dos_last_component(name);
  for (char &c : found) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return found;
}

uint32_t dts_of(uint16_t date, uint16_t time) {
  // The stamp is the text "%d%05u" of the date word as a signed 16-bit number
  // and the time word, read back as an unsigned number: a negative date reads
  // as 0, any other is date * 100000 + time.
  if (date >= 32768) return 0;
  return static_cast<uint32_t>(date) * 100000u + time;
}

std::string file_time_text(FileTime time) {
  time_t seconds = static_cast<time_t>(time / 1000000000);
  long fraction = static_cast<long>(time % 1000000000);
  if (fraction < 0) {  // before 1970: the fraction counts up from the second before
    fraction += 1000000000;
    --seconds;
  }
  struct tm local;
  localtime_r(&seconds, &local);
  char text[48];
  size_t n = strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  if (fraction != 0) {
    char digits[16];
    snprintf(digits, sizeof digits, ".%09ld", fraction);
    size_t end = strlen(digits);
    while (digits[end - 1] == '0') --end;
    digits[end] = '\0';
    snprintf(text + n, sizeof text - n, "%s", digits);
  }
  return text;
}

uint32_t make_dts(const char *name, bool first) {
  DtsState &state = the_run.dts;
  if (first && !strpbrk(name, "*?")) {
    DiskFile *file = find_run_file(name, nullptr);
    dated_time(file);
    if (file->found) state.match_name = found_name(name);
    state.match_file = file->found ? file : nullptr;
    return file->dts;
  }
  state.match_name.clear();
  state.match_file = nullptr;
  if (first) start_search(name);
  uint32_t dts = 0;
  if (state.next < state.matches.size()) {
    state.match_name = state.matches[state.next++];
    std::string match = state.search_dir + state.match_name;
    state.match_file = run_file(match.c_str(), true, state.search_dir.c_str());
    dts = state.match_file->dts;
  }
  return traced(name, dts);
}

FileTime dated_time(DiskFile *file) { return traced_time(file, false); }

FileTime read_time(DiskFile *file) { return traced_time(file, true); }
