// Only regular files are created, emptied, renamed over or deleted: every way
// the programs write, delete or rename a file, tried on names that resolve
// to devices (a twin of /dev/null, a disk), a pipe, a directory, links and
// nothing, as root, who could do any of it.  A node that may not be touched
// is the same node afterwards.
#include "machine/regular_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/dos_file.h"
#include "machine/headless_face.h"
#include "machine/keyboard_buffer.h"
#include "machine/printer.h"
#include "tests/machine/temp_tree.h"

namespace {

// What stands at a path: its type and device number (links not followed),
// and of what it leads to.
struct NodeState {
  bool exists = false;
  mode_t type = 0, target_type = 0;
  dev_t device = 0;
  bool operator==(const NodeState &o) const {
    return exists == o.exists && type == o.type && target_type == o.target_type &&
           device == o.device;
  }
};

NodeState state_of(const std::string &path) {
  NodeState s;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.type = st.st_mode & S_IFMT;
  s.device = st.st_rdev;
  if (stat(path.c_str(), &st) == 0) s.target_type = st.st_mode & S_IFMT;
  return s;
}

// The nodes of the test, made in the directory.  Without root only those a
// user can make are there.
class Nodes : public ::testing::Test {
 protected:
  void SetUp() override {
    root = geteuid() == 0;
    t.write("file", "old");
    t.write("source", "new");
    mkfifo(t.path("fifo").c_str(), 0644);
    std::filesystem::create_directory(t.path("dir"));
    symlink("/dev/null", t.path("to_null").c_str());
    symlink(t.path("file").c_str(), t.path("to_file").c_str());
    symlink(t.path("dir/made").c_str(), t.path("nowhere").c_str());
    if (root) {
      mknod(t.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3));
      // A disk nobody has: opening it could not harm one.
      mknod(t.path("disk").c_str(), S_IFBLK | 0600, makedev(240, 0));
    }
    // A reader keeps the pipe open, so that opening it to write does not wait.
    reader = open(t.path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  }
  void TearDown() override { close(reader); }

