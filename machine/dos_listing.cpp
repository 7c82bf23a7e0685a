// Directories read once, their names answering every look-up.
#include "machine/dos_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "machine/dos_dir.h"
#include "machine/dos_path.h"

namespace {

int host_open_at(int dir, const char *name, int flags) { return openat(dir, name, flags); }

// The host path of a DOS directory part, without a trailing "/.".
bool host_directory(std::string_view dos_dir, std::string &host) {
  std::string dos(dos_dir.empty() ? std::string_view(".") : dos_dir);
  if (!dos_host_path(dos.c_str(), host)) return false;
  while (host.size() > 2 && host.compare(host.size() - 2, 2, "/.") == 0) host.resize(host.size() - 2);
  return true;
}

uint32_t caseless_hash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(dos_upper(c))) * 16777619u;
  return h;
}

bool caseless_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (dos_upper(a[i]) != dos_upper(b[i])) return false;
  return true;
}

// The host's directory records are read this many bytes at a time.
constexpr size_t kRecordBuffer = 256 * 1024;

// Reads the names of an open directory; false when it cannot be read.
bool read_names(DosListing &listing, int dir) {
  std::vector<char> records(kRecordBuffer);
  std::vector<uint32_t> starts;
  for (;;) {
    ssize_t got = getdents64(dir, records.data(), records.size());
    if (got < 0) return false;
    if (got == 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto *record = reinterpret_cast<const struct dirent64 *>(records.data() + at);
      size_t length = strlen(record->d_name);
      starts.push_back(static_cast<uint32_t>(listing.names.size()));
      listing.names.insert(listing.names.end(), record->d_name, record->d_name + length + 1);
      listing.entries.push_back({nullptr, static_cast<uint32_t>(length), 0, kNoEntry, record->d_type});
      at += record->d_reclen;
    }
  }
  for (size_t i = 0; i < listing.entries.size(); ++i) {
    DosListedEntry &entry = listing.entries[i];
    entry.name = listing.names.data() + starts[i];
    entry.hash = caseless_hash({entry.name, entry.length});
  }
  return true;
}

// Enters every name in the caseless table: the first of each name in its
// slot, the others that differ only in case linked behind it.
void index_names(DosListing &listing) {
  size_t size = 16;
  while (size < 2 * listing.entries.size()) size *= 2;
  listing.slots.assign(size, 0);
  for (uint32_t i = 0; i < listing.entries.size(); ++i) {
    DosListedEntry &entry = listing.entries[i];
    for (size_t slot = entry.hash & (size - 1);; slot = (slot + 1) & (size - 1)) {
      if (listing.slots[slot] == 0) {
        listing.slots[slot] = i + 1;
        break;
      }
      DosListedEntry &first = listing.entries[listing.slots[slot] - 1];
      if (first.hash == entry.hash && caseless_equal({first.name, first.length}, {entry.name, entry.length})) {
        entry.next_same = first.next_same;
        first.next_same = i;
        break;
      }
    }
  }
}

// Reads a host directory; null when it cannot be opened and read as one.
std::unique_ptr<DosListing> read_directory(const std::string &host_dir) {
  auto listing = std::make_unique<DosListing>();
  listing->host_dir = host_dir;
  int dir = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return nullptr;
  bool read = read_names(*listing, dir);
  close(dir);
  if (!read) return nullptr;
  index_names(*listing);
  return listing;
}

// The slot of a key in one of the tables, added when new.
template <typename Slot>
Slot &slot_in(DosListings &listings, std::unordered_map<std::string, std::unique_ptr<Slot>> &table,
              std::string_view key) {
  std::lock_guard<std::mutex> lock(listings.mutex);
  std::unique_ptr<Slot> &slot = table[std::string(key)];
  if (!slot) slot = std::make_unique<Slot>();
  return *slot;
}

// The listing of a host directory, read by the first thread that asks.
const DosListing *listing_of_host(DosListings &listings, const std::string &host) {
  auto &slot = slot_in(listings, listings.by_host_dir, host);
  std::call_once(slot.made, [&] { slot.listing = read_directory(host); });
  return slot.listing.get();
}

// The listing a spelling names, found by the first thread that asks.
const DosListing *listing_of_spelling(DosListings &listings, std::string_view dos_dir) {
  auto &slot = slot_in(listings, listings.by_spelling, dos_dir);
  std::call_once(slot.made, [&] {
    std::string host;
    bool named;
    {
      std::lock_guard<std::mutex> lock(listings.resolving);
      named = host_directory(dos_dir, host);
    }
    if (named) slot.listing = listing_of_host(listings, host);
  });
  return slot.listing;
}

