// A temporary directory tree for tests that touch real files; removed at the
// end of the test.
#pragma once
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

class TempTree {
 public:
  TempTree() {
    char pattern[] = "/tmp/qxtest.XXXXXX";
    root_ = mkdtemp(pattern);
  }
  ~TempTree() { std::filesystem::remove_all(root_); }
  const std::string &root() const { return root_; }
  std::string path(const std::string &rel) const { return root_ + "/" + rel; }

  // Writes a file (creating its directories) with the given bytes and,
  // when mtime is not 0, that modification time.
  void write(const std::string &rel, const std::string &bytes, time_t mtime = 0) const {
    std::filesystem::path p = path(rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    if (mtime) set_mtime(rel, mtime);
  }
  void set_mtime(const std::string &rel, time_t mtime) const {
    struct timeval tv[2] = {{mtime, 0}, {mtime, 0}};
    utimes(path(rel).c_str(), tv);
  }
  std::string read(const std::string &rel) const {
    std::ifstream in(path(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string root_;
};

// Local time as a time_t, for modification times of test files.
inline time_t local_time(int year, int month, int day, int h, int m, int s) {
  struct tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return mktime(&tm);
}

// Runs the test body with the host's current directory at dir.
class InDirectory {
 public:
  explicit InDirectory(const std::string &dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};
