// The files a run generates are complete or unchanged: a disk that fills up
// at any byte, a run that ends before its files are done, or a second run in
// the same directory never leaves one cut short or mixed.  A name that
// stands for a device, a FIFO or a directory is never replaced or deleted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/make/qxbld_run.h"

namespace {

// The built qxbld started in the directory with QXKIT set to kit, its
// standard output and standard error on a pipe; with a limit, no file it
// writes may grow past that many bytes (a write past it fails, as on a full
// disk).
struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string said;

  Child(const std::string &dir, const std::string &args, const std::string &kit, rlim_t limit = RLIM_INFINITY) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    pid = fork();
    if (pid == 0) {
      struct rlimit rl = {limit, limit};
      setrlimit(RLIMIT_FSIZE, &rl);
      signal(SIGXFSZ, SIG_IGN);
      dup2(pipe_ends[1], STDOUT_FILENO);
      dup2(pipe_ends[1], STDERR_FILENO);
      close(pipe_ends[0]);
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("QXKIT", kit.c_str(), 1);
      alarm(60);
      std::string program = QX_BIN_DIR "/qxbld";
      std::vector<std::string> words{program};
      std::istringstream in(args);
      for (std::string word; in >> word;) words.push_back(word);
      std::vector<char *> argv;
      for (std::string &word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(pipe_ends[1]);
    out = pipe_ends[0];
  }

  // Reads what the program says until the text appears (true) or ten
  // seconds pass.
  bool says(const std::string &text) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (said.find(text) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      struct pollfd p = {out, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buf[4096];
      ssize_t got = read(out, buf, sizeof buf);
      if (got <= 0) return said.find(text) != std::string::npos;
      said.append(buf, static_cast<size_t>(got));
    }
    return true;
  }

  // Waits for the end: what it said, and its exit status.
  QxbldRun finish() {
    char buf[4096];
    for (ssize_t got; (got = read(out, buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(got));
    close(out);
    int status = 0;
    waitpid(pid, &status, 0);
    return {said, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }
};

// A project of forty sources (or as many as asked), each with its header,
// none compiled yet.
void forty_sources(const Project &p, int count = 40) {
  std::string input = "P.EXE";
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(i);
    p.tree.write("S" + n + ".C", "#include \"H" + n + ".H\"\r\n", old_time());
    p.tree.write("H" + n + ".H", "\r\n", old_time());
    input += " S" + n + ".C";
  }
  p.tree.write("qxbldin", input + " ;\r\n");
  p.tree.write("qxlibsin", "");
}

const char *const kGenerated[] = {"qxbldg.bat", "qxbldg.ht", "qxviewg.bat", "P.exm"};

// A generated file of the project as any project of the same files has it:
// the project's directory as "<dir>", and without the card file's "Run on:"
// line, which tells the time.
std::string contents(const Project &p, const std::string &name) {
  std::string text = p.tree.read(name);
  size_t at = text.find("Run on: ");
  if (at != std::string::npos) text.erase(at, text.find('\n', at) + 1 - at);
  for (at = 0; (at = text.find(p.d, at)) != std::string::npos;) text.replace(at, p.d.size(), "<dir>");
  return text;
}

// The temporaries left in the directory.
std::vector<std::string> temporaries(const std::string &dir) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind(".qxbld-", 0) == 0) names.push_back(entry.path().filename());
  return names;
}

TEST(QxbldGeneratedFiles, ADiskFullAtAnyByteLeavesEachFileWholeOrAsItWas) {
  // Without a limit the run writes P.exm, qxbldg.ht, qxviewg.bat and
  // qxbldg.bat, in this order, each larger than the one before but
  // qxviewg.bat.
  std::map<std::string, std::string> whole;
  rlim_t exm, ht;
  {
    Project p;
    forty_sources(p);
    Child child(p.tree.root(), "/HD", p.kit);
    QxbldRun run = child.finish();
    ASSERT_EQ(run.code, 0) << run.out;
    for (const char *name : kGenerated) whole[name] = contents(p, name);
    // Every project's directory has a name of the same length.
    exm = p.tree.read("P.exm").size();
    ht = p.tree.read("qxbldg.ht").size();
    ASSERT_LT(exm, p.batch().size());
    ASSERT_LT(p.batch().size() + 200, ht);
  }
  // What each file is after the run: "old", "whole", or "aborted" (the
  // whole batch file of an aborted run).
  const std::string exm_failed = "IO ERROR - Can't write .exm in <dir>\\ for P";
  const std::string ht_failed = "IO ERROR - Can't write <dir>\\qxbldg.ht";
  const std::string batch_failed = "QXBLD -  ABORT - Can't write <dir>\\qxbldg.bat";
  const std::string aborting = "Aborting due to errors above";
  struct Case {
    rlim_t limit;
    int code;
    std::vector<std::string> console;  // after the banner, the directory as <dir>
    std::map<std::string, std::string> files;
  } cases[] = {
      {0, 22, {exm_failed, aborting, batch_failed},
       {{"P.exm", "old"}, {"qxbldg.ht", "old"}, {"qxviewg.bat", "old"}, {"qxbldg.bat", "old"}}},
      {exm - 1, 22, {exm_failed, aborting, batch_failed},
       {{"P.exm", "old"}, {"qxbldg.ht", "old"}, {"qxviewg.bat", "old"}, {"qxbldg.bat", "old"}}},
      {exm, 22, {ht_failed, aborting, batch_failed},
       {{"P.exm", "whole"}, {"qxbldg.ht", "old"}, {"qxviewg.bat", "old"}, {"qxbldg.bat", "old"}}},
      {ht - 1, 99, {ht_failed, aborting},
       {{"P.exm", "whole"}, {"qxbldg.ht", "old"}, {"qxviewg.bat", "old"}, {"qxbldg.bat", "aborted"}}},
      {ht, 0, {"Use QXVIEWG.bat to Display Include Analysis (<dir>\\qxbldg.ht)", ""},
       {{"P.exm", "whole"}, {"qxbldg.ht", "whole"}, {"qxviewg.bat", "whole"}, {"qxbldg.bat", "whole"}}},
  };
  const std::string aborted = crlf({"echo Aborting due to errors above"});
  for (const Case &c : cases) {
    SCOPED_TRACE("limit " + std::to_string(c.limit));
    Project p;
    forty_sources(p);
    for (const char *name : kGenerated) p.tree.write(name, std::string("old ") + name + "\r\n");
    Child child(p.tree.root(), "/HD", p.kit, c.limit);
    QxbldRun run = child.finish();
    EXPECT_EQ(run.code, c.code) << run.out;
    std::string console = banner;
    for (const std::string &line : c.console) console += line + "\n";
    for (size_t at; (at = console.find("<dir>")) != std::string::npos;) console.replace(at, 5, p.d);
    EXPECT_EQ(run.out, console);
    for (const auto &[name, state] : c.files) {
      SCOPED_TRACE(name);
      std::string now = contents(p, name);
      if (state == "old") {
        EXPECT_EQ(now, "old " + name + "\r\n");
      } else if (state == "whole") {
        EXPECT_EQ(now, whole[name]);
      } else {
        EXPECT_EQ(p.batch().rfind(p.header(), 0), 0u) << now;
        ASSERT_GT(now.size(), aborted.size());
        EXPECT_EQ(now.substr(now.size() - aborted.size()), aborted);
      }
    }
    EXPECT_EQ(temporaries(p.tree.root()), std::vector<std::string>{});
  }
}

TEST(QxbldGeneratedFiles, ARunThatCannotMakeItsFilesKeepsTheOldOnes) {
  // qxbldg.ht could not be made (status 23) and the old batch file was
  // already emptied down to its header.
  Project p;
  const std::string &d = p.d;
  forty_sources(p);
  p.tree.write("qxbldg.bat", "old batch\r\n");
  std::filesystem::create_directories(p.tree.path("qxbldg.ht"));
  QxbldRun run = p.run("/HD");
  EXPECT_EQ(run.out, banner + lf({"QXBLD -  ABORT - Can't open " + d + "\\qxbldg.ht",
                                  "CHECK for missing ; at end of target definitions"}));
  EXPECT_EQ(run.code, 23);
  EXPECT_EQ(p.tree.read("qxbldg.bat"), "old batch\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(p.tree.path("qxbldg.ht")));
  EXPECT_EQ(temporaries(p.tree.root()), std::vector<std::string>{});
}

TEST(QxbldGeneratedFiles, ARunThatEndsEarlyLeavesTheOldAnalysisAsItWas) {
  const std::string old_card = "old qxbldg.ht\r\n";
  // The sizes of a whole run's files, to make the shell script alone too
  // large to be written.
  rlim_t script;
  {
    Project p;
    forty_sources(p, 3);
    QxbldRun run = Child(p.tree.root(), "/HD /S", p.kit).finish();
    ASSERT_EQ(run.code, 0) << run.out;
    script = p.tree.read("qxbldg.sh").size();
    for (const char *name : kGenerated) ASSERT_LT(p.tree.read(name).size(), script) << name;
  }
  struct Case {
    const char *what;
    const char *args;
    int code;
    rlim_t limit = RLIM_INFINITY;
    std::string input;           // replaces qxbldin when not empty
    const char *removed = "";    // a file of the project removed first
  } cases[] = {
      {"errors in the make input file", "/HD", 99, RLIM_INFINITY, "P.EXE NONE.C ;\r\n"},
      {"an include that cannot be read", "/HD", 99, RLIM_INFINITY, "", "H2.H"},
      {"a master batch file missing", "/HD", 99, RLIM_INFINITY, "", "kit/qxlink.bat"},
      {"the shell script not written whole", "/HD /S", 24, script - 1, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Project p;
    forty_sources(p, 3);
    if (!c.input.empty()) p.tree.write("qxbldin", c.input);
    if (*c.removed) std::filesystem::remove(p.tree.path(c.removed));
    p.tree.write("qxbldg.ht", old_card);
    QxbldRun run = Child(p.tree.root(), c.args, p.kit, c.limit).finish();
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_EQ(p.tree.read("qxbldg.ht"), old_card);
    EXPECT_EQ(temporaries(p.tree.root()), std::vector<std::string>{});
  }
}

// Runs the body in a child process with a mount namespace of its own (a
// user namespace too when this process may not make one alone), its mounts
// private; the child's exit status, or -1 when the namespace cannot be made.
template <typename Body>
int in_mount_namespace(Body body) {
  pid_t pid = fork();
  if (pid == 0) {
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
      auto put = [](const char *file, const std::string &text) {
        int fd = open(file, O_WRONLY);
        bool put = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) close(fd);
        return put;
      };
      if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
          !put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
        _exit(77);
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 77) return -1;
  return WEXITSTATUS(status);
}

TEST(QxbldGeneratedFiles, AFullDiskKeepsTheOldAnalysisWhole) {
  // A project on a small disk of its own: a first run writes the analysis;
  // the disk is filled; the second run meets the full disk at its first
  // file, the library's response file.
  TempTree tree;
  std::filesystem::create_directories(tree.path("disk"));
  std::string disk = tree.path("disk");
  int status = in_mount_namespace([&] {
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k") != 0) return 77;
    TempTree &t = tree;
    for (const char *master : {"qxcomp", "qxlib", "qxlink"}) t.write(std::string("disk/kit/") + master + ".bat", "rem\r\n");
    t.write("disk/qxlibsin", "");
    t.write("disk/M.C", "#include \"M.H\"\r\n", old_time());
    t.write("disk/M.H", "\r\n", old_time());
    t.write("disk/S.C", "int s;\r\n", old_time());
    t.write("disk/qxbldin", "L.LIB S.C ;\r\nP.EXE M.C USING L.LIB ;\r\n");
    std::string kit = env_var("QXKIT", dos(t.path("disk/kit")) + "\\");
    QxbldRun first = run_qxbld(disk, "/HD", kit);
    t.write("result/first", std::to_string(first.code) + "\n" + first.out);
    t.write("result/old.ht", t.read("disk/qxbldg.ht"));
    {
      std::ofstream filler(t.path("disk/filler"), std::ios::binary);
      std::string block(4096, 'f');
      while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      }
    }
    QxbldRun second = run_qxbld(disk, "/HD", kit);
    t.write("result/second", std::to_string(second.code) + "\n" + second.out);
    t.write("result/new.ht", t.read("disk/qxbldg.ht"));
    t.write("result/temporaries", std::to_string(temporaries(disk).size()));
    return 0;
  });
  if (status < 0) GTEST_SKIP() << "no mount namespace with a tmpfs may be made here";
  ASSERT_EQ(status, 0);
  std::string d = dos(disk);
  EXPECT_EQ(tree.read("result/first").substr(0, 2), "0\n") << tree.read("result/first");
  EXPECT_EQ(tree.read("result/second"),
            "22\n" + banner + lf({"IO ERROR - Can't write .lbm in " + d + "\\ for L", "Aborting due to errors above",
                                  "QXBLD -  ABORT - Can't write " + d + "\\qxbldg.bat"}));
  std::string old_card = tree.read("result/old.ht");
  EXPECT_NE(old_card.find("#QXBLD Analysis# HT"), std::string::npos) << old_card;
  EXPECT_EQ(tree.read("result/new.ht"), old_card);
  EXPECT_EQ(tree.read("result/temporaries"), "0");
}

TEST(QxbldGeneratedFiles, TheTemporariesOfARunKilledWhileWritingGoWithTheNextRun) {
  Project p;
  forty_sources(p, 1000);
  Child killed(p.tree.root(), "/HD", p.kit);
  while (temporaries(p.tree.root()).empty()) usleep(1000);
  kill(killed.pid, SIGKILL);
  EXPECT_EQ(killed.finish().code, -1);
  EXPECT_NE(temporaries(p.tree.root()), std::vector<std::string>{});
  QxbldRun run = p.run("/HD");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(temporaries(p.tree.root()), std::vector<std::string>{});
}

TEST(QxbldGeneratedFiles, OnlyTemporariesWhoseProcessIsGoneAreRemoved) {
  // A process that has ended, and this one, which lives on.
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const std::string gone = std::to_string(ended), alive = std::to_string(getpid());
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "int a;\r\n", old_time());
  p.tree.write("LIB/X.C", "int x;\r\n", old_time());
  p.tree.write("qxbldin", "P.EXE A.C ;\r\nLIB\\L.LIB LIB\\X.C ;\r\n");
  const time_t now = time(nullptr);
  struct Case {
    std::string name;   // in the project; LIB/ is where the library's response file goes
    time_t written;     // the temporary's modification time
    bool removed;
  } cases[] = {
      {".qxbld-" + gone + "-0", now, true},
      {"LIB/.qxbld-" + gone + "-7", now, true},
      {".qxbld-" + alive + "-0", now, false},
      // This process started long after it was written: the number was
      // given again.
      {".qxbld-" + alive + "-1", old_time(), true},
      // Where the run writes nothing, nothing is removed.
      {"SRC/.qxbld-" + gone + "-0", now, false},
      // Names that are not exactly a temporary's.
      {".qxbld-0" + gone + "-0", now, false},
      {".qxbld-+" + gone + "-0", now, false},
      {".qxbld-" + gone + "--1", now, false},
      {".qxbld-" + gone + "-", now, false},
      {".qxbld-" + gone + "-0x", now, false},
      {".qxbld-" + gone + "-01", now, false},
      {".qxbld-" + gone + "-99999999999", now, false},
      {"x.qxbld-" + gone + "-0", now, false},
      {".QXBLD-" + gone + "-0", now, false},
  };
  for (const Case &c : cases) p.tree.write(c.name, "cut short", c.written);
  // Only regular files are removed.
  std::filesystem::create_directory(p.tree.path(".qxbld-" + gone + "-2"));
  std::filesystem::create_symlink(p.tree.path("A.C"), p.tree.path(".qxbld-" + gone + "-3"));
  QxbldRun run = p.run();
  EXPECT_EQ(run.code, 0) << run.out;
  for (const Case &c : cases) EXPECT_EQ(std::filesystem::exists(p.tree.path(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(p.tree.path(".qxbld-" + gone + "-2")));
  EXPECT_TRUE(std::filesystem::is_symlink(p.tree.path(".qxbld-" + gone + "-3")));
  EXPECT_EQ(p.tree.read("A.C"), "int a;\r\n");
}

TEST(QxbldGeneratedFiles, AFileReplacedKeepsItsPermissions) {
  Project p;
  forty_sources(p);
  p.tree.write("qxbldg.bat", "old\r\n");
  std::filesystem::permissions(p.tree.path("qxbldg.bat"), std::filesystem::perms(0751));
  EXPECT_EQ(p.run().code, 0);
  EXPECT_NE(p.batch(), "old\r\n");
  EXPECT_EQ(std::filesystem::status(p.tree.path("qxbldg.bat")).permissions(), std::filesystem::perms(0751));
}

TEST(QxbldGeneratedFiles, ASecondRunInTheDirectoryWaitsForTheFirst) {
  Project p;
  forty_sources(p);
  // The first run holds the directory, as a run does while it writes there.
  int held = open(p.tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  p.tree.write("qxbldg.bat", "the first run's\r\n");
  Child second(p.tree.root(), "", p.kit);
  EXPECT_TRUE(second.says("Waiting for the QXBLD run writing in " + p.d + "\\\n")) << second.said;
  usleep(100000);
  EXPECT_EQ(p.batch(), "the first run's\r\n");
  close(held);
  QxbldRun run = second.finish();
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out, banner + "Waiting for the QXBLD run writing in " + p.d + "\\\n");
  EXPECT_NE(p.batch().find("qxlink"), std::string::npos) << p.batch();
}

TEST(QxbldGeneratedFiles, RunsStartedTogetherNeverMixTheirLines) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    Project p;
    // A batch file of many writes, so that two runs' writes could fall
    // between each other; the runs' compile lines differ in their test word.
    forty_sources(p, 1000);
    Child first(p.tree.root(), "/CT", p.kit), second(p.tree.root(), "/CN", p.kit);
    QxbldRun one = first.finish(), two = second.finish();
    EXPECT_EQ(one.code, 0) << one.out;
    EXPECT_EQ(two.code, 0) << two.out;
    // The batch file is one run's whole: every call of the same run.
    std::string batch = p.batch();
    size_t calls = 0, test = 0, notest = 0;
    for (size_t at = 0; (at = batch.find("call ", at)) != std::string::npos; ++at) ++calls;
    for (size_t at = 0; (at = batch.find(" .C TEST ", at)) != std::string::npos; ++at) ++test;
    for (size_t at = 0; (at = batch.find(" .C NOTEST ", at)) != std::string::npos; ++at) ++notest;
    EXPECT_EQ(calls, 1001u);
    EXPECT_TRUE((test == 1000 && notest == 0) || (test == 0 && notest == 1000)) << test << " " << notest;
    EXPECT_EQ(batch.rfind(p.header(), 0), 0u);
    EXPECT_TRUE(batch.ends_with("\\makeoutg\r\n"));
  }
}

