// Looking at a file once: its entry in the listing of its directory, one stat
// for a file that is only dated, one open (with the status of the open file)
// for a file that is read, and the include lines read from it.
#include "make/disk_file.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "machine/dos_dir.h"
#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "make/dts.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/text_lines.h"

namespace {

// Lines are read at most 127 characters at a time; a longer line is read in
// pieces, each taken as a line.
constexpr size_t kLineBuffer = 128;

uint32_t stamp_of(const struct stat &st) {
  uint16_t date, time;
  dos_pack_time(st.st_mtime, date, time);
  return dts_of(date, time);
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
  }
}

// Records the include lines of an open file (and closes it): lines that
// begin with "#include" and name a file in double quotes.  False when there
// is no memory for them.
bool read_lines(Arena &memory, DiskFile &file, int fd) {
  TextLines text;
  start_text_lines(text, fd);
  IncludeLine **tail = &file.lines;
  char line[kLineBuffer];
  bool kept = true;
  while (kept && next_text_line(text, line, sizeof line) > 0) {
    if (strncmp(line, "#include", 8) != 0) continue;
    char *open = strchr(line + 8, '"');
    if (!open) continue;
    char *close = strchr(open + 1, '"');
    if (!close) continue;
    *close = '\0';
    const char *name = open + 1;
    const char *slash = strrchr(name, '\\');
    const char *base = slash ? slash + 1 : name;
    auto *include = static_cast<IncludeLine *>(arena_take(memory, sizeof(IncludeLine)));
    if (include) include->name = arena_copy(memory, base, strlen(base));
    if (include && slash) include->dir = arena_copy(memory, name, static_cast<size_t>(base - name));
    kept = include && include->name && (!slash || include->dir);
    if (!kept) break;
    *tail = include;
    tail = &include->next;
  }
  ::close(fd);
  return kept;
}

// Read: a normal file is opened once and dated by the status of the open
// file; a device, a directory or a FIFO is never opened.  False when there is
// no memory for its lines.
bool read_file(DiskFiles &files, DiskFile &file, const Place &place) {
  if (dos_device(file.full_name) != DosDevice::none) {
    date_file(file, place);
    return true;
  }
  if (!place.entry || !dos_listed_may_be_file(*place.entry)) return true;
  struct stat st;
  // A link, or an entry whose type the host did not give, is looked at
  // before it is opened.
  if (place.entry->type != DT_REG &&
      (!dos_listed_stat(*place.listing, *place.entry, st) || !S_ISREG(st.st_mode)))
    return true;
  int fd = dos_listed_open(*place.listing, *place.entry, st);
  if (fd < 0) {
    // A file that cannot be opened still has its date.
    date_file(file, place);
    return true;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return true;
  }
  file.found = searchable(place);
  if (file.found) file.dts = stamp_of(st);
  file.readable = true;
  return read_lines(files.memory, file, fd);
}

bool ends_with_exe(std::string_view name) {
  return name.size() > 4 && strncasecmp(name.data() + name.size() - 4, ".exe", 4) == 0;
}

}  // namespace

DiskFile *disk_file(DiskFiles &files, const char *full_name, bool read) {
  DiskFile *file;
  auto it = files.by_name.find(full_name);
  if (it != files.by_name.end()) {
    file = it->second;
    if (!read || file->read) return file;
  } else {
    file = static_cast<DiskFile *>(arena_take(files.memory, sizeof(DiskFile)));
    if (!file) return nullptr;
    file->full_name = arena_copy(files.memory, full_name, strlen(full_name));
    if (!file->full_name) return nullptr;
    files.by_name.emplace(file->full_name, file);
  }
  Place place = place_of(files, file->full_name);
  file->read = read;
  file->found = file->readable = false;
  file->dts = 0;
  file->lines = nullptr;
  if (!read) {
    date_file(*file, place);
    return file;
  }
  return read_file(files, *file, place) ? file : nullptr;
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

DiskFile *run_file(const char *full_name, bool read) {
  DiskFile *file = disk_file(the_run.files, full_name, read);
  if (!file) report("QXBLD SYSTEM ERROR- ABORT on malloc", "", kReportFatal);
  return file;
}

DosFile *open_run_file(const char *dos_name, const char *mode) {
  if (dos_device(dos_name) != DosDevice::none) return dos_open(dos_name, mode);
  std::string_view path(dos_name);
  size_t last = dos_last_component(path);
  const DosListing *listing = dos_listing(the_run.files.listings, path.substr(0, last));
  if (!listing) {
    errno = ENOENT;
    return nullptr;
  }
  std::string name = dos_listed_host_name(*listing, path.substr(last));
  int flags = mode[0] == 'r' ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
  int fd = openat(dos_listing_handle(*listing), name.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    errno = EISDIR;
    return nullptr;
  }
  return dos_adopt(fd, mode);
}

int remove_run_file(const char *dos_name) {
  if (dos_device(dos_name) != DosDevice::none) return -1;
  std::string_view path(dos_name);
  size_t last = dos_last_component(path);
  const DosListing *listing = dos_listing(the_run.files.listings, path.substr(0, last));
  if (!listing) return -1;
  std::string name = dos_listed_host_name(*listing, path.substr(last));
  return unlinkat(dos_listing_handle(*listing), name.c_str(), 0) == 0 ? 0 : -1;
}
