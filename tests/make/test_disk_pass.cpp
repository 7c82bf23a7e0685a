// The disk as a run sees it: each file that is read is opened once and dated
// by the status of that opening, each file that is only dated costs one
// stat, a file that cannot be opened gets "Can't read", and a FIFO or a
// directory is never opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>

#include "machine/dos_listing.h"
#include "make/reading_pool.h"
#include "make/run_state.h"
#include "tests/make/qxbld_run.h"

namespace {

// The host calls of the listings, counted by the name they were made for;
// the opening of one name can be made to fail as for a file the run may not
// read, one name can vanish after its directory was listed, and one name
// opens to a descriptor whose reading fails.
struct CountedCalls {
  std::map<std::string, int> opens, stats, open_stats;
  std::map<int, std::string> names;  // of open descriptors
  std::string refused, vanished, failing;
  std::mutex mutex;
};
CountedCalls *counted = nullptr;

int counting_open_at(int dir, const char *name, int flags) {
  std::lock_guard<std::mutex> lock(counted->mutex);
  ++counted->opens[name];
  if (name == counted->refused || name == counted->vanished) {
    errno = name == counted->refused ? EACCES : ENOENT;
    return -1;
  }
  // Write-only, the file opens and has its status, and every read of it fails.
  if (name == counted->failing) flags = (flags & ~O_ACCMODE) | O_WRONLY;
  int fd = openat(dir, name, flags);
  counted->names[fd] = name;
  return fd;
}

int counting_stat_at(int dir, const char *name, struct stat *st, int flags) {
  std::lock_guard<std::mutex> lock(counted->mutex);
  ++counted->stats[name];
  if (name == counted->vanished) {
    errno = ENOENT;
    return -1;
  }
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
  explicit Counting(const std::string &refused = "", const std::string &vanished = "",
                    const std::string &failing = "")
      : saved_(dos_listing_calls) {
    calls_.refused = refused;
    calls_.vanished = vanished;
    calls_.failing = failing;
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

TEST(QxbldDisk, HeaderThatVanishesCannotBeRead) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE A.C ;\r\n");
  p.tree.write("A.C", "#include \"GONE.H\"\r\n", old_time());
  p.tree.write("GONE.H", "", old_time());
  Counting counting("", "GONE.H");
  QxbldRun run = p.run_here("/HD");
  EXPECT_EQ(run.out, banner + lf({"QXBLD - ERROR - Can't read " + d + "\\GONE.H for " + d + "\\A.C",
                                  "Include Text parsing errors", "Aborting due to errors above"}));
  EXPECT_EQ(run.code, 99);
}

TEST(QxbldDisk, FileWhoseReadingFailsCannotBeRead) {
  // The file opens, but its reading fails: its include lines are not known,
  // so it cannot be read, a source as a header.
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE A.C B.C ;\r\n");
  p.tree.write("A.C", "#include \"F.H\"\r\n", old_time());
  p.tree.write("B.C", "#include \"F.H\"\r\n", old_time());
  p.tree.write("F.H", "", old_time());
  struct Case {
    const char *failing;
    std::string console;
  } cases[] = {
      {"B.C", lf({"QXBLD - ERROR - Can't read " + d + "\\B.C for " + d + "\\P.EXE", "Source Text parsing errors"})},
      {"F.H", lf({"QXBLD - ERROR - Can't read " + d + "\\F.H for " + d + "\\A.C", "Include Text parsing errors"})},
  };
  for (const Case &c : cases) {
    Counting counting("", "", c.failing);
    QxbldRun run = p.run_here("/HD");
    EXPECT_EQ(run.out, banner + c.console + "Aborting due to errors above\n") << c.failing;
    EXPECT_EQ(run.code, 99) << c.failing;
    EXPECT_EQ(counting.calls().opens[c.failing], 1) << c.failing;
  }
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

TEST(QxbldDisk, EachFileToReadIsMetOnce) {
  // Each source and header counts once toward the tree that is large enough
  // for threads, whether it was asked for ahead or met by the scan (the
  // files the threads read are not counted: by then the count is done).
  struct Case {
    int sources, headers;  // the first sources include one header each of their own
    bool threads;          // the reading threads were started
  } cases[] = {{63, 0, false}, {kSmallTree, 0, true}, {20, 20, false}, {40, 40, true}};
  for (const Case &c : cases) {
    Project p;
    std::string input = "P.EXE";
    for (int i = 0; i < c.sources; ++i) {
      std::string name = std::string("S").append(std::to_string(i));
      bool header = i < c.headers;
      p.tree.write(name + ".C", header ? "#include \"" + name + ".H\"\r\n" : "", old_time());
      if (header) p.tree.write(name + ".H", "", old_time());
      input += " " + name + ".C";
    }
    p.tree.write("qxbldin", input + " ;\r\n");
    p.tree.write("qxlibsin", "");
    reading_thread_limit = 2;
    QxbldRun run = p.run_here("/HD");
    reading_thread_limit = 0;
    EXPECT_EQ(run.code, 0) << run.out;
    if (!c.threads) {
      EXPECT_EQ(the_run.files.reads_met, static_cast<size_t>(c.sources + c.headers)) << c.sources << " " << c.headers;
    }
    EXPECT_EQ(the_run.files.pool_tried, c.threads) << c.sources << " " << c.headers;
  }
}

// A project of many sources in two directories, each including its own
// header, a few others (some through a directory as written) and, now and
// then, a header that includes more; some sources are out of date.
void write_project(const Project &p, const std::string &extra_include) {
  std::mt19937 random(7);
  const int sources = 400, headers = 300;
  std::string input = "P.EXE";
  for (int i = 0; i < sources; ++i) {
    std::string name = "S" + std::to_string(i);
    std::string dir = i % 3 == 0 ? "SUB/" : "";
    std::string text = "#include \"" + name + ".H\"\r\n";
    for (int j = 0; j < 4; ++j) {
      int h = static_cast<int>(random() % headers);
      text += h % 4 == 0 ? "#include \"INC\\H" + std::to_string(h) + ".H\"\r\n"
                         : "#include \"H" + std::to_string(h) + ".H\"\r\n";
    }
    if (i == sources / 2) text += extra_include;
    p.tree.write(dir + name + ".C", text, i % 7 == 0 ? new_time() : old_time());
    p.tree.write(dir + name + ".H", "#include \"H" + std::to_string(i % headers) + ".H\"\r\n", old_time());
    p.tree.write(dir + "OBJ/" + name + ".OBJ", "o", mid_time());
    input += (dir.empty() ? " " : " SUB\\") + name + ".C";
    if (i == sources / 2) input += " ;\r\nQ.EXE";
  }
  for (int h = 0; h < headers; ++h) {
    std::string include = "#include \"H" + std::to_string((h * 7 + 1) % headers) + ".H\"\r\n";
    p.tree.write("H" + std::to_string(h) + ".H", h % 5 ? "" : include, old_time());
    p.tree.write("SUB/H" + std::to_string(h) + ".H", "", old_time());
    p.tree.write("INC/H" + std::to_string(h) + ".H", h % 3 ? "" : include, old_time());
  }
  p.tree.write("qxbldin", input + " ;\r\n");
  p.tree.write("qxlibsin", "");
  p.tree.write("P.EXE", "e", new_time());
}

// What a run printed and wrote, its analysis dated away.
struct RunResult {
  QxbldRun run;
  std::map<std::string, std::string> files;
  bool operator==(const RunResult &other) const {
    return run.out == other.run.out && run.code == other.run.code && files == other.files;
  }
};

RunResult run_with_threads(int threads, const std::string &extra_include, const std::string &refused) {
  Project p;
  write_project(p, extra_include);
  Counting counting(refused);
  reading_thread_limit = threads;
  RunResult result{p.run_here("/D /HY"), {}};
  reading_thread_limit = 0;
  if (threads > 1) {
    EXPECT_GT(the_run.files.pool.threads_that_read.load(), 1) << "the threads did not overlap";
  }
  for (const auto &entry : std::filesystem::recursive_directory_iterator(p.tree.root())) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().string().substr(p.tree.root().size());
    std::string bytes = p.tree.read(name.substr(1));
    // The analysis's first lines name the day of the run.
    if (name == "/qxbldg.ht") bytes.erase(0, std::min(bytes.size(), bytes.find("\r\n\r\n")));
    // The tree's own name differs between the two runs.
    for (size_t at; (at = bytes.find(p.d)) != std::string::npos;) bytes.replace(at, p.d.size(), "D:");
    result.files[name] = bytes;
  }
  for (size_t at; (at = result.run.out.find(p.d)) != std::string::npos;) result.run.out.replace(at, p.d.size(), "D:");
  return result;
}

TEST(QxbldDisk, ThreadsWriteWhatOneThreadWrites) {
  struct Case {
    const char *what;
    std::string extra_include;  // in one source
    std::string refused;        // a source that cannot be opened
    int code;
  } cases[] = {
      {"every file read", "", "", 0},
      {"a missing header", "#include \"MISSING.H\"\r\n", "", 99},
      {"a source that cannot be read", "", "S200.C", 99},
  };
  for (const Case &c : cases) {
    RunResult one = run_with_threads(1, c.extra_include, c.refused);
    RunResult many = run_with_threads(8, c.extra_include, c.refused);
    EXPECT_EQ(one.run.code, c.code) << c.what << "\n" << one.run.out.substr(0, 2000);
    EXPECT_TRUE(one == many) << c.what;
    EXPECT_EQ(one.run.out, many.run.out) << c.what;
  }
}

}  // namespace
