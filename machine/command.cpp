// Outside programs: a command line run through the command interpreter as
// the C library's system() runs it, and a program run in place of this one.
//
// A command runs in a process group of its own.  While its output is shown
// that group holds the terminal's foreground, so that the keys that signal
// (Ctrl-C, Ctrl-\) reach the command and not the program that started it;
// the program ignores them meanwhile, as system() does.  A signal that ends
// the program while a command runs ends the command's group too, so that
// neither the interpreter nor what it started is left behind.
#include "machine/command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/dos_path.h"
#include "machine/face.h"

extern char **environ;

namespace {

// The command running, read by signal handlers: its process group, 0 when
// none; and the terminal whose foreground it holds, -1 when it holds none.
struct RunningCommand {
  volatile sig_atomic_t group;
  volatile sig_atomic_t foreground_terminal;
};
constinit RunningCommand running{0, -1};

// The controlling terminal open for handing its foreground over, when this
// process holds its foreground; -1 otherwise.
int open_foreground_terminal() {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0 && tcgetpgrp(fd) != getpgrp()) {
    close(fd);
    fd = -1;
  }
  return fd;
}

// Takes the terminal's foreground back for this process's group and closes
// it.  Safe in a signal handler.
void take_foreground_back() {
  int fd = running.foreground_terminal;
  if (fd < 0) return;
  running.foreground_terminal = -1;
  // A process outside the foreground would be stopped for asking.
  sigset_t ttou, saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &saved);
  tcsetpgrp(fd, getpgrp());
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  close(fd);
}

// Waits for a process and returns its exit status; -1 when it cannot be
// waited for.  With resume_stopped, a command holding the terminal's
// foreground in a group of its own that is stopped from the terminal
// (Ctrl-Z) is let go on, since nothing here could resume it later.
int wait_for(pid_t pid, bool resume_stopped) {
  int status;
  for (;;) {
    if (waitpid(pid, &status, resume_stopped ? WUNTRACED : 0) < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (!WIFSTOPPED(status)) break;
    kill(-pid, SIGCONT);
  }
  // A command ended by a signal reads as the shells report it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Every signal but those of the processor's faults, which cannot wait: the
// signals held while a command starts.
void holdable_signals(sigset_t *held) {
  sigfillset(held);
  for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS}) sigdelset(held, fault);
}

// The interpreter's file actions: with the output hidden, no input and the
// output to the null device; shown, the terminal's foreground for the
// command's group where this process holds it.
void set_file_actions(posix_spawn_file_actions_t *actions, bool hide_output, int terminal) {
  if (hide_output) {
    posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(actions, STDOUT_FILENO, STDERR_FILENO);
  } else if (terminal >= 0) {
    posix_spawn_file_actions_addtcsetpgrp_np(actions, terminal);
  }
}

// Starts the interpreter in a group of its own with the default handling of
// the signals this process ignores meanwhile, and waits for it.
int run_in_own_group(const char *interp, char *const argv[], bool hide_output) {
  int terminal = hide_output ? -1 : open_foreground_terminal();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  set_file_actions(&actions, hide_output, terminal);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);

  struct sigaction ignore {}, saved_interrupt, saved_quit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &saved_interrupt);
  sigaction(SIGQUIT, &ignore, &saved_quit);
  // A signal that ends the program waits until the command's group is
  // known, so that the handler can end it; the command gets the mask as it
  // was.
  sigset_t held, saved_mask;
  holdable_signals(&held);
  sigprocmask(SIG_BLOCK, &held, &saved_mask);
  posix_spawnattr_setsigmask(&attributes, &saved_mask);
  pid_t pid;
  int rc = posix_spawnp(&pid, interp, &actions, &attributes, argv, environ);
  if (rc == 0) {
    running.foreground_terminal = terminal;
    running.group = pid;
  }
  sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
  int status = -1;
  if (rc == 0) {
    status = wait_for(pid, terminal >= 0);
    running.group = 0;
    take_foreground_back();
  } else if (terminal >= 0) {
    close(terminal);
  }
  sigaction(SIGINT, &saved_interrupt, nullptr);
  sigaction(SIGQUIT, &saved_quit, nullptr);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

}  // namespace

int dos_system(const char *command, bool show_output) {
  const char *comspec = getenv("COMSPEC");
  std::string interp = comspec && *comspec ? comspec : "/bin/sh";
  char dash_c[] = "-c";
  std::string cmd = command;
  char *argv[] = {interp.data(), dash_c, cmd.data(), nullptr};
  if (show_output) face_suspend();
  fflush(stdout);
  int status = run_in_own_group(interp.c_str(), argv, !show_output);
  if (show_output) face_resume();
  return status;
}

void command_end_running(int host_signal) {
  pid_t group = running.group;
  if (group == 0) return;
  running.group = 0;
  kill(-group, host_signal == SIGHUP ? SIGHUP : SIGTERM);
  kill(-group, SIGCONT);
  take_foreground_back();
}

std::string dos_quote_word(const char *text) {
  std::string q = "'";
  for (const char *p = text; *p; ++p) {
    if (*p == '\'')
      q += "'\\''";
    else
      q += *p;
  }
  return q + "'";
}

int dos_run_program(const char *dos_program, char *const argv[]) {
  std::string host;
  if (!dos_host_path(dos_program, host)) return -1;
  fflush(stdout);
  pid_t pid;
  if (posix_spawn(&pid, host.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return wait_for(pid, false);
}
