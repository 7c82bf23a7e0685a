/*
 * Turns DOS names into host paths and back, and checks the results against real files. The tests
 * that look up relative names build a temporary tree and make it the current directory before the
 * first lookup, so that expected paths can be built from the tree's root. A drive other than C:
 * exists only while its environment variable is set, which is state of the whole process.
 */
#include "machine/dos_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/machine/temp_tree.h"

namespace {

TEST(DosPath, DrivesSeparatorsAndCase) {
  TempTree t;
  t.write("Src/Main.C", "x");
  t.write("src2/a.c", "x");
  InDirectory here(t.root());
  std::string dos_root = dos_from_host(t.root());
  setenv("QX_DRIVE_D", t.root().c_str(), 1);
  struct Case {
    std::string dos;
    std::string host;
  } cases[] = {
      {"SRC\\MAIN.C", t.path("Src/Main.C")},           // caseless match
      {"src/main.c", t.path("Src/Main.C")},            // either separator
      {"Src\\\\Main.C", t.path("Src/Main.C")},         // empty components collapse
      {dos_root + "\\SRC\\main.c", t.path("Src/Main.C")},  // drive C: is the host root
      {"D:\\src2\\A.C", t.path("src2/a.c")},           // a mapped drive
      {"src\\new.txt", t.path("Src/new.txt")},         // a new file keeps its name
      {"\\tmp", "/tmp"},                               // a leading separator is C:'s root
  };
  // In src\new.txt the directory takes the host's spelling, Src, while the last part matches
  // nothing and stays new.txt.
  for (const Case &c : cases) {
    std::string host;
    ASSERT_TRUE(dos_host_path(c.dos.c_str(), host)) << c.dos;
    EXPECT_EQ(host, c.host) << c.dos;
  }
  // D:\src2\A.C was found a moment ago, so a failure now shows that the mapping is looked up anew
  // and not remembered.
  unsetenv("QX_DRIVE_D");
  std::string host;
  EXPECT_FALSE(dos_host_path("D:\\src2\\a.c", host));  // an unmapped drive does not exist
  EXPECT_FALSE(dos_host_path("Q:x", host));
}

// Needs a host file system that tells case apart, since the two names must be two files.
TEST(DosPath, ExactNameWinsOverCaselessOne) {
  TempTree t;
  t.write("readme", "lower");
  t.write("README", "upper");
  InDirectory here(t.root());
  std::string host;
  ASSERT_TRUE(dos_host_path("README", host));
  EXPECT_EQ(host, t.path("README"));
  ASSERT_TRUE(dos_host_path("readme", host));
  EXPECT_EQ(host, t.path("readme"));
}

TEST(DosPath, ProgramFileFoundWithoutExe) {
  TempTree t;
  t.write("qxview", "#!/bin/sh\n");
  InDirectory here(t.root());
  std::string host;
  ASSERT_TRUE(dos_host_path("QXVIEW.EXE", host));
  EXPECT_EQ(host, t.path("qxview"));
}

TEST(DosPath, NewFileInCaselessDirectoryIsSeenAtOnce) {
  TempTree t;
  t.write("Dir/a", "x");
  InDirectory here(t.root());
  std::string host;
  ASSERT_TRUE(dos_host_path("DIR\\A", host));  // caches the listing of Dir
  // Written straight to the host, so a listing remembered from the lookup above does not have it.
  t.write("Dir/Late", "x");
  ASSERT_TRUE(dos_host_path("DIR\\LATE", host));
  EXPECT_EQ(host, t.path("Dir/Late"));
}

// Directories once resolved are remembered; a directory that is renamed or
// replaced is found afresh.
TEST(DosPath, RememberedDirectoryThatChangedIsFoundAgain) {
  TempTree t;
  t.write("Src/a.c", "x");
  InDirectory here(t.root());
  std::string host;
  ASSERT_TRUE(dos_host_path("SRC\\A.C", host));
  EXPECT_EQ(host, t.path("Src/a.c"));
  // The answer remembered for SRC, the host's Src, now names nothing.
  std::filesystem::rename(t.path("Src"), t.path("old"));
  t.write("SRC/a.c", "x");
  ASSERT_TRUE(dos_host_path("SRC\\A.C", host));
  EXPECT_EQ(host, t.path("SRC/a.c"));
  ASSERT_TRUE(dos_host_path("src\\new.c", host));  // a file not there yet
  EXPECT_EQ(host, t.path("SRC/new.c"));
}

TEST(DosPath, Devices) {
  struct Case {
    const char *name;
    DosDevice dev;
  } cases[] = {
      {"NUL", DosDevice::null_device}, {"nul.txt", DosDevice::null_device},
      {"C:\\X\\nul", DosDevice::null_device}, {"CON", DosDevice::console},
      {"con:", DosDevice::console},     {"PRN", DosDevice::printer},
      {"lpt1", DosDevice::printer},     {"LPT1:", DosDevice::printer},
      {"NULL", DosDevice::none},        {"console.c", DosDevice::none},
      {"lpt1x", DosDevice::none},       {"c:\\qx\\print.tmp", DosDevice::none},
  };
  // Directory, extension and a final colon do not count, but what is left must be the whole device
  // name: nul.txt is one, lpt1x is not.
  for (const Case &c : cases) EXPECT_EQ(dos_device(c.name), c.dev) << c.name;
}

TEST(DosPath, CurrentDirectoryInDosForm) {
  TempTree t;
  InDirectory here(t.root());
  // A root of /tmp/t is expected as C:\tmp\t.
  std::string expect = "C:" + t.root();
  for (char &c : expect)
    if (c == '/') c = '\\';
  EXPECT_EQ(dos_current_directory(), expect);
  EXPECT_EQ(dos_from_host("/"), "C:\\");
  EXPECT_EQ(dos_program_path().substr(0, 3), "C:\\");
}

}  // namespace
