// Files of the user's own data under the XDG data directory: read only when
// they are the user's own, written whole and private.
#include "machine/user_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "machine/regular_file.h"

namespace {

// Makes the directories of the path that are missing, each private.
bool make_directories(const std::string &path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string directory = path.substr(0, slash);
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::string user_data_path(const std::string &name) {
  const char *data = getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/" + name;
  const char *home = getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/" + name;
  return "";
}

bool read_user_file(const std::string &path, std::string *bytes) {
  bytes->clear();
  int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool own = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
             (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  char buffer[8192];
  ssize_t got = 0;
  while (own && (got = read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    bytes->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  if (!own || got < 0) bytes->clear();
  return own && got == 0;
}

int write_user_file(const std::string &path, const std::string &bytes) {
  if (path.empty() || path[0] != '/' || !make_directories(path)) return -1;
  return replace_whole_file(path, bytes, 0600);
}
