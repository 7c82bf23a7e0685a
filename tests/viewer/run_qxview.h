// Runs the built qxview as a child process with exact arguments and a few
// settings, capturing its standard output, standard error and exit status.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

struct QxviewRun {
  std::string out;
  std::string err;
  int status;  // exit status, or 128 + signal when killed
};

inline std::string read_whole_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs qxview (the built one unless program names another copy) in dir with
// the arguments; env holds NAME=value settings.  The settings that change how
// the viewer runs are cleared first so that only the given ones apply.  A
// child still running after a minute is killed.  Its output is caught in
// files of output_dir (dir unless given).
inline QxviewRun run_qxview(const std::vector<std::string> &args, const std::string &dir,
                            const std::vector<std::string> &env = {},
                            const std::string &program = std::string(QX_BIN_DIR) + "/qxview",
                            const std::string &output_dir = "") {
  std::string out_file = (output_dir.empty() ? dir : output_dir) + "/.qxview_out";
  std::string err_file = (output_dir.empty() ? dir : output_dir) + "/.qxview_err";
  pid_t pid = fork();
  if (pid == 0) {
    for (const char *name : {"QX_HEADLESS", "QX_KEYS", "QX_SCREEN", "QXKIT", "NO_COLOR",
                             "QX_NOMOUSE", "QX_HEAP_KB", "COMSPEC", "QX_TRUST", "QX_SECURE"})
      unsetenv(name);
    for (const std::string &setting : env) putenv(strdup(setting.c_str()));
    if (chdir(dir.c_str()) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    alarm(60);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  QxviewRun run{read_whole_file(out_file), read_whole_file(err_file),
                WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus)};
  unlink(out_file.c_str());
  unlink(err_file.c_str());
  return run;
}
