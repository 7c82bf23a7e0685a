// The printer target and print jobs.  A job runs in a process of its own,
// in a process group of its own, which copies the file to the printer, so
// that the program can go on reading keys while the printer takes its time
// and can end the job - its command and whatever that started - when the
// user cancels it, or when the program ends while the job runs.
#include "machine/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "machine/dos_file.h"
#include "machine/face.h"
#include "machine/headless_face.h"
#include "machine/key_decoder.h"
#include "machine/keyboard_buffer.h"
#include "machine/regular_file.h"
#include "machine/terminal_face.h"

namespace {

// A headless run types the script's next key once a job has run this long.
constexpr int kHeadlessKeyMs = 1000;
// How long the rest of an escape sequence may take to arrive.
constexpr int kSequenceWaitMs = 40;
// How long a cancelled job may take to end before it is killed.
constexpr int kEndWaitMs = 1000;
// The job's exit status when the printer did not take it.
constexpr int kNotPrinted = 1;

// The print job running: its process group, 0 when none, which the
// program's end kills (registered once).
struct PrintJob {
  volatile pid_t group;
  bool ends_at_exit;
};
constinit PrintJob print_job{0, false};

bool on_path(const char *program) {
  const char *path = getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The program's own signal handlers would give back its terminal: the job
// takes every signal as a plain process does, and a printer that stops
// reading is a failed write rather than the job's end.
void plain_signals() {
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  signal(SIGPIPE, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The job's process: copies the file to the printer; its status tells.
[[noreturn]] void run_job(int fd) {
  setpgid(0, 0);
  plain_signals();
  DosFile *printer = dos_open("LPT1", "wb");
  if (!printer) _exit(kNotPrinted);
  char buffer[8192];
  bool ok = true;
  off_t at = 0;
  ssize_t got;
  while (ok && (got = pread(fd, buffer, sizeof buffer, at)) > 0) {
    ok = dos_write(printer, buffer, static_cast<size_t>(got)) == static_cast<size_t>(got);
    at += got;
  }
  if (got < 0) ok = false;
  ok = dos_close(printer) == 0 && ok;
  _exit(ok ? 0 : kNotPrinted);
}

bool is_cancel(unsigned character, unsigned scan) {
  return (character == 0x1B && scan == 0x01) || (character == 0x03 && scan == 0x2E);
}

// Waits for the job's end (done: the read end of a pipe the job holds
// open) or a cancelling key read straight from the terminal.
bool cancelled_at_terminal(int done) {
  terminal_present();
  int tty = open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  unsigned char pending[64];
  size_t length = 0;
  bool cancel = false;
  while (!cancel) {
    pollfd fds[2] = {{done, POLLIN, 0}, {tty, POLLIN, 0}};
    int ready = poll(fds, 2, length > 0 ? kSequenceWaitMs : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      ssize_t got = read(tty, pending + length, sizeof pending - length);
      if (got > 0) length += static_cast<size_t>(got);
    } else if (fds[1].revents) {
      close(tty);
      tty = -1;
    }
    while (length > 0) {
      TerminalInput input;
      size_t used = key_decode(pending, length, ready == 0 || length == sizeof pending, &input);
      if (used == 0) break;
      if (input.kind == TerminalInput::kKey && is_cancel(input.character, input.scan)) cancel = true;
      memmove(pending, pending + used, length - used);
      length -= used;
    }
  }
  if (tty >= 0) close(tty);
  return cancel;
}

// The same on the headless face, the keys coming from its script.
bool cancelled_by_script(int done) {
  for (;;) {
    pollfd fd = {done, POLLIN, 0};
    int ready = poll(&fd, 1, kHeadlessKeyMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready != 0) return false;
    face_wait_for_input();
    uint16_t word;
    if (!bios_key_waiting(&word)) continue;
    bios_read_key();
    if (is_cancel(word & 0xFF, word >> 8)) return true;
  }
}

// Waits for the job without keys (no face holds the keyboard).
void wait_for_end(int done) {
  pollfd fd = {done, POLLIN, 0};
  while (poll(&fd, 1, -1) < 0 && errno == EINTR) {
  }
}

// The job's exit status; a job that does not end when asked is killed.
int end_job(pid_t job, bool ask_first) {
  int status = 0;
  if (ask_first) {
    kill(-job, SIGTERM);
    kill(-job, SIGCONT);
    for (int waited = 0; waited < kEndWaitMs; waited += 10) {
      if (waitpid(job, &status, WNOHANG) == job) {
        kill(-job, SIGKILL);
        return status;
      }
      usleep(10 * 1000);
    }
    kill(-job, SIGKILL);
  }
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// At the program's end a job still running ends with it.
void end_running_job() {
  pid_t job = print_job.group;
  if (job > 0) kill(-job, SIGKILL);
}

}  // namespace

std::string printer_target() {
  const char *setting = getenv("QXPRINTER");
  if (setting && *setting) return setting;
  return on_path("lp") ? "|lp" : "/dev/lp0";
}

FILE *printer_open_path(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    const char *setting = getenv("QXPRINTER");
    bool named = setting && path == setting;
    if (errno != ENOENT || !named) return nullptr;
  }
  return open_for_writing(path, "wb");
}

std::string printer_job_name() { return "print.tmp." + std::to_string(getpid()); }

PrintOutcome printer_send(int fd) {
  if (!print_job.ends_at_exit) {
    print_job.ends_at_exit = true;
    atexit(end_running_job);
  }
  int done[2];
  if (pipe2(done, O_CLOEXEC) != 0) return PrintOutcome::no_printer;
  pid_t job = fork();
  if (job == 0) {
    close(done[0]);
    run_job(fd);
  }
  close(done[1]);
  if (job < 0) {
    close(done[0]);
    return PrintOutcome::no_printer;
  }
  setpgid(job, job);
  print_job.group = job;
  bool cancel = false;
  if (headless_running())
    cancel = cancelled_by_script(done[0]);
  else if (terminal_is_open())
    cancel = cancelled_at_terminal(done[0]);
  else
    wait_for_end(done[0]);
  close(done[0]);
  int status = end_job(job, cancel);
  print_job.group = 0;
  if (cancel) return PrintOutcome::cancelled;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? PrintOutcome::printed
                                                       : PrintOutcome::no_printer;
}
