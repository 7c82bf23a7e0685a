// DOS paths mapped to host paths: drives, both separators, names matched
// exactly and then without regard to case, remembered listings.
#include "machine/dos_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace {

std::string lowered(const std::string &name) {
  std::string low = name;
  for (char &c : low) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return low;
}

// A directory's names by their lower-case form (the first name met for each),
// kept while the directory's modification time stays the same.
struct Listing {
  struct timespec mtime;
  std::unordered_map<std::string, std::string> names;
};

// What the path routines remember for the run: directories' listings by
// host path, and directories already resolved, by base and DOS directory
// part, so that a program that opens many files of a few directories
// matches their components once (an entry holds while its host directory
// still exists).
struct Remembered {
  std::map<std::string, Listing> listings;
  std::unordered_map<std::string, std::string> resolved_directories;
};

Remembered &remembered() {
  static Remembered cache;
  return cache;
}

const std::unordered_map<std::string, std::string> *listing_of(const std::string &dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  auto &cache = remembered().listings;
  auto it = cache.find(dir);
  if (it != cache.end() && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
      it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
    return &it->second.names;
  DIR *d = opendir(dir.c_str());
  if (!d) return nullptr;
  Listing l{st.st_mtim, {}};
  while (struct dirent *e = readdir(d)) l.names.emplace(lowered(e->d_name), e->d_name);
  closedir(d);
  return &(cache[dir] = std::move(l)).names;
}

bool exists(const std::string &p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

std::string join(const std::string &dir, const std::string &name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Finds one component in a directory: the exact name, else the first name
// that differs only in case, else the name as given (found is then false).
std::string match_component(const std::string &dir, const std::string &name, bool &found) {
  std::string exact = join(dir, name);
  found = true;
  if (name == "." || name == ".." || exists(exact)) return exact;
  if (const auto *names = listing_of(dir.empty() ? "." : dir)) {
    auto it = names->find(lowered(name));
    if (it != names->end()) return join(dir, it->second);
  }
  found = false;
  return exact;
}

bool is_directory(const std::string &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The host directory a drive letter stands for; false when there is none.
bool drive_root(char letter, std::string &root) {
  letter = dos_upper(letter);
  if (letter == 'C') {
    root = "/";
    return true;
  }
  char var[] = "QX_DRIVE_X";
  var[9] = letter;
  const char *dir = getenv(var);
  if (!dir || !*dir) return false;
  root = dir;
  return true;
}

std::string host_cwd() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return "/";
  return buf;
}

// Matches the components of [p, end) one by one below host; found tells
// whether the last one exists.
std::string resolve_components(const char *p, const char *end, std::string host, bool &found) {
  found = true;
  while (p < end) {
    while (p < end && dos_is_separator(*p)) ++p;
    const char *start = p;
    while (p < end && !dos_is_separator(*p)) ++p;
    if (p > start) host = match_component(host, std::string(start, p), found);
  }
  return host;
}

std::string resolve(const char *dos_path, const std::string &base) {
  const char *end = dos_path + strlen(dos_path);
  const char *last = end;
  while (last > dos_path && !dos_is_separator(last[-1])) --last;
  std::string key = base + '\0' + std::string(dos_path, last);
  auto &cache = remembered().resolved_directories;
  bool found;
  auto it = cache.find(key);
  if (it != cache.end()) {
    std::string host = resolve_components(last, end, it->second, found);
    if (found) return host;
  }
  std::string dir = resolve_components(dos_path, last, base, found);
  if (is_directory(dir)) cache[key] = dir;
  return resolve_components(last, end, dir, found);
}

bool ends_with_exe(const std::string &s) {
  return s.size() > 4 && strcasecmp(s.c_str() + s.size() - 4, ".exe") == 0;
}

}  // namespace

size_t dos_last_component(std::string_view dos_path) {
  size_t last = 0;
  for (size_t i = 0; i < dos_path.size(); ++i)
    if (dos_is_separator(dos_path[i]) || (dos_path[i] == ':' && i == 1)) last = i + 1;
  return last;
}

DosDevice dos_device(const char *dos_path) {
  const char *base = dos_path + dos_last_component(dos_path);
  size_t n = strcspn(base, ".:");
  if (base[n] == ':' && base[n + 1] != '\0') return DosDevice::none;
  std::string stem(base, n);
  if (strcasecmp(stem.c_str(), "NUL") == 0) return DosDevice::null_device;
  if (strcasecmp(stem.c_str(), "CON") == 0) return DosDevice::console;
  if (strcasecmp(stem.c_str(), "PRN") == 0 || strcasecmp(stem.c_str(), "LPT1") == 0)
    return DosDevice::printer;
  return DosDevice::none;
}

bool dos_host_path(const char *dos_path, std::string &host) {
  std::string base;
  const char *rest = dos_path;
  bool has_drive = isalpha(static_cast<unsigned char>(dos_path[0])) && dos_path[1] == ':';
  if (has_drive) {
    if (!drive_root(dos_path[0], base)) return false;
    rest = dos_path + 2;
    bool on_c = dos_upper(dos_path[0]) == 'C';
    if (!dos_is_separator(*rest) && on_c) base = host_cwd();
  } else {
    base = dos_is_separator(*rest) ? "/" : host_cwd();
  }
  host = resolve(rest, base);
  if (ends_with_exe(host) && !exists(host)) {
    std::string program(rest);
    program.resize(program.size() - 4);
    std::string bare = resolve(program.c_str(), base);
    if (exists(bare)) host = bare;
  }
  return true;
}

std::string dos_from_host(const std::string &host_path) {
  std::string dos = "C:";
  for (char c : host_path) dos += c == '/' ? '\\' : c;
  if (dos == "C:") dos += '\\';
  return dos;
}

std::string dos_current_directory() { return dos_from_host(host_cwd()); }

std::string dos_program_path() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "C:\\";
  buf[n] = '\0';
  return dos_from_host(buf);
}

std::string host_real_path(const std::string &host_path) {
  char real[PATH_MAX];
  return realpath(host_path.c_str(), real) ? std::string(real) : std::string();
}

std::string dos_real_path(const char *dos_path) {
  std::string host;
  return dos_host_path(dos_path, host) ? host_real_path(host) : std::string();
}
