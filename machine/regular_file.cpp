// Writing only regular files.  A path is looked at before anything is done
// to it, and a file opened for writing is looked at again once it is open,
// before it is emptied, so that a node put in its place meanwhile is never
// touched.
#include "machine/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "machine/dos_path.h"

namespace {

// What stands at a path, links followed.
enum class Node { none, regular, stream, other };

Node node_at(const std::string &path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    // A link that leads nowhere is something, not nothing.
    struct stat link;
    return errno == ENOENT && lstat(path.c_str(), &link) != 0 ? Node::none : Node::other;
  }
  if (S_ISREG(st.st_mode)) return Node::regular;
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return Node::stream;
  return Node::other;
}

// A name in /dev where nothing stands is a missing device: no file is ever
// made there.
bool in_device_directory(const std::string &path) {
  size_t slash = path.find_last_of('/');
  std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  char real[PATH_MAX];
  if (!realpath(directory.c_str(), real)) return false;
  std::string resolved = real;
  return resolved == "/dev" || resolved.rfind("/dev/", 0) == 0;
}

Node node_of(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return Node::other;
  if (S_ISREG(st.st_mode)) return Node::regular;
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return Node::stream;
  return Node::other;
}

// True when nothing stands at the path or it resolves to a regular file:
// what may be created, emptied or replaced there is a regular file.
bool may_replace_host_file(const std::string &path) {
  Node node = node_at(path);
  return node == Node::none || node == Node::regular;
}

// Renames a regular file to the new path when that may be replaced;
// returns 0, or -1 when nothing was renamed.
int rename_regular(const std::string &from, const std::string &to) {
  if (node_at(from) != Node::regular || !may_replace_host_file(to)) return -1;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
}

}  // namespace

FILE *open_for_writing(const std::string &path, const char *mode) {
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  if (mode[0] == 'a') flags |= O_APPEND;
  Node node = node_at(path);
  int fd = -1;
  if (node == Node::none && !in_device_directory(path)) {
    // Created only where nothing stands, never through a link.
    fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
  } else if (node == Node::regular) {
    // Not waiting, in case a pipe has been put in its place meanwhile.
    fd = open(path.c_str(), flags | O_NONBLOCK);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  } else if (node == Node::stream) {
    fd = open(path.c_str(), flags);
  } else {
    errno = EPERM;
    return nullptr;
  }
  if (fd < 0) return nullptr;
  // Only the kind of node looked at is written, and only a file emptied.
  Node opened = node_of(fd);
  bool same = opened == node || (node == Node::none && opened == Node::regular);
  if (!same || (opened == Node::regular && mode[0] == 'w' && ftruncate(fd, 0) != 0)) {
    close(fd);
    errno = EPERM;
    return nullptr;
  }
  FILE *file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}

namespace {

// The directory part of a path, with its last slash ("./" for a bare name).
std::string directory_of(const std::string &path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// Makes a new file beside the path, hidden from directory searches and of
// a name no other file has; its descriptor (its path in *temporary), or -1.
int make_replacement(const std::string &path, std::string *temporary) {
  static unsigned counter = 0;
  std::string directory = directory_of(path);
  for (int tries = 0; tries < 100; ++tries) {
    *temporary = directory + ".qx-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

FILE *open_to_write_whole(const std::string &path, const char *mode, std::string *temporary) {
  temporary->clear();
  Node node = node_at(path);
  if (node == Node::stream) return open_for_writing(path, mode);
  if (node == Node::other || (node == Node::none && in_device_directory(path))) {
    errno = EPERM;
    return nullptr;
  }
  // A file replaced keeps its permissions.
  struct stat old;
  bool replaces = node == Node::regular && stat(path.c_str(), &old) == 0;
  int fd = make_replacement(path, temporary);
  if (fd < 0) {
    temporary->clear();
    return nullptr;
  }
  if (replaces) fchmod(fd, old.st_mode & 07777);
  FILE *file = fdopen(fd, mode);
  if (!file) {
    int error = errno;
    close(fd);
    unlink(temporary->c_str());
    temporary->clear();
    errno = error;
  }
  return file;
}

int put_replacement(const std::string &temporary, const std::string &path) {
  if (may_replace_host_file(path) && rename(temporary.c_str(), path.c_str()) == 0) return 0;
  unlink(temporary.c_str());
  return -1;
}

int replace_whole_file(const std::string &path, const std::string &bytes, mode_t mode) {
  std::string temporary;
  FILE *file = open_to_write_whole(path, "wb", &temporary);
  if (!file) return -1;
  // A device or a pipe standing there is no file to replace.
  if (temporary.empty()) {
    fclose(file);
    return -1;
  }
  bool written = fchmod(fileno(file), mode) == 0 &&
                 fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                 fflush(file) == 0 && fsync(fileno(file)) == 0;
  if (fclose(file) != 0 || !written) {
    unlink(temporary.c_str());
    return -1;
  }
  return put_replacement(temporary, path);
}

int remove_regular(const std::string &path) {
  if (node_at(path) != Node::regular) return -1;
  return unlink(path.c_str()) == 0 ? 0 : -1;
}

bool dos_may_replace(const char *dos_name) {
  std::string path;
  return dos_device(dos_name) == DosDevice::none && dos_host_path(dos_name, path) &&
         may_replace_host_file(path);
}

int dos_rename_regular(const char *from, const char *to) {
  std::string host_from, host_to;
  if (dos_device(from) != DosDevice::none || dos_device(to) != DosDevice::none) return -1;
  if (!dos_host_path(from, host_from) || !dos_host_path(to, host_to)) return -1;
  return rename_regular(host_from, host_to);
}
