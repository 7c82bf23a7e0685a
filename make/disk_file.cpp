// Looking at a file once: its entry in the listing of its directory, one stat
// for a file that is only dated, one open (with the status of the open file)
// for a file that is read, and the include lines read from it.
#include "make/disk_file.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "machine/dos_dir.h"
#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "make/dts.h"
#include "make/include_lines.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/safe_names.h"
#include "make/text_lines.h"

namespace {

// Lines are read at most 127 characters at a time; a longer line is read in
// pieces, each taken as a line.
constexpr size_t kLineBuffer = 128;

// The Dts of a file's modification time.  A zone changes its offset, and a
// leap second falls, only between two local minutes, so each thread keeps
// the local time of the minute it met last and counts the seconds on:
// converting every time would queue the threads on the C library's lock.
uint32_t stamp_of(const struct stat &st) {
  thread_local bool kept = false;
  thread_local time_t minute;    // when the minute kept began
  thread_local struct tm local;  // its local time, second 0
  time_t t = st.st_mtime;
  if (!kept || t < minute || t - minute >= 60) {
    localtime_r(&t, &local);
    minute = t - local.tm_sec;
    local.tm_sec = 0;
    kept = true;
  }
  struct tm now = local;
  now.tm_sec = static_cast<int>(t - minute);
  uint16_t date, time;
  dos_pack_tm(now, date, time);
  return dts_of(date, time);
}

// The earliest second a FileTime holds (in the year 1677): a file older
// still is taken as of then.
constexpr time_t kEarliestSecond = kNoFileTime / 1000000000 + 1;

// The time of a file whose Dts is dts (kNoFileTime when the Dts counts it
// missing).
FileTime time_of(const struct stat &st, uint32_t dts) {
  if (dts == 0) return kNoFileTime;
  if (st.st_mtim.tv_sec < kEarliestSecond) return static_cast<FileTime>(kEarliestSecond) * 1000000000;
  return static_cast<FileTime>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Where a file lies: the listing of its directory and its entry there (null
// when missing), and its name.
struct Place {
  const DosListing *listing = nullptr;
  const DosListedEntry *entry = nullptr;
  std::string_view name;
};

Place place_of(DiskFiles &files, std::string_view full_name) {
  size_t last = dos_last_component(full_name);
  Place place;
  place.name = full_name.substr(last);
  place.listing = dos_listing(files.listings, full_name.substr(0, last));
  if (place.listing) place.entry = dos_listed_entry(*place.listing, place.name);
  return place;
}

// A directory search finds normal files whose names do not begin with '.'.
bool searchable(const Place &place) { return place.entry && place.name[0] != '.'; }

// Only dated: a normal file that a directory search finds has its Dts, by one
// stat.
void date_file(DiskFile &file, const Place &place) {
  struct stat st;
  if (searchable(place) && dos_listed_may_be_file(*place.entry) &&
      dos_listed_stat(*place.listing, *place.entry, st) && S_ISREG(st.st_mode)) {
    file.found = true;
    file.dts = stamp_of(st);
    file.time = time_of(st, file.dts);
  }
}

// Where an include name's directory ends: after its last backslash (with
// /S, which takes '/' for a separator too, its last separator); null when
// it has none.
const char *directory_end(const char *name) {
  const char *last = strrchr(name, '\\');
  if (host_names())
    if (const char *slash = strrchr(name, '/'); slash && (!last || slash > last)) last = slash;
  return last ? last + 1 : nullptr;
}

// Records the include lines of an open file (and closes it); a file whose
// reading fails is not readable and keeps no lines.  False when there is no
// memory for them.
bool read_lines(Arena &memory, DiskFile &file, int fd) {
  TextLines text;
  start_text_lines(text, fd);
  IncludeLine **tail = &file.lines;
  char line[kLineBuffer];
  CTextState state;
  bool kept = true;
  while (next_text_line(text, line, sizeof line) > 0) {
    bool flush;
    const char *name = include_name(line, state, flush);
    if (!name) continue;
    const char *end = directory_end(name);
    const char *base = end ? end : name;
    auto *include = static_cast<IncludeLine *>(arena_take(memory, sizeof(IncludeLine)));
    if (include) include->name = arena_copy(memory, base, strlen(base));
    if (include && end) include->dir = arena_copy(memory, name, static_cast<size_t>(base - name));
    if (include) include->flush = flush;
    kept = include && include->name && (!end || include->dir);
    if (!kept) break;
    *tail = include;
    tail = &include->next;
  }
  ::close(fd);
  if (kept && text.failed) {
    file.readable = false;
    file.lines = nullptr;
  }
  return kept;
}

// While threads read, the run queues its files for them this many at a
// time: a thread woken for each would cost more than the reading.
constexpr size_t kAheadBatch = 16;

// Counts a file the run asks to read, once however often it is asked.
void meet_read(DiskFiles &files, DiskFile &file) {
  if (file.met) return;
  file.met = true;
  ++files.reads_met;
}

// Starts the reading threads, once the run has met enough files to read.
void start_when_large(DiskFiles &files) {
  if (files.pool_tried || files.reads_met < kSmallTree) return;
  files.pool_tried = true;
  int threads = reading_threads();
  if (threads > 1) start_reading_pool(files.pool, files, threads - 1);
}

// Hands the files the run asked for to the threads (the run looks at them
// itself when no threads read).
void flush_ahead(DiskFiles &files) {
  if (reading_pool_running(files.pool)) queue_reads(files.pool, files.ahead.data(), files.ahead.size());
  files.ahead.clear();
}

// Opens a listed name for reading when it is a regular file: a device, a
// directory or a FIFO is never opened.  The descriptor with the file's
// status, or -1: `tried` tells whether an open was tried and failed.
int open_regular(const Place &place, struct stat &st, bool &tried) {
  tried = false;
  if (!place.entry || !dos_listed_may_be_file(*place.entry)) return -1;
  // A link, or an entry whose type the host did not give, is looked at
  // before it is opened.
  if (place.entry->type != DT_REG &&
      (!dos_listed_stat(*place.listing, *place.entry, st) || !S_ISREG(st.st_mode)))
    return -1;
  int fd = dos_listed_open(*place.listing, *place.entry, st);
  tried = fd < 0;
  if (fd >= 0 && !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Opens a file to read it: a normal file is opened once and dated by the
// status of the open file.  The descriptor, or -1 when the file is not read
// (it is dated then if it can be).
int open_for_reading(DiskFile &file, const Place &place) {
  if (dos_device(file.full_name) != DosDevice::none) {
    date_file(file, place);
    return -1;
  }
  struct stat st;
  bool tried;
  int fd = open_regular(place, st, tried);
  if (fd < 0) {
    // A file that cannot be opened still has its date.
    if (tried) date_file(file, place);
    return -1;
  }
  file.found = searchable(place);
  if (file.found) {
    file.dts = stamp_of(st);
    file.time = time_of(st, file.dts);
  }
  file.readable = true;
  return fd;
}

uint64_t name_hash(std::string_view name) {
  uint64_t h = 0x9e3779b97f4a7c15ull ^ name.size();
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    uint64_t word;
    memcpy(&word, name.data() + i, 8);
    h = (h ^ word) * 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  }
  for (; i < name.size(); ++i) h = (h ^ static_cast<unsigned char>(name[i])) * 0x100000001b3ull;
  return h ^ (h >> 29);
}

// The slot of a name in a part: its file's, or the empty one where it goes.
size_t slot_of(const DiskPart &part, std::string_view name, uint64_t hash) {
  size_t mask = part.slots.size() - 1;
  size_t slot = hash & mask;
  for (const DiskFile *f; (f = part.slots[slot]); slot = (slot + 1) & mask)
    if (f->hash == hash && std::string_view(f->full_name, f->name_length) == name) break;
  return slot;
}

// Doubles a part's table, keeping every file.
void grow(DiskPart &part) {
  std::vector<DiskFile *> old(std::max<size_t>(16, 2 * part.slots.size()), nullptr);
  old.swap(part.slots);
  for (DiskFile *f : old)
    if (f) part.slots[slot_of(part, {f->full_name, f->name_length}, f->hash)] = f;
}

// The file of that name, added with memory of the caller's when it is new.
DiskFile *find_or_add(DiskFiles &files, std::string_view full_name, const char *guess_dir, Arena &memory,
                      bool &added) {
  uint64_t hash = name_hash(full_name);
  DiskPart &part = files.parts[(hash >> 40) % kDiskParts];
  std::lock_guard<std::mutex> lock(part.mutex);
  added = false;
  if (2 * (part.used + 1) > part.slots.size()) grow(part);
  size_t slot = slot_of(part, full_name, hash);
  if (part.slots[slot]) return part.slots[slot];
  void *place = arena_take(memory, sizeof(DiskFile));
  char *name = arena_copy(memory, full_name.data(), full_name.size());
  if (!place || !name) return nullptr;
  auto *file = new (place) DiskFile{};
  file->full_name = name;
  file->name_length = static_cast<uint32_t>(full_name.size());
  file->hash = hash;
  file->guess_dir = guess_dir;
  part.slots[slot] = file;
  ++part.used;
  added = true;
  return file;
}

// The files that the include lines name, found or added with the file's
// guess; the new ones are queued for reading when threads read.  An include
// name that the run would refuse is left for the run.  False when there is
// no memory for them.
bool name_includes(DiskFiles &files, DiskFile &file, Arena &memory) {
  bool queue = reading_pool_running(files.pool);
  std::vector<ReadJob> ahead;
  std::string full;
  for (IncludeLine *line = file.lines; line; line = line->next) {
    const char *dir = line->dir ? line->dir : file.guess_dir;
    if (host_names() && line->dir && relative_include_dir(line->dir)) {
      // Below the guessed directory of the file, as the compiler looks.
      if (!file.guess_dir) continue;
      full.assign(file.guess_dir).append(line->dir);
      dir = arena_copy(memory, full.data(), full.size());
      if (!dir) return false;
    }
    if (!dir) continue;
    full.assign(dir).append(line->name);
    if (card_special(full.c_str())) continue;
    bool added;
    line->file = find_or_add(files, full, dir, memory, added);
    if (!line->file) return false;
    if (added && queue) ahead.push_back({line->file, true});
  }
  queue_reads(files.pool, ahead.data(), ahead.size());
  return true;
}

void clear(DiskFile &file, bool read) {
  file.read = read;
  file.found = file.readable = false;
  file.dts = 0;
  file.time = kNoFileTime;
  file.lines = nullptr;
}

void finish(DiskFile &file) {
  file.state.store(kFileDone, std::memory_order_release);
  file.state.notify_all();
}

// Leaves a file that could not be finished for memory to the run.
void give_back(DiskFile &file) {
  file.state.store(kFileNew, std::memory_order_release);
  file.state.notify_all();
}

// A thread is done with a file within microseconds: the run looks again
// this many times before it sleeps until the file is done.
constexpr int kLooksBeforeSleep = 4000;

// Waits while a thread is at the file.
void await_file(DiskFile &file) {
  for (int look = 0; look < kLooksBeforeSleep; ++look)
    if (file.state.load(std::memory_order_acquire) != kFileTaken) return;
  while (file.state.load(std::memory_order_acquire) == kFileTaken)
    file.state.wait(kFileTaken, std::memory_order_acquire);
}

// The reading of an open file: its lines and the files they name.
bool read_open_file(DiskFiles &files, DiskFile &file, int fd, Arena &memory) {
  return read_lines(memory, file, fd) && name_includes(files, file, memory);
}

// The run looks at a file it has taken: dated, or read.  False when there is
// no memory for it.
bool look_here(DiskFiles &files, DiskFile &file, bool read) {
  clear(file, read);
  Place place = place_of(files, file.full_name);
  if (!read) {
    date_file(file, place);
    finish(file);
    return true;
  }
  meet_read(files, file);
  start_when_large(files);
  int fd = open_for_reading(file, place);
  if (fd >= 0 && !read_open_file(files, file, fd, files.memory)) return false;
  finish(file);
  return true;
}

bool ends_with_exe(std::string_view name) {
  return name.size() > 4 && strncasecmp(name.data() + name.size() - 4, ".exe", 4) == 0;
}

}  // namespace

bool relative_include_dir(const char *written) {
  return written[0] != '\\' && written[0] != '/' && !(written[0] && written[1] == ':');
}

DiskFile *find_disk_file(DiskFiles &files, std::string_view full_name, const char *guess_dir) {
  // Most files of a run share a few directories: the last one is kept.
  if (guess_dir && (!files.last_guess || strcmp(files.last_guess, guess_dir) != 0)) {
    files.last_guess = arena_copy(files.memory, guess_dir, strlen(guess_dir));
    if (!files.last_guess) return nullptr;
  }
  bool added;
  return find_or_add(files, full_name, guess_dir ? files.last_guess : nullptr, files.memory, added);
}

bool look_at(DiskFiles &files, DiskFile *file, bool read) {
  for (;;) {
    int state = file->state.load(std::memory_order_acquire);
    if (state == kFileDone) {
      if (!read || file->read) return true;
      // Dated first and read now: no thread takes a file that is done.
      file->state.store(kFileTaken, std::memory_order_relaxed);
      return look_here(files, *file, true);
    }
    if (state == kFileNew) {
      if (file->state.compare_exchange_strong(state, kFileTaken, std::memory_order_acq_rel))
        return look_here(files, *file, read);
      continue;
    }
    flush_ahead(files);
    await_file(*file);
  }
}

void ask_ahead(DiskFiles &files, DiskFile *file, bool read) {
  if (file->asked || file->state.load(std::memory_order_relaxed) != kFileNew) return;
  file->asked = true;
  files.ahead.push_back({file, read});
  if (read) meet_read(files, *file);
  if (reading_pool_running(files.pool) && files.ahead.size() >= kAheadBatch) flush_ahead(files);
}

void send_ahead(DiskFiles &files) {
  start_when_large(files);
  flush_ahead(files);
}

void take_read_job(DiskFiles &files, const ReadJob &job, Arena &memory) {
  DiskFile &file = *job.file;
  try {
    int state = kFileNew;
    if (!file.state.compare_exchange_strong(state, kFileTaken, std::memory_order_acq_rel)) return;
    clear(file, job.read);
    Place place = place_of(files, file.full_name);
    if (!job.read) {
      date_file(file, place);
      finish(file);
      return;
    }
    int fd = open_for_reading(file, place);
    if (fd < 0 || read_open_file(files, file, fd, memory))
      finish(file);
    else
      give_back(file);
  } catch (const std::bad_alloc &) {
    give_back(file);
  }
}

bool listed_file_exists(DiskFiles &files, const char *name) {
  std::string_view path(name);
  size_t last = dos_last_component(path);
  std::string_view file = path.substr(last);
  if (file.empty() || file[0] == '.') return false;
  const DosListing *listing = dos_listing(files.listings, path.substr(0, last));
  if (!listing) return false;
  const DosListedEntry *entry = dos_listed_entry(*listing, file);
  if (!entry && ends_with_exe(file)) entry = dos_listed_entry(*listing, file.substr(0, file.size() - 4));
  return entry && dos_listed_regular(*listing, *entry);
}

DosFile *open_run_file(const char *dos_name) {
  if (dos_device(dos_name) != DosDevice::none) {
    errno = EPERM;
    return nullptr;
  }
  Place place = place_of(the_run.files, dos_name);
  struct stat st;
  bool tried;
  int fd = open_regular(place, st, tried);
  if (fd < 0) {
    if (!tried) errno = EPERM;
    return nullptr;
  }
  return dos_adopt(fd, "r");
}

int remove_run_file(const char *dos_name) {
  if (dos_device(dos_name) != DosDevice::none) return -1;
  std::string_view path(dos_name);
  size_t last = dos_last_component(path);
  const DosListing *listing = dos_listing(the_run.files.listings, path.substr(0, last));
  int dir = listing ? dos_listing_handle(*listing) : -1;
  if (dir < 0) return -1;
  // Only a regular file is deleted (a link to one loses only the link).
  std::string name = dos_listed_host_name(*listing, path.substr(last));
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return -1;
  return unlinkat(dir, name.c_str(), 0) == 0 ? 0 : -1;
}

DiskFile *find_run_file(const char *full_name, const char *guess_dir) {
  DiskFile *file = find_disk_file(the_run.files, full_name, guess_dir);
  if (!file) report("QXBLD SYSTEM ERROR- ABORT on malloc", "", kReportFatal);
  return file;
}

void look_at_run_file(DiskFile *file, bool read) {
  if (!look_at(the_run.files, file, read)) report("QXBLD SYSTEM ERROR- ABORT on malloc", "", kReportFatal);
}

DiskFile *run_file(const char *full_name, bool read, const char *guess_dir) {
  DiskFile *file = find_run_file(full_name, guess_dir);
  look_at_run_file(file, read);
  return file;
}

void stop_reading(DiskFiles &files) {
  flush_ahead(files);
  stop_reading_pool(files.pool);
}
