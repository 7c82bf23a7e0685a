// Watching processes that a test's commands start: the process id a command
// writes into a file, and whether a process has ended.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>

// The process id written into the file, once it is there; 0 after five
// seconds.
inline pid_t written_pid(const std::string &file) {
  for (int waited = 0; waited < 5000; waited += 20) {
    pid_t pid = 0;
    if (std::ifstream(file) >> pid) return pid;
    usleep(20 * 1000);
  }
  return 0;
}

// True once the process has ended (gone, or a zombie nobody waits for);
// false after five seconds.
inline bool process_ended(pid_t pid) {
  for (int waited = 0; waited < 5000; waited += 20) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    if (!(stat >> pid_field >> name >> state) || state == "Z") return true;
    usleep(20 * 1000);
  }
  return false;
}

// Ends a process a failed test left behind.
inline void end_if_left(pid_t pid) {
  if (pid > 0 && !process_ended(pid)) kill(pid, SIGKILL);
}
