// What a make run learns from the disk about each file it dates or reads, by
// full DOS name: its Dts and, for a source or include, whether it could be
// read and the include lines read from it.  Each file is looked at once for
// the whole run: its name is found in the listing of its directory (read
// once, machine/dos_listing), a file that is read is opened once and dated by
// the status of that open file, and a file that is only dated costs one
// stat.  Nothing a run looks at is looked at again, so files that change
// while it runs are taken as they were first seen.
//
// The reading threads (make/reading_pool) look at files ahead of the run:
// the run's sources, their objects and every file their include lines name,
// and those files' includes in turn.  What the run reports and writes it
// still takes in its own order from these results, which depend only on the
// disk, so a run with threads writes what a run without them writes.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "machine/dos_listing.h"
#include "make/arena.h"
#include "make/dts.h"
#include "make/reading_pool.h"

struct DosFile;
struct IncludeFile;

// One include line as written: the name between the double quotes, split at
// its last backslash (with /S its last separator).
struct IncludeLine {
  IncludeLine *next;
  const char *dir;   // up to and including the last backslash; null when the name has none
  const char *name;  // after the last backslash
  DiskFile *file;    // the file it names when its directory is the reader's guess (below)
  bool flush;        // the line begins with "#include" itself
};

// True when a directory as written in an include line is relative: it does
// not begin at a root ("\...", "/...") or a drive ("X:").  With /S such a
// directory lies below that of the file that includes it, as the compiler
// takes it; without, below the current directory.
bool relative_include_dir(const char *written);

// Where a file is in being looked at.
enum : int { kFileNew, kFileTaken, kFileDone };

struct DiskFile {
  const char *full_name;
  uint32_t name_length;
  uint64_t hash;  // of the full name
  // The directory of its include names without a backslash, as the file was
  // first asked for: a guess that the run's own scan checks.
  const char *guess_dir;
  std::atomic<int> state;  // kFileNew, kFileTaken (a thread is at it), kFileDone
  // Valid once done:
  bool read;           // read for include lines (a source or an include), not only dated
  bool found;          // a normal file that a directory search finds
  uint32_t dts;        // its Dts when found (0 for a date in 2044 or later), else 0
  FileTime time;       // its modification time when its Dts is not 0, else kNoFileTime
  bool readable;       // a normal file that was opened and read (read files only)
  IncludeLine *lines;  // the include lines read, in file order
  // The run's own: its record as an include, once there is one, whether
  // the threads were asked for it, and whether it counts in reads_met.
  IncludeFile *include;
  bool asked;
  bool met;
};

// The files of a run by full name, in parts each with its own lock; a part
// is an open-addressed table whose size is a power of two.
constexpr size_t kDiskParts = 1024;
struct DiskPart {
  std::mutex mutex;
  std::vector<DiskFile *> slots;
  size_t used = 0;
};

// The files of a run, the listings of their directories, the memory the run
// keeps them in, and the threads that read ahead.
struct DiskFiles {
  DosListings listings;
  DiskPart parts[kDiskParts];
  Arena memory;
  const char *last_guess = nullptr;  // the last guess kept in memory
  size_t reads_met = 0;     // files the run asked to read so far, each once
  bool pool_tried = false;  // the threads were started (or could not be)
  // Files the run itself queues, handed to the threads a handful at a time.
  std::vector<ReadJob> ahead;
  ReadingPool pool;      // last: stopped before the rest goes
};

// The file of that full name, added (not yet looked at) when it is new, with
// guess_dir as its guess; null when there is no memory for it.
DiskFile *find_disk_file(DiskFiles &files, std::string_view full_name, const char *guess_dir);

// Makes sure the file has been looked at: dated and, when `read` is set,
// read (a file dated first is read when it is first asked for with `read`).
// A file no thread has taken is looked at here; one a thread is at is waited
// for.  False when there is no memory for it.
bool look_at(DiskFiles &files, DiskFile *file, bool read);

// Asks the reading threads to look at a file ahead of the run: to read it
// (a source) or only to date it.  The files asked for go to the threads a
// handful at a time, and at send_ahead.
void ask_ahead(DiskFiles &files, DiskFile *file, bool read);

// Hands the files asked for to the threads, starting them when the run has
// met enough files to read; without threads the run looks at the files
// itself when it needs them.
void send_ahead(DiskFiles &files);

// A reading thread's work on one queued file.
void take_read_job(DiskFiles &files, const ReadJob &job, Arena &memory);

// True when a normal file of that DOS name is listed in its directory (a
// missing NAME.EXE is found as the program NAME, as a DOS path is).
bool listed_file_exists(DiskFiles &files, const char *name);

// Opens a regular file of the run for reading as text through the listing
// of its directory: a listed name (exactly, else caselessly) is opened as
// the host has it, never waiting.  Null (errno set) when it cannot be
// opened or is no regular file: a device, a FIFO or a directory.  (The
// files a run writes are generated files, make/generated_file.)
DosFile *open_run_file(const char *dos_name);

// Deletes a regular file of the run through the listing of its directory
// (a device, a FIFO or a directory of that name is left alone); returns 0,
// or -1 when nothing was deleted.
int remove_run_file(const char *dos_name);

// The run's file of that full name (find_disk_file over the run's files);
// the fatal report "QXBLD SYSTEM ERROR- ABORT on malloc" when there is no
// memory.
DiskFile *find_run_file(const char *full_name, const char *guess_dir);

// Makes sure the run's file has been looked at (look_at over the run's
// files); the same fatal report when there is no memory.
void look_at_run_file(DiskFile *file, bool read);

// The run's file of that full name, looked at (find_run_file and
// look_at_run_file).
DiskFile *run_file(const char *full_name, bool read, const char *guess_dir);

// Stops the reading threads of the run (the files they did not reach stay
// for the run to look at).
void stop_reading(DiskFiles &files);
