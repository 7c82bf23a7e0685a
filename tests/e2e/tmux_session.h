// Drives a real program in a real terminal: a detached tmux session of
// 80 x 25 cells (or another size) with TERM tmux-256color (or another type),
// keys sent with send-keys and the screen read back with capture-pane.
#pragma once
#include <unistd.h>

#include <chrono>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/machine/sgr_rendition.h"

// One cell of the screen as shown: its character (UTF-8) and rendition.
struct ShownCell {
  std::string text;
  Rendition rendition;
};

class TmuxSession {
 public:
  // Starts `command` (run by /bin/sh in dir) in a new session whose panes
  // have the terminal type `terminal`.  The command's exit status is written
  // to a file, and the pane's terminal stays alive after it ends (a dead pane
  // reports its cursor hidden), so the screen and the terminal state it left
  // can be read.
  TmuxSession(const std::string &command, const std::string &dir, const std::string &env = "",
              const std::string &terminal = "tmux-256color", int columns = 80, int rows = 25)
      : rows_(rows) {
    char name[64];
    snprintf(name, sizeof name, "qxe2e%d_%d", getpid(), counter()++);
    name_ = name;
    status_file_ = dir + "/.status_" + name_;
    socket_ = "-L " + name_;
    std::string wrapped = "cd '" + dir + "' && " + env + " " + command + "; echo $? > '" + status_file_ + "'; exec sleep 600";
    conf_file_ = dir + "/.tmux_" + name_ + ".conf";
    std::ofstream(conf_file_) << "set -g default-terminal " << terminal << "\n";
    tmux("-f '" + conf_file_ + "' new-session -d -s " + name_ + " -x " +
         std::to_string(columns) + " -y " + std::to_string(rows) + " " + quote(wrapped));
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
  // A turn of the mouse wheel over a cell (0-based), towards the user (down)
  // or away, as an SGR mouse report of button 65 or 64.
  void wheel(int col, int row, bool down) {
    char seq[32];
    snprintf(seq, sizeof seq, "\x1b[<%d;%d;%dM", down ? 65 : 64, col + 1, row + 1);
    text(seq);
  }

  // The screen as rows of text, one a terminal row.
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
    rows.resize(rows_);
    return rows;
  }
  // The screen with its attributes as the terminal's SGR sequences.
  std::string screen_with_attributes() { return capture("capture-pane -p -e -t " + name_); }
  // The screen cell by cell with the rendition of each, from capture-pane -e
  // (the rendition carries on from row to row; a row's trailing cells in the
  // default rendition are left out).
  std::vector<std::vector<ShownCell>> cells() {
    std::string out = screen_with_attributes();
    std::vector<std::vector<ShownCell>> rows(1);
    Rendition r;
    for (size_t i = 0; i < out.size();) {
      unsigned char c = static_cast<unsigned char>(out[i]);
      if (c == '\n') {
        rows.emplace_back();
        ++i;
      } else if (c == 0x1B && i + 1 < out.size() && out[i + 1] == '[') {
        // A control sequence ends at its final byte, 40h to 7Eh.
        size_t end = i + 2;
        while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
        if (end >= out.size()) break;
        if (out[end] == 'm') apply_sgr(out.substr(i + 2, end - i - 2), &r);
        i = end + 1;
      } else {
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        rows.back().push_back(ShownCell{out.substr(i, n), r});
        i += n;
      }
    }
    rows.resize(rows_);
    return rows;
  }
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
        // Cells, not bytes: frames and symbols are multi-byte characters.
        col = 0;
        for (size_t i = 0; i < at; ++i) col += (rows[row][i] & 0xC0) != 0x80;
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
  // The title the program gave its window (the pane's title).
  std::string pane_title() {
    std::string title = capture("display-message -p -t " + name_ + " '#{pane_title}'");
    if (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
  }
  // Makes the terminal (the session's window) columns x rows cells.
  void resize(int columns, int rows) {
    rows_ = rows;
    tmux("resize-window -t " + name_ + " -x " + std::to_string(columns) + " -y " +
         std::to_string(rows));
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
  int rows_;
  std::string name_, socket_, status_file_, conf_file_;
};
