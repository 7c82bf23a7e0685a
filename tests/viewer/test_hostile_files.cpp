// Card files from elsewhere that attack the files and the terminal, in
// whole headless runs: a data.tmp planted as a link to the shell's start
// file, escape sequences in a card's header that the Termination line
// quotes, and a disk that is full while the viewer writes (a small tmpfs in
// a mount namespace of the test's own).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/machine/temp_tree.h"
#include "tests/viewer/run_qxview.h"

namespace {

std::string lines(const std::string &first, int count, const std::string &text) {
  std::string cards = first;
  for (int i = 1; i <= count; ++i) cards += text + std::to_string(i) + "\n";
  return cards;
}

// A card of 400 rows to print, and a button to the action card that shows
// the database "people.dat" as cards; both come to more than the writer's
// buffer holds.
const std::string kCards =
    lines("#QXBLD Documentation# HT 2 5 10 50 1 15\n  #*people*#\n", 400, "  Row of the card ") +
    "#people# DOIT\nC database\n";
const std::string kDatabase = lines("", 60, "&" + std::string(120, 'x') + "\n*Person number ");

// Runs the viewer on the full disk; its screen, console and printer are
// elsewhere.
QxviewRun run_on_disk(const TempTree &t, const std::string &keys) {
  return run_qxview({"cards.ht", "1"}, t.path("disk"),
                    {"QX_HEADLESS=1", "QX_KEYS=" + keys, "QX_SCREEN=" + t.path("screen"),
                     "QXPRINTER=" + t.path("printer.out")},
                    std::string(QX_BIN_DIR) + "/qxview", t.root());
}

// Runs fn in a child process whose directory t.path("disk") is a disk of
// 64 KB with at most free_kb kilobytes left free after the card files; the
// test is skipped where no such disk can be made (no right to mount).
void on_full_disk(const TempTree &t, int free_kb, const std::function<void()> &fn) {
  std::filesystem::create_directory(t.path("disk"));
  pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("qxtest", t.path("disk").c_str(), "tmpfs", 0, "size=64k") != 0)
      _exit(77);
    t.write("disk/cards.ht", kCards);
    t.write("disk/people.dat", kDatabase);
    t.write("disk/data.tmp", "#Index# HT 1 1 24 80 1 15\n  An earlier data.tmp, whole.\n");
    // Filled up, then the free room given back.
    int fd = open(t.path("disk/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    std::string block(4096, 'f');
    off_t size = 0;
    for (ssize_t n; (n = write(fd, block.data(), block.size())) > 0;) size += n;
    if (ftruncate(fd, size - free_kb * 1024) != 0) _exit(78);
    close(fd);
    fn();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The names in the directory that begin as the print job's own file does,
// and the hidden ones (a file written whole before it takes its name).
std::vector<std::string> left_over(const std::string &dir) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename();
    if (name.rfind("print.tmp.", 0) == 0 || name[0] == '.') names.push_back(name);
  }
  return names;
}

TEST(HostileFiles, OnAFullDiskPrintingAndTheDatabaseSayTheirFilesCouldNotBeWrittenInFull) {
  TempTree t;
  struct Case {
    const char *what, *keys, *told;
  } cases[] = {
      {"F2", "F2 y", "print.tmp could not be written in full, nothing printed"},
      {"the database", "Enter", "data.tmp could not be written in full, database"},
  };
  for (int free_kb : {0, 4}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.what) + " with " + std::to_string(free_kb) + " KB free");
      on_full_disk(t, free_kb, [&] {
        // The failed writes are told first (how many depends on where the
        // disk filled up); the last message says what became of the file.
        bool told = false;
        std::string keys = c.keys;
        for (int taken = 0; taken < 4 && !told; ++taken, keys += " Space") {
          QxviewRun run = run_on_disk(t, keys);
          told = t.read("screen").find(c.told) != std::string::npos;
          EXPECT_EQ(run.out.find("Termination:Keyboard input ended"), 3u) << run.out;
        }
        EXPECT_TRUE(told) << t.read("screen");
        EXPECT_EQ(left_over(t.path("disk")), std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(t.path("disk/print.tmp")));
        EXPECT_EQ(t.read("disk/data.tmp"),
                  "#Index# HT 1 1 24 80 1 15\n  An earlier data.tmp, whole.\n");
      });
      if (::testing::Test::IsSkipped()) return;
    }
  }
}

TEST(HostileFiles, ADataTmpLinkedToTheShellsStartFileLeavesItAlone) {
  TempTree t;
  t.write(".shrc", "PS1='$ '\n");
  t.write("dir/cards.ht", kCards);
  t.write("dir/people.dat", "*Alice*\n&Alice's card\n");
  symlink("../.shrc", t.path("dir/data.tmp").c_str());
  run_qxview({"cards.ht", "1"}, t.path("dir"),
             {"QX_HEADLESS=1", "QX_KEYS=Enter", "QX_SCREEN=" + t.path("screen")});
  EXPECT_NE(t.read("screen").find("Alice"), std::string::npos) << t.read("screen");
  EXPECT_EQ(t.read(".shrc"), "PS1='$ '\n");
  EXPECT_FALSE(std::filesystem::is_symlink(t.path("dir/data.tmp")));
}

TEST(HostileFiles, TheTerminationLineShowsAHeadersEscapesAndNeverSendsThem) {
  TempTree t;
  t.write("cards.ht", "#QXBLD Documentation# \x1b]0;owned\x07\x1b[2J\x1b[3J\x7f\n");
  QxviewRun run = run_qxview({"cards.ht", "1"}, t.root(),
                             {"QX_HEADLESS=1", "QX_KEYS=", "QX_SCREEN=" + t.path("screen")});
  EXPECT_NE(run.out.find("Termination:Incomplete card #QXBLD Documentation#, file cards.ht, "
                         "remainder ^[]0;owned^G^[[2J^[[3J^?"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find_first_of("\x1b\x07\x7f"), std::string::npos) << run.out;
  EXPECT_EQ(run.status, 1);
}

}  // namespace
