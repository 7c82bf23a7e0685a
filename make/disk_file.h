// What a make run learns from the disk about each file it dates or reads, by
// full DOS name: its Dts and, for a source or include, whether it could be
// read and the include lines read from it.  Each file is looked at once for
// the whole run: its name is found in the listing of its directory (read
// once, machine/dos_listing), a file that is read is opened once and dated by
// the status of that open file, and a file that is only dated costs one
// stat.  Nothing a run looks at is looked at again, so files that change
// while it runs are taken as they were first seen.
#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "machine/dos_listing.h"

struct DosFile;
#include "make/arena.h"

// One include line as written: the name between the double quotes, split at
// its last backslash.
struct IncludeLine {
  IncludeLine *next;
  const char *dir;   // up to and including the last backslash; null when the name has none
  const char *name;  // after the last backslash
};

struct DiskFile {
  const char *full_name;
  bool read;           // read for include lines (a source or an include), not only dated
  bool found;          // a normal file that a directory search finds
  uint32_t dts;        // its Dts when found (0 for a date in 2044 or later), else 0
  bool readable;       // a normal file that was opened and read (read files only)
  IncludeLine *lines;  // the include lines read, in file order
};

// The files of a run, the listings of their directories, and the memory
// they are kept in.
struct DiskFiles {
  DosListings listings;
  std::unordered_map<std::string_view, DiskFile *> by_name;
  Arena memory;
};

// The file of that full name as the disk has it, looked at on first use:
// dated, and read too when `read` is set (a file dated first is read when it
// is first asked for with `read`).  Null when there is no memory for it.
DiskFile *disk_file(DiskFiles &files, const char *full_name, bool read);

// True when a normal file of that DOS name is listed in its directory (a
// missing NAME.EXE is found as the program NAME, as a DOS path is).
bool listed_file_exists(DiskFiles &files, const char *name);

// Opens a file of the run through the listing of its directory, in mode "r"
// or "w" (with "b" for binary) as dos_open does: a listed name (exactly,
// else caselessly) is opened as the host has it, a new one is created as
// given; a device name goes to dos_open.  Null (errno set) when it cannot be
// opened.
DosFile *open_run_file(const char *dos_name, const char *mode);

// Deletes a file of the run through the listing of its directory; returns 0,
// or -1 when it could not be deleted.
int remove_run_file(const char *dos_name);

// The run's file of that full name (disk_file over the run's files); the
// fatal report "QXBLD SYSTEM ERROR- ABORT on malloc" when there is no memory.
DiskFile *run_file(const char *full_name, bool read);
