// Temporaries of killed runs, and whether their process is gone.
#include "make/stale_temporaries.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "machine/dos_listing.h"

namespace {

constexpr std::string_view kPrefix = ".qxbld-";

// The process whose temporary the name is, or 0 when the name is not exactly
// one that temporary_name makes (no sign, no leading zero, nothing after).
pid_t maker_of(std::string_view name) {
  if (!name.starts_with(kPrefix)) return 0;
  const char *end = name.data() + name.size();
  pid_t pid = 0;
  unsigned n = 0;
  auto [dash, pid_read] = std::from_chars(name.data() + kPrefix.size(), end, pid);
  if (pid_read != std::errc() || pid <= 0 || dash == end || *dash != '-') return 0;
  auto [rest, n_read] = std::from_chars(dash + 1, end, n);
  if (n_read != std::errc() || rest != end) return 0;
  return temporary_name(pid, n) == name ? pid : 0;
}

// The whole text of a file of /proc; empty when it cannot be read.
std::string proc_text(const std::string &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// When the process started, in seconds since 1970; -1 when it cannot be
// told.  Its start in clock ticks after boot is field 22 of its stat line,
// counted from the state (field 3) after the name in parentheses.
double process_start(pid_t pid) {
  std::string stat = proc_text("/proc/" + std::to_string(pid) + "/stat");
  size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  for (int number = 3; number < 22; ++number) fields >> field;
  unsigned long long ticks;
  if (!(fields >> ticks)) return -1;
  std::string boot_line = proc_text("/proc/stat");
  size_t at = boot_line.find("\nbtime ");
  long ticks_per_second = sysconf(_SC_CLK_TCK);
  if (at == std::string::npos || ticks_per_second <= 0) return -1;
  double boot = strtod(boot_line.c_str() + at + 7, nullptr);
  return boot + static_cast<double>(ticks) / static_cast<double>(ticks_per_second);
}

// The boot time of /proc is whole seconds and follows the clock's steps: a
// process started this much after the temporary was written did not write
// it.
constexpr double kStartSlack = 2;

// True when the process that made a temporary last written at `written`
// is gone.
bool maker_gone(pid_t pid, time_t written) {
  if (kill(pid, 0) != 0 && errno == ESRCH) return true;
  double start = process_start(pid);
  return start >= 0 && start > static_cast<double>(written) + kStartSlack;
}

}  // namespace

std::string temporary_name(pid_t pid, unsigned n) {
  return std::string(kPrefix) + std::to_string(pid) + "-" + std::to_string(n);
}

void remove_stale_temporaries(const DosListing &listing, int dir) {
  for (const DosListedEntry &entry : listing.entries) {
    pid_t pid = maker_of({entry.name, entry.length});
    struct stat st;
    if (pid == 0 || fstatat(dir, entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (maker_gone(pid, st.st_mtime)) unlinkat(dir, entry.name, 0);
  }
}