// What each thread keeps of the listings: the directory handles it has
// opened, by listing, closed when the thread ends; and the directories it
// asked for last, since the files of a run come from a few directories at a
// time (a source's and its object's).
struct ThreadListings {
  struct Remembered {
    uint64_t serial = 0;
    std::string spelling;
    const DosListing *listing = nullptr;
  };
  std::vector<std::pair<uint64_t, int>> handles;
  Remembered last[4];
  size_t oldest = 0;
  void close_handles() {
    for (const auto &[serial, fd] : handles) close(fd);
    handles.clear();
  }
  ~ThreadListings() { close_handles(); }
};
thread_local ThreadListings thread_listings;

}  // namespace

DosListingCalls dos_listing_calls = {host_open_at, fstatat, fstat};

uint64_t dos_listing_serial() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

void dos_forget_listings(DosListings &listings) {
  std::lock_guard<std::mutex> lock(listings.mutex);
  listings.by_spelling.clear();
  listings.by_host_dir.clear();
  listings.serial = dos_listing_serial();
  thread_listings.close_handles();
}

const DosListing *dos_listing(DosListings &listings, std::string_view dos_dir) {
  ThreadListings &mine = thread_listings;
  uint64_t serial = listings.serial;
  for (const ThreadListings::Remembered &r : mine.last)
    if (r.serial == serial && r.spelling == dos_dir) return r.listing;
  const DosListing *found = listing_of_spelling(listings, dos_dir);
  ThreadListings::Remembered &r = mine.last[mine.oldest];
  mine.oldest = (mine.oldest + 1) % std::size(mine.last);
  r.serial = serial;
  r.spelling = dos_dir;
  r.listing = found;
  return found;
}

const DosListedEntry *dos_listed_entry(const DosListing &listing, std::string_view name) {
  uint32_t hash = caseless_hash(name);
  size_t mask = listing.slots.size() - 1;
  for (size_t slot = hash & mask; listing.slots[slot] != 0; slot = (slot + 1) & mask) {
    const DosListedEntry &first = listing.entries[listing.slots[slot] - 1];
    if (first.hash != hash || !caseless_equal({first.name, first.length}, name)) continue;
    for (uint32_t i = listing.slots[slot] - 1; i != kNoEntry; i = listing.entries[i].next_same)
      if (std::string_view(listing.entries[i].name, listing.entries[i].length) == name) return &listing.entries[i];
    return &first;
  }
  return nullptr;
}

std::string dos_listed_host_name(const DosListing &listing, std::string_view name) {
  const DosListedEntry *entry = dos_listed_entry(listing, name);
  return entry ? std::string(entry->name, entry->length) : std::string(name);
}

int dos_listing_handle(const DosListing &listing) {
  ThreadListings &mine = thread_listings;
  for (const auto &[serial, fd] : mine.handles)
    if (serial == listing.serial) return fd;
  int fd = open(listing.host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) mine.handles.emplace_back(listing.serial, fd);
  return fd;
}

bool dos_listed_may_be_file(const DosListedEntry &entry) {
  return entry.type == DT_REG || entry.type == DT_LNK || entry.type == DT_UNKNOWN;
}

bool dos_listed_stat(const DosListing &listing, const DosListedEntry &entry, struct stat &st) {
  return dos_listing_calls.stat_at(dos_listing_handle(listing), entry.name, &st, 0) == 0;
}

int dos_listed_open(const DosListing &listing, const DosListedEntry &entry, struct stat &st) {
  int fd = dos_listing_calls.open_at(dos_listing_handle(listing), entry.name,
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

namespace {

// The regular files whose names the test takes, hidden ones left out, in
// the order of their names; upper case where upper is set.
template <typename Matches>
std::vector<std::string> listed_matches(const DosListing &listing, Matches matches, bool upper) {
  std::vector<std::string> names;
  for (const DosListedEntry &entry : listing.entries) {
    if (entry.name[0] == '.' || !matches(entry.name) || !dos_listed_regular(listing, entry)) continue;
    std::string name(entry.name, entry.length);
    if (upper)
      for (char &c : name) c = dos_upper(c);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> dos_listed_matches(const DosListing &listing, const std::string &pattern) {
  return listed_matches(listing, [&](const char *name) { return dos_name_matches(pattern, name); }, true);
}

std::vector<std::string> dos_listed_host_matches(const DosListing &listing, const std::string &pattern) {
  return listed_matches(listing, [&](const char *name) { return dos_host_name_matches(pattern, name); }, false);
}
