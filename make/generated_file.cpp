// Generated files written whole or not at all, and the output directory
// held while a run writes there.
#include "make/generated_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "machine/dos_file.h"
#include "machine/dos_listing.h"
#include "machine/dos_path.h"
#include "make/run_state.h"
#include "make/stale_temporaries.h"

namespace {

// True when the name in the directory may be replaced: nothing stands
// there, or it resolves (through links) to a regular file.  Its permission
// bits, when it is one, go to *mode.
bool may_replace(int dir, const std::string &name, mode_t *mode) {
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, 0) == 0) {
    *mode = st.st_mode & 07777;
    return S_ISREG(st.st_mode);
  }
  // A link that leads nowhere is something, not nothing.
  return errno == ENOENT && fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0;
}

// Makes a new temporary in the directory, hidden from directory searches
// and of a name no other file has; its descriptor, or -1.
int make_temporary(int dir, std::string &name) {
  static unsigned counter = 0;
  for (int tries = 0; tries < 100; ++tries) {
    name = temporary_name(getpid(), counter++);
    int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Takes the file out of the run's list.
void unlist(GeneratedFile *file) {
  for (GeneratedFile **p = &the_run.generated; *p; p = &(*p)->next)
    if (*p == file) {
      *p = file->next;
      return;
    }
}

// Closes what is left of the file, removes its temporary and forgets it.
void drop(GeneratedFile *file) {
  if (file->stream) dos_close(file->stream);
  unlinkat(file->dir, file->temporary.c_str(), 0);
  close(file->dir);
  unlist(file);
  delete file;
}

}  // namespace

bool hold_output_directory(const std::string &dos_dir) {
  std::string host;
  if (!dos_host_path(dos_dir.c_str(), host)) return false;
  int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    printf("Waiting for the QXBLD run writing in %s\n", dos_dir.c_str());
    fflush(stdout);
    while (flock(fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
  }
  the_run.output_hold = fd;
  return true;
}

DosFile *create_generated(const char *dos_name, const char *mode) {
  if (dos_device(dos_name) != DosDevice::none) {
    errno = EPERM;
    return nullptr;
  }
  std::string_view path(dos_name);
  size_t last = dos_last_component(path);
  const DosListing *listing = dos_listing(the_run.files.listings, path.substr(0, last));
  int handle = listing ? dos_listing_handle(*listing) : -1;
  if (handle < 0) {
    errno = ENOENT;
    return nullptr;
  }
  // The first file written in a directory clears what killed runs left.
  if (the_run.temporaries_cleared.insert(listing->host_dir).second) remove_stale_temporaries(*listing, handle);
  auto *file = new GeneratedFile{nullptr, nullptr, fcntl(handle, F_DUPFD_CLOEXEC, 0), "", ""};
  file->name = dos_listed_host_name(*listing, path.substr(last));
  mode_t old_mode = 0;
  bool replaceable = file->dir >= 0 && may_replace(file->dir, file->name, &old_mode);
  int fd = replaceable ? make_temporary(file->dir, file->temporary) : -1;
  if (fd < 0) {
    if (!replaceable) errno = EPERM;
    if (file->dir >= 0) close(file->dir);
    delete file;
    return nullptr;
  }
  // A file replaced keeps its permissions.
  if (old_mode) fchmod(fd, old_mode);
  file->next = the_run.generated;
  the_run.generated = file;
  file->stream = dos_adopt(fd, mode);
  if (!file->stream) {
    drop(file);
    return nullptr;
  }
  return file->stream;
}

int commit_generated(DosFile *stream) {
  GeneratedFile *file = the_run.generated;
  while (file && file->stream != stream) file = file->next;
  if (!file) return -1;
  bool written = dos_commit(stream) == 0;
  file->stream = nullptr;
  written = dos_close(stream) == 0 && written;
  mode_t mode;
  if (!written || !may_replace(file->dir, file->name, &mode) ||
      renameat(file->dir, file->temporary.c_str(), file->dir, file->name.c_str()) != 0) {
    drop(file);
    return -1;
  }
  close(file->dir);
  unlist(file);
  delete file;
  return 0;
}

void discard_generated_files() {
  while (the_run.generated) drop(the_run.generated);
  if (the_run.output_hold >= 0) close(the_run.output_hold);
  the_run.output_hold = -1;
}
