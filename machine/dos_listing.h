// Directories read once.  A program that looks up many files in a few
// directories and takes them as they stood when it looked (the make
// utility's run) lists each host directory once: its names then answer every
// look-up, the exact name first and then a name that differs only in case,
// and its files are opened and dated relative to a handle of the directory.
// Each thread has handles of its own, so that a thread may keep a table of
// descriptors of its own.  The viewer keeps to dos_path and dos_dir, which
// look again, since files appear while it runs.
//
// A directory is named by the DOS path of a file in it: the part up to and
// including its last separator ('\', '/', or the colon of "X:"), empty for
// the current directory.  Every routine may be called from several threads
// at once.
#pragma once
#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One name of a listed directory.
struct DosListedEntry {
  const char *name;    // as the host has it, terminated (kept in the listing)
  uint32_t length;
  uint32_t hash;       // of the name without regard to case
  uint32_t next_same;  // the next entry whose name differs only in case, or kNoEntry
  unsigned char type;  // DT_REG, DT_DIR, DT_LNK and so on; DT_UNKNOWN when the host does not say
};

// No entry.
constexpr uint32_t kNoEntry = UINT32_MAX;

// A number not given before: it tells a listing, or a set of listings, from
// one made later at the same address.
uint64_t dos_listing_serial();

// One listed host directory.
struct DosListing {
  std::string host_dir;  // its host path
  uint64_t serial = dos_listing_serial();  // tells it from one made later at its address
  std::vector<char> names;              // every name, each terminated
  std::vector<DosListedEntry> entries;  // in the host's order
  // The first entry of each name without regard to case: entry + 1 in an
  // open-addressed table whose size is a power of two, 0 for an empty slot.
  std::vector<uint32_t> slots;
  DosListing() = default;
  DosListing(const DosListing &) = delete;
  DosListing &operator=(const DosListing &) = delete;
};

// A directory named once: the listing, made by the first thread that asks
// for it while the others that ask wait.
template <typename Listed>
struct DosListingSlot {
  std::once_flag made;
  Listed listing{};
};

// The directories listed so far, by the DOS spelling that named them and by
// host path (two spellings of one directory share its listing).  The lock
// guards the two tables, not the reading of a directory.
struct DosListings {
  std::mutex mutex;
  std::unordered_map<std::string, std::unique_ptr<DosListingSlot<const DosListing *>>> by_spelling;
  std::unordered_map<std::string, std::unique_ptr<DosListingSlot<std::unique_ptr<DosListing>>>> by_host_dir;
  // Turning DOS spellings into host paths touches the DOS path routines'
  // own memory: one thread at a time.
  std::mutex resolving;
  // Tells this set from one made later at the same address.
  std::atomic<uint64_t> serial{dos_listing_serial()};
};

// The host calls that open and date files, so that a test can count them or
// make one fail; the host's openat, fstatat and fstat by default.
struct DosListingCalls {
  int (*open_at)(int dir, const char *name, int flags);
  int (*stat_at)(int dir, const char *name, struct stat *st, int flags);
  int (*stat_open)(int fd, struct stat *st);
};
extern DosListingCalls dos_listing_calls;

// Gives back every listing, and the calling thread's handles; a directory
// asked for again is read again.
void dos_forget_listings(DosListings &listings);

// The listing of the directory the DOS directory part names, read from the
// host on first use; null when that directory does not exist or cannot be
// read.
const DosListing *dos_listing(DosListings &listings, std::string_view dos_dir);

// The entry of a name: the exact name, else the first that differs only in
// case; null when there is none.
const DosListedEntry *dos_listed_entry(const DosListing &listing, std::string_view name);

// The name a file of the listing goes by on the host: the entry's name when
// it is listed, else the name as given (a file about to be created).
std::string dos_listed_host_name(const DosListing &listing, std::string_view name);

// The calling thread's handle of the listing's directory (opened on first
// use, kept until the listings are given back or the thread ends), for
// creating and removing its files; -1 when it cannot be opened.
int dos_listing_handle(const DosListing &listing);

// True when the entry may be a regular file: the host says so, or it is a
// link or of a type the host did not tell.
bool dos_listed_may_be_file(const DosListedEntry &entry);

// The status of the entry (a link followed) by one stat; false on failure.
bool dos_listed_stat(const DosListing &listing, const DosListedEntry &entry, struct stat &st);

// Opens the entry for reading (never waiting, never taking a terminal) and
// takes its status from the open file; the descriptor, or -1 on failure.
int dos_listed_open(const DosListing &listing, const DosListedEntry &entry, struct stat &st);

// True when the entry is a regular file, by its type or else by one stat.
bool dos_listed_regular(const DosListing &listing, const DosListedEntry &entry);

// The regular files whose names match a DOS wildcard pattern (as
// dos_name_matches of machine/dos_dir matches; names beginning with '.' are
// hidden), in upper case and in the order of their names, as a directory
// search reports them.
std::vector<std::string> dos_listed_matches(const DosListing &listing, const std::string &pattern);

// The same for a host pattern (dos_host_name_matches of machine/dos_dir),
// the names as the host has them.
std::vector<std::string> dos_listed_host_matches(const DosListing &listing, const std::string &pattern);
