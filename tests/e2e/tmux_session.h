// Drives a real program in a real terminal: a detached tmux session of
// 80 x 25 cells with TERM tmux-256color, keys sent with send-keys and the
// screen read back with capture-pane.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

class TmuxSession {
 public:
  // Starts `command` (run by /bin/sh in dir) in a new session.  The command's
  // exit status is written to a file, and the pane's terminal stays alive
  // after it ends (a dead pane reports its cursor hidden), so the screen and
  // the terminal state it left can be read.
  TmuxSession(const std::string &command, const std::string &dir, const std::string &env = "") {
    char name[64];
    snprintf(name, sizeof name, "qxe2e%d_%d", getpid(), counter()++);
    name_ = name;
    status_file_ = dir + "/.status_" + name_;
    socket_ = "-L " + name_;
    std::string wrapped = "cd '" + dir + "' && " + env + " " + command + "; echo $? > '" + status_file_ + "'; exec sleep 600";
    conf_file_ = dir + "/.tmux_" + name_ + ".conf";
    std::ofstream(conf_file_) << "set -g default-terminal tmux-256color\n";
    tmux("-f '" + conf_file_ + "' new-session -d -s " + name_ + " -x 80 -y 25 " + quote(wrapped));
  }
  ~TmuxSession() {
    tmux("kill-server");
    remove(status_file_.c_str());
    remove(conf_file_.c_str());
  }

  // Sends tmux key names (Enter, Escape, Down, C-c, F1, ...) or literal text.
  void keys(const std::string &tmux_keys) { tmux("send-keys -t " + name_ + " " + tmux_keys); }
  void text(const std::string &literal) { tmux("send-keys -t " + name_ + " -l " + quote(literal)); }
  // A left click on a cell (0-based column and row), as an SGR mouse report.
  void click(int col, int row) {
    char seq[64];
    snprintf(seq, sizeof seq, "\x1b[<0;%d;%dM\x1b[<0;%d;%dm", col + 1, row + 1, col + 1, row + 1);
    text(seq);
  }

  // The screen as 25 rows of text.
  std::vector<std::string> screen() {
    std::string out = capture("capture-pane -p -t " + name_);
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < out.size()) {
      size_t nl = out.find('\n', start);
      if (nl == std::string::npos) nl = out.size();
      rows.push_back(out.substr(start, nl - start));
      start = nl + 1;
    }
    rows.resize(25);
    return rows;
  }
  // The screen with its attributes as the terminal's SGR sequences.
  std::string screen_with_attributes() { return capture("capture-pane -p -e -t " + name_); }
  std::string screen_text() {
    std::string all;
    for (const std::string &r : screen()) all += r + "\n";
    return all;
  }

  // Where the text first stands on the screen (column and row), or false.
  bool find(const std::string &what, int &col, int &row) {
    std::vector<std::string> rows = screen();
    for (row = 0; row < static_cast<int>(rows.size()); ++row) {
      size_t at = rows[row].find(what);
      if (at != std::string::npos) {
        col = static_cast<int>(at);
        return true;
      }
    }
    return false;
  }

  // Waits until the screen shows `what` somewhere; false after the timeout.
  bool wait_for(const std::string &what, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 20) {
      if (screen_text().find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Waits for the program to end; its exit status, or -1 after the timeout.
  int wait_exit(int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 20) {
      std::ifstream in(status_file_);
      int status;
      if (in >> status) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  // True when the pane's terminal is in its normal state: main screen and
  // cursor shown.
  bool terminal_restored() {
    std::string flags = capture("display-message -p -t " + name_ + " '#{alternate_on} #{cursor_flag}'");
    return flags.rfind("0 1", 0) == 0;
  }

 private:
  static int &counter() {
    static int n = 0;
    return n;
  }
  static std::string quote(const std::string &s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  void tmux(const std::string &args) {
    std::string cmd = "tmux " + socket_ + " " + args + " >/dev/null 2>&1";
    (void)!system(cmd.c_str());
  }
  std::string capture(const std::string &args) {
    std::string cmd = "tmux " + socket_ + " " + args + " 2>/dev/null";
    std::string out;
    if (FILE *p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    return out;
  }
  std::string name_, socket_, status_file_, conf_file_;
};