// What stands at a path, links not followed.
std::string node_at(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISREG(st.st_mode)) return "file";
  if (S_ISDIR(st.st_mode)) return "directory";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISCHR(st.st_mode)) return "device";
  if (S_ISLNK(st.st_mode)) return "link";
  return "other";
}

// Makes a node of the kind at the path: "fifo", "directory", "device" (the
// null device's numbers; false where it may not be made), "link to file"
// (to a file beside it, older than the sources), "link to device",
// "dangling link".
bool make_node(const Project &p, const std::string &rel, const std::string &kind) {
  std::string path = p.tree.path(rel);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (kind == "fifo") return mkfifo(path.c_str(), 0600) == 0;
  if (kind == "directory") return std::filesystem::create_directory(path);
  if (kind == "device") return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  if (kind == "link to file") {
    p.tree.write("target", "t", old_time() - 60);
    return symlink(p.tree.path("target").c_str(), path.c_str()) == 0;
  }
  if (kind == "link to device") return symlink("/dev/null", path.c_str()) == 0;
  return symlink(p.tree.path("nowhere").c_str(), path.c_str()) == 0;
}

TEST(QxbldGeneratedFiles, OnlyRegularFilesAreDeletedOrReplaced) {
  // Run as root, as CI runs: nothing but the file system's own rules keeps
  // the run from replacing a node.  A device is made only where that is
  // allowed.
  struct Case {
    const char *name;   // where the node stands
    const char *kind;
    int code;
    std::string after;  // what stands there after the run
  } cases[] = {
      // An object to delete before its source is compiled.
      {"OBJ/A.OBJ", "fifo", 0, "fifo"},
      {"OBJ/A.OBJ", "directory", 0, "directory"},
      {"OBJ/A.OBJ", "device", 0, "device"},
      {"OBJ/A.OBJ", "link to device", 0, "link"},
      {"OBJ/A.OBJ", "link to file", 0, "nothing"},  // the link goes, not its file
      // Generated files.
      {"qxbldg.bat", "fifo", 22, "fifo"},
      {"qxbldg.bat", "link to device", 22, "link"},
      {"qxbldg.bat", "dangling link", 22, "link"},
      {"qxbldg.ht", "device", 23, "device"},
      {"P.exm", "device", 99, "device"},
      {"P.exm", "directory", 99, "directory"},
      {"qxviewg.bat", "fifo", 99, "fifo"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.kind);
    Project p;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", "P.EXE A.C ;\r\n");
    p.tree.write("A.C", "int a;\r\n", old_time());
    if (!make_node(p, c.name, c.kind)) {
      EXPECT_STREQ(c.kind, "device") << strerror(errno);
      continue;
    }
    QxbldRun run = p.run("/HD");
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_EQ(node_at(p.tree.path(c.name)), c.after);
    if (std::string(c.kind) == "link to file") {
      EXPECT_EQ(p.tree.read("target"), "t");
    }
    EXPECT_FALSE(std::filesystem::exists(p.tree.path("nowhere")));
    EXPECT_EQ(temporaries(p.tree.root()), std::vector<std::string>{});
  }
}

}  // namespace
