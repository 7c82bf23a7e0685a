// Running commands as system() does: the status, hidden output, the
// interpreter, quoting, the signals around a command and its process group.
#include "machine/command.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/signals.h"
#include "tests/machine/processes.h"

#include "tests/machine/temp_tree.h"

namespace {

TEST(Command, StatusAndHiddenOutput) {
  TempTree t;
  InDirectory here(t.root());
  EXPECT_EQ(dos_system("exit 3", false), 3);
  EXPECT_EQ(dos_system("echo out; echo err >&2; touch ran", false), 0);
  EXPECT_EQ(t.read("ran"), "");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  dos_system("echo hidden; echo hidden >&2", false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Command, InterpreterFromComspec) {
  TempTree t;
  t.write("interp", "#!/bin/sh\necho \"$1 $2\" > " + t.path("seen") + "\n");
  chmod(t.path("interp").c_str(), 0755);
  setenv("COMSPEC", t.path("interp").c_str(), 1);
  EXPECT_EQ(dos_system("dir", false), 0);
  unsetenv("COMSPEC");
  EXPECT_EQ(t.read("seen"), "-c dir\n");
  setenv("COMSPEC", t.path("no-such-interp").c_str(), 1);
  EXPECT_LT(dos_system("dir", false), 0);
  unsetenv("COMSPEC");
}

TEST(Command, QuotedWordCannotChangeTheCommand) {
  TempTree t;
  InDirectory here(t.root());
  const char *names[] = {"a b", "x; touch evil", "$(touch evil)", "it's", "`touch evil`", "a&b|c>d"};
  for (const char *name : names) {
    std::string cmd = "printf %s " + dos_quote_word(name) + " > out";
    ASSERT_EQ(dos_system(cmd.c_str(), false), 0) << name;
    EXPECT_EQ(t.read("out"), name);
  }
  EXPECT_FALSE(std::filesystem::exists(t.path("evil")));
}

TEST(Command, RunProgramReturnsItsStatus) {
  TempTree t;
  t.write("prog", "#!/bin/sh\nexit $1\n");
  chmod(t.path("prog").c_str(), 0755);
  InDirectory here(t.root());
  char name[] = "prog", arg[] = "7";
  char *argv[] = {name, arg, nullptr};
  EXPECT_EQ(dos_run_program("PROG.EXE", argv), 7);
  EXPECT_EQ(dos_run_program("missing.exe", argv), -1);
}

}  // namespace

namespace {

// Runs body in a child process and returns how the child ended: its exit
// status, or 128 + the signal that ended it.
template <typename Body>
int in_child(Body body) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// As system() does: the program ignores an interrupt while the command runs,
// the command itself is interrupted as usual, and the program's own
// handling is back afterwards.
TEST(Command, InterruptsGoToTheCommandNotToTheProgramWhileItRuns) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "output shown" : "output hidden");
    EXPECT_EQ(in_child([shown] {
                int status = dos_system("kill -INT $PPID; kill -QUIT $PPID; exit 4", shown);
                _exit(status == 4 ? 0 : 1);
              }),
              0);
    EXPECT_EQ(dos_system("kill -INT $$; exit 5", shown), 128 + SIGINT);
  }
  EXPECT_EQ(in_child([] {
              dos_system("exit 0", false);
              raise(SIGINT);
            }),
            128 + SIGINT);
}

