// DOS directory search over the host's directories, and the packed DOS
// date and time of a file.
#include "machine/dos_dir.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "machine/dos_path.h"

namespace {

// One part of a name (the name before its first dot, or the extension
// after it) against the same part of a pattern, as DOS matches a part padded
// with blanks: '?' stands for one character or for the padding past the
// part's end, '*' fills the rest of the part (what follows it in the pattern
// counts for nothing), any other character matches itself in either case.
bool part_matches(std::string_view pattern, std::string_view part) {
  size_t at = 0;
  for (char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (at < part.size()) ++at;
      continue;
    }
    if (at == part.size() || dos_upper(p) != dos_upper(part[at])) return false;
    ++at;
  }
  return at == part.size();
}

// A name split at its first dot: the name and the extension (empty when
// there is no dot).
std::pair<std::string_view, std::string_view> parts_of(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

DosFind::Entry entry_for(const std::string &name, const struct stat &st) {
  DosFind::Entry m;
  m.name = name;
  for (char &c : m.name) c = dos_upper(c);
  dos_pack_time(st.st_mtime, m.date, m.time);
  m.size = st.st_size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(st.st_size);
  return m;
}

void fill_current(DosFind &f) {
  const DosFind::Entry &e = f.matches[f.next];
  f.name = e.name;
  f.date = e.date;
  f.time = e.time;
  f.size = e.size;
}

}  // namespace

bool dos_name_matches(const std::string &pattern, const std::string &name) {
  auto [pattern_name, pattern_ext] = parts_of(pattern);
  auto [name_name, name_ext] = parts_of(name);
  return part_matches(pattern_name, name_name) && part_matches(pattern_ext, name_ext);
}

bool dos_host_name_matches(const std::string &pattern, const std::string &name) {
  // The last '*' met and where its run in the name ends so far: a mismatch
  // after it lets that run take one character more.
  size_t p = 0, n = 0, star = std::string::npos, run_end = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      run_end = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || dos_upper(pattern[p]) == dos_upper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++run_end;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

void dos_pack_time(time_t t, uint16_t &date, uint16_t &time) {
  struct tm tm;
  localtime_r(&t, &tm);
  dos_pack_tm(tm, date, time);
}

void dos_pack_tm(const struct tm &tm, uint16_t &date, uint16_t &time) {
  int year = tm.tm_year + 1900;
  if (year < 1980) {
    date = (1 << 5) | 1;
    time = 0;
    return;
  }
  if (year > 2107) {
    date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  date = static_cast<uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

bool dos_find_first(const char *dos_pattern, DosFind &find) {
  find.matches.clear();
  find.next = 0;
  find.name.clear();
  const char *last = dos_pattern + dos_last_component(dos_pattern);
  std::string dir_part(dos_pattern, last);
  std::string pattern(last);
  std::string host_dir;
  if (pattern.empty() || !dos_host_path(dir_part.empty() ? "." : dir_part.c_str(), host_dir))
    return false;
  if (pattern.find_first_of("*?") == std::string::npos) {
    // One name: look it up directly, as a directory scan per file would make
    // a search over many files quadratic.
    std::string host;
    struct stat st;
    if (pattern[0] == '.' || !dos_host_path(dos_pattern, host) || stat(host.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
      return false;
    find.matches.push_back(entry_for(host.substr(host.rfind('/') + 1), st));
    fill_current(find);
    return true;
  }
  DIR *d = opendir(host_dir.c_str());
  if (!d) return false;
  while (struct dirent *e = readdir(d)) {
    if (e->d_name[0] == '.' || !dos_name_matches(pattern, e->d_name)) continue;
    std::string full = host_dir + "/" + e->d_name;
    struct stat st;
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    find.matches.push_back(entry_for(e->d_name, st));
  }
  closedir(d);
  std::sort(find.matches.begin(), find.matches.end(),
            [](const DosFind::Entry &a, const DosFind::Entry &b) { return a.name < b.name; });
  if (find.matches.empty()) return false;
  fill_current(find);
  return true;
}

bool dos_find_next(DosFind &find) {
  if (find.next + 1 >= find.matches.size()) {
    find.next = find.matches.size();
    find.name.clear();
    return false;
  }
  ++find.next;
  fill_current(find);
  return true;
}
