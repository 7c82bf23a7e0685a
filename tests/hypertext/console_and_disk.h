// For tests of what the engine does when a disk fills up: the console text
// read through a pipe, and files limited in size as on a full disk.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

// What the program says on the console while fn runs, read through a pipe
// (no file: a file may be limited in size while fn runs).
inline std::string console_of(const std::function<void()> &fn) {
  fflush(stdout);
  int ends[2];
  if (pipe(ends) != 0) return "";
  int saved = dup(1);
  dup2(ends[1], 1);
  fn();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(ends[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  close(ends[0]);
  return said;
}

// Runs fn with files allowed to grow to at most limit bytes, as on a disk
// that fills up: a write beyond fails (and raises no signal).
inline void with_full_disk_at(rlim_t limit, const std::function<void()> &fn) {
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit full = {limit, saved.rlim_max};
  void (*signal_was)(int) = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &full);
  fn();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, signal_was);
}
