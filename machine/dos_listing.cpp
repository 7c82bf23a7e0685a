// Directories read once, their names answering every look-up.
#include "machine/dos_listing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "machine/dos_dir.h"
#include "machine/dos_path.h"

std::atomic<uint64_t> DosListings::next_serial{1};

namespace {

int host_open_at(int dir, const char *name, int flags) { return openat(dir, name, flags); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The host path of a DOS directory part, without a trailing "/.".
bool host_directory(std::string_view dos_dir, std::string &host) {
  std::string dos(dos_dir.empty() ? std::string_view(".") : dos_dir);
  if (!dos_host_path(dos.c_str(), host)) return false;
  while (host.size() > 2 && host.compare(host.size() - 2, 2, "/.") == 0) host.resize(host.size() - 2);
  return true;
}

// Reads a host directory; null when it cannot be opened as one.
std::unique_ptr<DosListing> read_directory(const std::string &host_dir) {
  int fd = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR *dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return nullptr;
  }
  auto listing = std::make_unique<DosListing>();
  listing->host_dir = host_dir;
  listing->handle = dir;
  while (struct dirent *e = readdir(dir)) listing->entries.push_back({e->d_name, e->d_type, kNoEntry});
  listing->by_name.reserve(listing->entries.size());
  for (uint32_t i = 0; i < listing->entries.size(); ++i) {
    auto [it, added] = listing->by_name.emplace(listing->entries[i].name, i);
    if (added) continue;
    // Behind the first of its name, ahead of the others.
    DosListedEntry &first = listing->entries[it->second];
    listing->entries[i].next_same = first.next_same;
    first.next_same = i;
  }
  return listing;
}

// The listing of a spelling not met before (the set's lock held).
const DosListing *list_spelling(DosListings &listings, std::string_view dos_dir) {
  const DosListing *found = nullptr;
  std::string host;
  if (host_directory(dos_dir, host)) {
    auto it = listings.by_host_dir.find(host);
    if (it == listings.by_host_dir.end()) {
      it = listings.by_host_dir.emplace(host, read_directory(host)).first;
      ++listings.directories_read;
    }
    found = it->second.get();
  }
  listings.by_spelling.emplace(std::string(dos_dir), found);
  return found;
}

}  // namespace

DosListingCalls dos_listing_calls = {host_open_at, fstatat, fstat};

size_t DosCaselessHash::operator()(std::string_view name) const {
  size_t h = 14695981039346656037ull;
  for (char c : name) h = (h ^ static_cast<unsigned char>(upper(c))) * 1099511628211ull;
  return h;
}

bool DosCaselessEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

DosListing::~DosListing() {
  if (handle) closedir(handle);
}

void dos_forget_listings(DosListings &listings) {
  std::lock_guard<std::mutex> lock(listings.mutex);
  listings.by_spelling.clear();
  listings.by_host_dir.clear();
  listings.serial = DosListings::next_serial++;
}

size_t dos_last_component(std::string_view dos_path) {
  size_t last = 0;
  for (size_t i = 0; i < dos_path.size(); ++i)
    if (is_separator(dos_path[i]) || (dos_path[i] == ':' && i == 1)) last = i + 1;
  return last;
}

const DosListing *dos_listing(DosListings &listings, std::string_view dos_dir) {
  // Each thread remembers the directory it asked for last: the files of a
  // run come a directory at a time.
  thread_local struct {
    uint64_t serial = 0;
    std::string spelling;
    const DosListing *listing = nullptr;
  } last;
  if (last.serial == listings.serial && last.spelling == dos_dir) return last.listing;
  const DosListing *found;
  {
    std::lock_guard<std::mutex> lock(listings.mutex);
    auto it = listings.by_spelling.find(std::string(dos_dir));
    found = it != listings.by_spelling.end() ? it->second : list_spelling(listings, dos_dir);
  }
  last.serial = listings.serial;
  last.spelling = dos_dir;
  last.listing = found;
  return found;
}

const DosListedEntry *dos_listed_entry(const DosListing &listing, std::string_view name) {
  auto it = listing.by_name.find(name);
  if (it == listing.by_name.end()) return nullptr;
  const DosListedEntry *first = &listing.entries[it->second];
  for (uint32_t i = it->second; i != kNoEntry; i = listing.entries[i].next_same)
    if (listing.entries[i].name == name) return &listing.entries[i];
  return first;
}

std::string dos_listed_host_name(const DosListing &listing, std::string_view name) {
  const DosListedEntry *entry = dos_listed_entry(listing, name);
  return entry ? entry->name : std::string(name);
}

int dos_listing_handle(const DosListing &listing) { return dirfd(listing.handle); }

bool dos_listed_may_be_file(const DosListedEntry &entry) {
  return entry.type == DT_REG || entry.type == DT_LNK || entry.type == DT_UNKNOWN;
}

bool dos_listed_stat(const DosListing &listing, const DosListedEntry &entry, struct stat &st) {
  return dos_listing_calls.stat_at(dos_listing_handle(listing), entry.name.c_str(), &st, 0) == 0;
}

int dos_listed_open(const DosListing &listing, const DosListedEntry &entry, struct stat &st) {
  int fd = dos_listing_calls.open_at(dos_listing_handle(listing), entry.name.c_str(),
                                     O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (dos_listing_calls.stat_open(fd, &st) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool dos_listed_regular(const DosListing &listing, const DosListedEntry &entry) {
  if (entry.type == DT_REG) return true;
  struct stat st;
  return dos_listed_may_be_file(entry) && dos_listed_stat(listing, entry, st) && S_ISREG(st.st_mode);
}

std::vector<std::string> dos_listed_matches(const DosListing &listing, const std::string &pattern) {
  std::vector<std::string> names;
  for (const DosListedEntry &entry : listing.entries) {
    if (entry.name[0] == '.' || !dos_name_matches(pattern, entry.name) || !dos_listed_regular(listing, entry))
      continue;
    std::string name = entry.name;
    for (char &c : name) c = upper(c);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}