// The signals held while a command starts are the program's own affair: the
// command starts with the program's mask, and the program has it back.
// (bash as the interpreter: dash clears the mask it starts with.)
TEST(Command, TheCommandStartsWithTheProgramsSignalMask) {
  if (system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash on this host";
  TempTree t;
  InDirectory here(t.root());
  setenv("COMSPEC", "bash", 1);
  const struct {
    int blocked;  // 0: none
    const char *seen;
  } cases[] = {{0, "SigBlk:\t0000000000000000\n"}, {SIGUSR2, "SigBlk:\t0000000000000800\n"}};
  for (const auto &c : cases) {
    for (bool shown : {false, true}) {
      SCOPED_TRACE(std::to_string(c.blocked) + (shown ? " shown" : " hidden"));
      EXPECT_EQ(in_child([&c, shown] {
                  sigset_t mask, after;
                  sigemptyset(&mask);
                  if (c.blocked) sigaddset(&mask, c.blocked);
                  sigprocmask(SIG_SETMASK, &mask, nullptr);
                  int status = dos_system("grep SigBlk /proc/self/status > mask", shown);
                  sigprocmask(SIG_SETMASK, nullptr, &after);
                  bool same = true;
                  for (int s = 1; s < NSIG; ++s) same = same && sigismember(&mask, s) == sigismember(&after, s);
                  _exit(status == 0 && same ? 0 : 1);
                }),
                0);
      EXPECT_EQ(t.read("mask"), c.seen);
    }
  }
  unsetenv("COMSPEC");
}

TEST(Command, TheCommandRunsInAProcessGroupOfItsOwn) {
  TempTree t;
  InDirectory here(t.root());
  ASSERT_EQ(dos_system("cut -d' ' -f5 /proc/$$/stat > group; echo $$ > shell", false), 0);
  pid_t group = 0, shell = 0;
  std::ifstream(t.path("group")) >> group;
  std::ifstream(t.path("shell")) >> shell;
  EXPECT_EQ(group, shell);
  EXPECT_NE(group, getpgrp());
}

TEST(Command, ACommandWithItsOutputHiddenReadsNothing) {
  TempTree t;
  InDirectory here(t.root());
  EXPECT_EQ(in_child([] {
              int fds[2];
              if (pipe(fds) != 0 || write(fds[1], "typed keys\n", 11) != 11) _exit(2);
              close(fds[1]);
              dup2(fds[0], STDIN_FILENO);
              dos_system("cat > got", false);
            }),
            0);
  EXPECT_EQ(t.read("got"), "");
}

// On a terminal of its own the program hands the command the terminal's
// foreground (so the keys that signal reach it), lets it go on when it is
// stopped from the terminal (nothing here could resume it later), and holds
// the foreground again afterwards.
TEST(Command, OnTheProgramsTerminalTheCommandHoldsTheForegroundAndIsLetGoOnWhenStopped) {
  TempTree t;
  InDirectory here(t.root());
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string terminal = ptsname(master);
  EXPECT_EQ(in_child([&terminal] {
              alarm(10);  // a command left stopped would hang the test
              setsid();
              int tty = open(terminal.c_str(), O_RDWR);
              ioctl(tty, TIOCSCTTY, 0);
              // Fields 3 and 6 after the name: the group and the terminal's
              // foreground group.
              int status = dos_system(
                  "stat=$(cat /proc/$$/stat); set -- ${stat#*)}; "
                  "[ \"$6\" = \"$3\" ] && echo foreground > seen; "
                  "kill -TSTP $$; echo resumed > after",
                  true);
              _exit(status == 0 && tcgetpgrp(tty) == getpgrp() ? 0 : 1);
            }),
            0);
  close(master);
  EXPECT_EQ(t.read("seen"), "foreground\n");  // the terminal's foreground group was the command's
  EXPECT_EQ(t.read("after"), "resumed\n");
}

[[noreturn]] void end_at_once(int) { _exit(7); }

// A signal that ends the program while a command runs ends the command and
// everything it started.
TEST(Command, ASignalThatEndsTheProgramEndsTheCommandAndItsChildren) {
  for (int host_signal : {SIGTERM, SIGHUP, SIGUSR1}) {
    SCOPED_TRACE(host_signal);
    TempTree t;
    InDirectory here(t.root());
    pid_t program = fork();
    if (program == 0) {
      catch_signal(host_signal, end_at_once);
      dos_system("echo $$ > shell; sh -c 'echo $$ > sleeper; exec sleep 777'; echo after > after",
                 true);
      _exit(0);
    }
    pid_t shell = written_pid(t.path("shell")), sleeper = written_pid(t.path("sleeper"));
    ASSERT_GT(shell, 0);
    ASSERT_GT(sleeper, 0);
    kill(program, host_signal);
    int status = 0;
    waitpid(program, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
    EXPECT_TRUE(process_ended(sleeper));
    EXPECT_TRUE(process_ended(shell));
    end_if_left(sleeper);
    end_if_left(shell);
    EXPECT_FALSE(std::filesystem::exists(t.path("after")));
  }
}

}  // namespace
