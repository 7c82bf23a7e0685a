// A qxbld run made in this process: every way out ends the run in one place
// with its exit code, and leaves no file of the run open.
#include <gtest/gtest.h>

#include <dirent.h>

#include "tests/make/qxbld_run.h"

namespace {

// The descriptors this process has open.
int open_descriptors() {
  int count = 0;
  DIR *fds = opendir("/proc/self/fd");
  while (readdir(fds)) ++count;
  closedir(fds);
  return count;
}

struct EndCase {
  const char *what;
  const char *args;
  std::string input;  // the make input file; none when empty
  int code;
};

TEST(QxbldRun, EveryWayOutReturnsItsCodeAndClosesTheRunsFiles) {
  const EndCase cases[] = {
      {"usage", "?", "P.EXE A.C ;", 101},
      {"parameter errors", "/X", "P.EXE A.C ;", 100},
      {"no run and no analysis", "/RN /HN", "P.EXE A.C ;", 110},
      {"input file missing", "", "", 21},
      {"errors while reading", "/HD", "P.EXE B.C ;", 99},
      // The resolved path is too long: the run ends with the input file open.
      {"path error while reading", "/HD", "P.EXE " + std::string(80, 'X') + "\\A.C ;", 99},
      {"fatal in the include phase", "/HD", "P.EXE H.C ;", 99},
      {"completed", "/HY", "P.EXE A.C ;", 0},
      {"help", "--help", "", 0},
  };
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "a\r\n", old_time());
  p.tree.write("H.C", "#include \"MISSING.H\"\r\n", old_time());
  for (const EndCase &c : cases) {
    std::filesystem::remove(p.tree.path("qxbldin"));
    if (!c.input.empty()) p.tree.write("qxbldin", c.input);
    int before = open_descriptors();
    QxbldRun here = p.run_here(c.args);
    EXPECT_EQ(here.code, c.code) << c.what << "\n" << here.out;
    EXPECT_EQ(open_descriptors(), before) << c.what;
    // The program prints the same and ends with the same status.
    QxbldRun program = p.run(c.args);
    EXPECT_EQ(here.out, program.out) << c.what;
    EXPECT_EQ(program.code, c.code) << c.what;
  }
}

}  // namespace