  TempTree t;
  InDirectory here{t.root()};
  bool root = false;
  int reader = -1;
};

struct NodeCase {
  const char *name;
  bool needs_root;
  bool written;   // opened to write (and to append)
  bool replaced;  // deleted or renamed over
};

// The link to the file comes first: deleting it must leave the file.
const NodeCase kNodes[] = {
    {"to_file", false, true, true},   {"file", false, true, true},
    {"missing", false, true, false},  {"null", true, true, false},
    {"to_null", false, true, false},  {"fifo", false, true, false},
    {"disk", true, false, false},     {"dir", false, false, false},
    {"nowhere", false, false, false},
};

TEST_F(Nodes, WritingOpensFilesDevicesAndPipesButEmptiesOnlyFiles) {
  for (const NodeCase &c : kNodes) {
    if (c.needs_root && !root) continue;
    SCOPED_TRACE(c.name);
    NodeState before = state_of(t.path(c.name));
    for (const char *mode : {"w", "a"}) {
      DosFile *f = dos_open(c.name, mode);
      EXPECT_EQ(f != nullptr, c.written) << mode;
      if (f) {
        dos_puts(f, "text\n");
        dos_close(f);
      }
    }
    if (std::string(c.name) == "missing")
      EXPECT_EQ(t.read("missing"), "text\r\ntext\r\n");
    else
      EXPECT_EQ(state_of(t.path(c.name)), before);
  }
  // The file (and through its link) was emptied, then appended to.
  EXPECT_EQ(t.read("file"), "text\r\ntext\r\n");
  // Nothing was made at the far end of the link that leads nowhere.
  EXPECT_FALSE(std::filesystem::exists(t.path("dir/made")));
}

TEST_F(Nodes, NoFileIsMadeInDev) {
  // A name there where nothing stands is a missing device (a test writing
  // to /dev/full where there is none must not make one).
  std::string missing = "/dev/qxtest-" + std::to_string(getpid());
  for (const char *mode : {"w", "a"}) {
    EXPECT_EQ(dos_open(missing.c_str(), mode), nullptr) << mode;
    InDirectory in_dev("/dev");
    EXPECT_EQ(dos_open(missing.substr(5).c_str(), mode), nullptr) << mode;
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The headless face's screen file (QX_SCREEN) is written by the same rule:
// written where a file may be, a device or a pipe as it stands; refused for
// a directory, a link that leads nowhere and a missing name in /dev.
TEST_F(Nodes, TheHeadlessScreenFileIsWrittenByTheSameRule) {
  std::string missing_device = "/dev/qxtest-screen-" + std::to_string(getpid());
  struct Case {
    std::string path;
    bool needs_root, written;
  } cases[] = {{"/dev/null", false, true}, {missing_device, false, false}};
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (const NodeCase &c : kNodes) all.push_back({t.path(c.name), c.needs_root, c.written});
  for (const Case &c : all) {
    if (c.needs_root && !root) continue;
    SCOPED_TRACE(c.path);
    NodeState before = state_of(c.path);
    std::string error, screen;
    bool started = headless_start("Enter", c.path.c_str(), false, &error);
    EXPECT_EQ(started, c.written) << error;
    if (started) {
      bios_read_key();  // the key wait writes the screen
      screen = headless_screen();
      headless_stop();
    } else {
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    if (c.path == t.path("missing") || c.path == t.path("file") || c.path == t.path("to_file"))
      EXPECT_EQ(t.read(c.path.substr(t.root().size() + 1)), screen);
    else
      EXPECT_EQ(state_of(c.path), before);
  }
  EXPECT_FALSE(std::filesystem::exists(t.path("dir/made")));
  EXPECT_FALSE(std::filesystem::exists(missing_device));
  // A file wrongly made there does not outlive the test.
  if (std::filesystem::is_regular_file(missing_device)) std::filesystem::remove(missing_device);
}

TEST_F(Nodes, OnlyRegularFilesAreDeleted) {
  for (const NodeCase &c : kNodes) {
    if (c.needs_root && !root) continue;
    SCOPED_TRACE(c.name);
    NodeState before = state_of(t.path(c.name));
    EXPECT_EQ(dos_remove(c.name) == 0, c.replaced);
    if (!c.replaced) {
      EXPECT_EQ(state_of(t.path(c.name)), before);
    }
  }
  // The link to the file lost only the link, until the file itself went.
  EXPECT_FALSE(std::filesystem::exists(t.path("file")));
}

TEST_F(Nodes, OnlyRegularFilesAreRenamedOverOrAway) {
  for (const NodeCase &c : kNodes) {
    if (c.needs_root && !root) continue;
    SCOPED_TRACE(c.name);
    t.write("source", "new");
    NodeState before = state_of(t.path(c.name));
    bool may = c.replaced || !before.exists;
    EXPECT_EQ(dos_rename_regular("source", c.name) == 0, may);
    if (!may) {
      EXPECT_EQ(state_of(t.path(c.name)), before);
      EXPECT_EQ(t.read("source"), "new");
      EXPECT_NE(dos_rename_regular(c.name, "elsewhere"), 0);
      EXPECT_FALSE(std::filesystem::exists(t.path("elsewhere")));
    }
  }
}

TEST_F(Nodes, AMissingPrinterDeviceIsNeverMadeAFile) {
  // The default device, or one QXPRINTER names, that is not there: nothing
  // is opened and nothing made.  A file QXPRINTER names elsewhere is made.
  std::string device = "/dev/qxtest-lp" + std::to_string(getpid());
  unsetenv("QXPRINTER");
  EXPECT_EQ(printer_open_path(device), nullptr);
  setenv("QXPRINTER", device.c_str(), 1);
  EXPECT_EQ(printer_open_path(device), nullptr);
  EXPECT_FALSE(std::filesystem::exists(device));
  std::string file = t.path("printed");
  setenv("QXPRINTER", file.c_str(), 1);
  FILE *printer = printer_open_path(file);
  ASSERT_NE(printer, nullptr);
  fclose(printer);
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  // A device is written as it stands; a disk or a directory not at all.
  for (const NodeCase &c : kNodes) {
    if ((c.needs_root && !root) || std::string(c.name) == "missing") continue;
    SCOPED_TRACE(c.name);
    std::string path = t.path(c.name);
    NodeState before = state_of(path);
    setenv("QXPRINTER", path.c_str(), 1);
    FILE *f = printer_open_path(path);
    EXPECT_EQ(f != nullptr, c.written);
    if (f) fclose(f);
    if (before.target_type != S_IFREG) {
      EXPECT_EQ(state_of(path), before);
    }
  }
  unsetenv("QXPRINTER");
}

// The names in the test's directory that directory searches do not see.
std::vector<std::string> hidden_files(const TempTree &t) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(t.root()))
    if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename());
  return names;
}

// A file written whole takes its name only when closed: a link in its
// place is replaced, never written through; a device or a pipe is written
// as it stands; what may not be written is refused and stays as it was.
TEST_F(Nodes, AFileWrittenWholeReplacesALinkAndWritesNoFileThroughIt) {
  for (const NodeCase &c : kNodes) {
    if (c.needs_root && !root) continue;
    SCOPED_TRACE(c.name);
    NodeState before = state_of(t.path(c.name));
    DosFile *f = dos_open_whole(c.name, "w");
    EXPECT_EQ(f != nullptr, c.written);
    if (!f) {
      EXPECT_EQ(state_of(t.path(c.name)), before);
      continue;
    }
    dos_puts(f, "text\n");
    bool file_there = before.target_type == S_IFREG || !before.exists;
    if (file_there) {
      EXPECT_EQ(state_of(t.path(c.name)), before) << "changed before the close";
    }
    EXPECT_EQ(dos_close(f), 0);
    if (file_there) {
      EXPECT_EQ(state_of(t.path(c.name)).type, static_cast<mode_t>(S_IFREG));
      EXPECT_EQ(t.read(c.name), "text\r\n");
    } else {
      EXPECT_EQ(state_of(t.path(c.name)), before);
    }
    // The file the link led to is not written (it comes next, in its own turn).
    if (std::string(c.name) == "to_file") {
      EXPECT_EQ(t.read("file"), "old");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(t.path("dir/made")));
  EXPECT_EQ(hidden_files(t), std::vector<std::string>{});
  EXPECT_EQ(dos_open_whole("file", "a"), nullptr);
}

TEST_F(Nodes, AFileWrittenWholeKeepsTheOldOneUntilAllOfItIsWritten) {
  chmod(t.path("file").c_str(), 0640);
  // Abandoned: the old file stays.
  DosFile *f = dos_open_whole("file", "w");
  ASSERT_NE(f, nullptr);
  dos_puts(f, "half");
  dos_abandon(f);
  EXPECT_EQ(t.read("file"), "old");
  // A write that fails (files may grow to 100 bytes here, as on a full
  // disk): the old file stays.
  struct rlimit saved, full;
  getrlimit(RLIMIT_FSIZE, &saved);
  full = {100, saved.rlim_max};
  void (*was)(int) = signal(SIGXFSZ, SIG_IGN);
  f = dos_open_whole("file", "w");
  ASSERT_NE(f, nullptr);
  setrlimit(RLIMIT_FSIZE, &full);
  dos_puts(f, std::string(1000, 'x').c_str());
  EXPECT_EQ(dos_close(f), -1);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, was);
  EXPECT_EQ(t.read("file"), "old");
  // Written in full, it takes the old one's place with its permissions.
  f = dos_open_whole("file", "w");
  ASSERT_NE(f, nullptr);
  dos_puts(f, "new");
  EXPECT_EQ(dos_close(f), 0);
  EXPECT_EQ(t.read("file"), "new");
  struct stat st;
  ASSERT_EQ(stat(t.path("file").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(hidden_files(t), std::vector<std::string>{});
}

TEST_F(Nodes, AWholeFileOfGivenPermissionsReplacesOnlyAFile) {
  for (const NodeCase &c : kNodes) {
    if (c.needs_root && !root) continue;
    SCOPED_TRACE(c.name);
    NodeState before = state_of(t.path(c.name));
    bool file_there = before.target_type == S_IFREG || !before.exists;
    EXPECT_EQ(replace_whole_file(t.path(c.name), "secret\n", 0600) == 0, file_there);
    if (!file_there) {
      EXPECT_EQ(state_of(t.path(c.name)), before);
      continue;
    }
    struct stat st;
    ASSERT_EQ(lstat(t.path(c.name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(t.read(c.name), "secret\n");
  }
  EXPECT_EQ(hidden_files(t), std::vector<std::string>{});
}

}  // namespace
