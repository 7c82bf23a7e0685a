// The disk as a run sees it: each file that is read is opened once and dated
// by the status of that opening, each file that is only dated costs one
// stat, a file that cannot be opened gets "Can't read", and a FIFO or a
// directory is never opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "machine/dos_listing.h"
#include "tests/make/qxbld_run.h"

namespace {

// The host calls of the listings, counted by the name they were made for;
// the opening of one name can be made to fail as for a file the run may not
// read.
struct CountedCalls {
  std::map<std::string, int> opens, stats, open_stats;
  std::map<int, std::string> names;  // of open descriptors
  std::string refused;
  std::mutex mutex;
};
CountedCalls *counted = nullptr;

int counting_open_at(int dir, const char *name, int flags) {
  std::lock_guard<std::mutex> lock(counted->mutex);
  ++counted->opens[name];
  if (name == counted->refused) {
    errno = EACCES;
    return -1;
  }
  int fd = openat(dir, name, flags);
  counted->names[fd] = name;
  return fd;
}

int counting_stat_at(int dir, const char *name, struct stat *st, int flags) {
  std::lock_guard<std::mutex> lock(counted->mutex);
  ++counted->stats[name];
  return fstatat(dir, name, st, flags);
}

int counting_stat_open(int fd, struct stat *st) {
  std::lock_guard<std::mutex> lock(counted->mutex);
  ++counted->open_stats[counted->names[fd]];
  return fstat(fd, st);
}

// Counts the calls while it lives.
class Counting {
 public:
  explicit Counting(const std::string &refused = "") : saved_(dos_listing_calls) {
    calls_.refused = refused;
    counted = &calls_;
    dos_listing_calls = {counting_open_at, counting_stat_at, counting_stat_open};
  }
  ~Counting() {
    dos_listing_calls = saved_;
    counted = nullptr;
  }
  CountedCalls &calls() { return calls_; }

 private:
  DosListingCalls saved_;
  CountedCalls calls_;
};

TEST(QxbldDisk, EachFileIsLookedAtOnce) {
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE A.C B.C ;\r\nQ.EXE B.C ;\r\nL.LIB C.C ;\r\n");
  p.tree.write("A.C", "#include \"X.H\"\r\n#include \"Y.H\"\r\n", old_time());
  p.tree.write("B.C", "#include \"X.H\"\r\n#include \"INC\\Z.H\"\r\n", old_time());
  p.tree.write("C.C", "#include \"Y.H\"\r\n", old_time());
  p.tree.write("X.H", "#include \"Y.H\"\r\n", old_time());
  p.tree.write("Y.H", "#include \"X.H\"\r\n", old_time());
  p.tree.write("INC/Z.H", "#include \"Z.H\"\r\n", old_time());
  for (const char *object : {"OBJ/A.OBJ", "OBJ/B.OBJ", "OBJ/C.OBJ"}) p.tree.write(object, "o", mid_time());
  p.tree.write("P.EXE", "e", new_time());
  p.tree.write("Q.EXE", "e", new_time());
  p.tree.write("L.LIB", "l", new_time());
  Counting counting;
  QxbldRun run = p.run_here("/HD");
  ASSERT_EQ(run.code, 0) << run.out;
  CountedCalls &calls = counting.calls();
  for (const char *read : {"A.C", "B.C", "C.C", "X.H", "Y.H", "Z.H"}) {
    EXPECT_EQ(calls.opens[read], 1) << read;
    EXPECT_EQ(calls.open_stats[read], 1) << read;
    EXPECT_EQ(calls.stats[read], 0) << read;
  }
  for (const char *dated : {"A.OBJ", "B.OBJ", "C.OBJ", "P.EXE", "Q.EXE", "L.LIB"}) {
    EXPECT_EQ(calls.stats[dated], 1) << dated;
    EXPECT_EQ(calls.opens[dated], 0) << dated;
  }
}

TEST(QxbldDisk, SourceThatCannotBeOpenedCannotBeRead) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE A.C B.C ;\r\n");
  p.tree.write("A.C", "", old_time());
  p.tree.write("B.C", "", old_time());
  Counting counting("B.C");
  QxbldRun run = p.run_here("/HD");
  // Its date still makes it a source; its reading fails.
  EXPECT_EQ(run.out, banner + lf({"QXBLD - ERROR - Can't read " + d + "\\B.C for " + d + "\\P.EXE",
                                  "Source Text parsing errors", "Aborting due to errors above"}));
  EXPECT_EQ(run.code, 99);
  EXPECT_EQ(counting.calls().opens["B.C"], 1);
}

TEST(QxbldDisk, FifoOrDirectoryIsNeverOpened) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  ASSERT_EQ(mkfifo(p.tree.path("F.C").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(p.tree.path("F.H").c_str(), 0600), 0);
  std::filesystem::create_directories(p.tree.path("D.C"));
  p.tree.write("A.C", "#include \"F.H\"\r\n", old_time());
  struct Case {
    std::string input;
    std::vector<std::string> console;
  } cases[] = {
      {"P.EXE F.C D.C ;",
       {"Source file not found= " + d + "\\F.C", "Source file not found= " + d + "\\D.C",
        "Aborting due to errors above"}},
      {"P.EXE A.C ;",
       {"QXBLD - ERROR - Can't read " + d + "\\F.H for " + d + "\\A.C", "Include Text parsing errors",
        "Aborting due to errors above"}},
  };
  for (const Case &c : cases) {
    p.tree.write("qxbldin", c.input);
    Counting counting;
    QxbldRun run = p.run_here("/HD");
    std::string console = banner;
    for (const std::string &line : c.console) console += line + "\n";
    EXPECT_EQ(run.out, console) << c.input;
    EXPECT_EQ(run.code, 99) << c.input;
    for (const char *name : {"F.C", "F.H", "D.C"}) EXPECT_EQ(counting.calls().opens[name], 0) << name;
  }
}

}  // namespace
