#include "machine/command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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

// Starts a program and waits for it; -1 when it could not be started.
int spawn_and_wait(const char *path, char *const argv[], bool hide_output, bool search_path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (hide_output) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  pid_t pid;
  int rc = search_path ? posix_spawnp(&pid, path, &actions, nullptr, argv, environ)
                       : posix_spawn(&pid, path, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A command ended by a signal reads as the shells report it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
  int status = spawn_and_wait(interp.c_str(), argv, !show_output, true);
  if (show_output) face_resume();
  return status;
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
  return spawn_and_wait(host.c_str(), argv, false, false);
}
