// The terminal face in a real terminal (tmux): keys and clicks as the program
// receives them, the page on the screen, a smaller terminal, and the
// terminal given back on every way out.
//
// The program driven is this test binary itself: started with QX_FACE_PROBE
// set, it runs a small key-echo program on the terminal face instead of the
// tests, showing each key it reads as "#<n> key <char> <scan> <shift>" and
// each left press as "press <cx> <dx>".
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/face.h"
#include "tests/e2e/tmux_session.h"
#include "window/keyboard.h"
#include "window/mouse.h"
#include "window/screen.h"
#include "window/window.h"

namespace {

uint16_t pressed_cx, pressed_dx;

void probe_press(MouseRegisters *r) {
  pressed_cx = r->cx;
  pressed_dx = r->dx;
  stuff_key(1, 0x1A, 0x2C);
}

// Echoes one line typed on the terminal given back, which shows that it is in
// cooked mode again (the terminal echoes and edits the line).
void echo_a_line() {
  char line[64];
  ssize_t n = read(STDIN_FILENO, line, sizeof line);
  static const char got[] = "got ";
  (void)!write(STDOUT_FILENO, got, sizeof got - 1);
  if (n > 0) (void)!write(STDOUT_FILENO, line, static_cast<size_t>(n));
}

void probe_terminated(int) {
  face_close();
  static const char text[] = "probe terminated\n";
  (void)!write(STDOUT_FILENO, text, sizeof text - 1);
  echo_a_line();
  _exit(3);
}

void set_terminal_size(int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ioctl(STDIN_FILENO, TIOCSWINSZ, &ws);
}

// The probe program: a title line in a double frame and a line that shows
// the last key.  Ctrl-D ends it, Ctrl-K raises SIGTERM, Ctrl-R makes the
// terminal 60 x 20 and Ctrl-G gives it 80 x 25 again.
[[noreturn]] void run_probe() {
  face_open();
  init_screen();
  clear_screen(15, 0);
  save_screen(screen_state.columns, screen_state.rows);
  set_blink(0);
  show_cursor(0);
  signal(SIGTERM, probe_terminated);
  Window *title, *line;
  create_window(&title, 40, 3);
  ColourPair colours{15, 1};
  fill_window(title, &colours, -1, -1, -1);
  FrameStyle frame{14, 1, 'D', 'D'};
  frame_window(title, &frame, -1, -1, -1, -1);
  put_window_text(title, -1, 1, 15, 1, "Face probe");
  display_window(title, 0, 0, 1);
  create_window(&line, 80, 1);
  ColourPair line_colours{0, 7};
  fill_window(line, &line_colours, -1, -1, -1);
  display_window(line, 0, 5, 1);
  mouse_state = -1;
  if (check_mouse() > 0) install_mouse_handler(probe_press, kMouseLeftPressed, nullptr, 1000, 0);
  for (int n = 1;; ++n) {
    uint16_t scan = 0;
    int character = read_key(&scan);
    char text[80];
    if (character == 0x04) break;
    if (character == 0x0B) raise(SIGTERM);
    if (character == 0x12) set_terminal_size(60, 20);
    if (character == 0x07) set_terminal_size(80, 25);
    if (character == 0x1A && scan == 0x2C && pressed_cx + pressed_dx > 0)
      snprintf(text, sizeof text, "#%d press %u %u", n, pressed_cx, pressed_dx);
    else
      snprintf(text, sizeof text, "#%d key %02X %02X %d", n, character, scan, shift_flags(0x03));
    fill_window(line, nullptr, -1, -1, -1);
    put_window_text(line, 0, 0, 0, 7, text);
    pressed_cx = pressed_dx = 0;
  }
  face_close();
  printf("probe ended\n");
  fflush(stdout);
  echo_a_line();
  exit(0);
}

const bool probe_asked = [] {
  if (getenv("QX_FACE_PROBE")) run_probe();
  return false;
}();

std::string self() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  path[n > 0 ? n : 0] = 0;
  return path;
}

class TerminalFace : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/qx_faceXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override {
    session_.reset();
    (void)!system(("rm -rf '" + dir_ + "'").c_str());
  }
  TmuxSession &start(const std::string &env = "QX_FACE_PROBE=1") {
    session_ = std::make_unique<TmuxSession>("'" + self() + "'", dir_, env);
    EXPECT_TRUE(session_->wait_for("Face probe")) << session_->screen_text();
    return *session_;
  }

  std::string dir_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(TerminalFace, EveryKeyOfTheTableReachesTheProgramAsItsPair) {
  struct Case {
    const char *tmux_key, *shown;
  } cases[] = {
      {"Escape", "1B 01 0"},  {"Enter", "0D 1C 0"},   {"BSpace", "08 0E 0"},  {"C-h", "08 23 0"},
      {"C-p", "10 19 0"},     {"C-c", "03 2E 0"},     {"C-z", "1A 2C 0"},     {"F1", "00 3B 0"},
      {"F2", "00 3C 0"},      {"F5", "00 3F 0"},      {"F10", "00 44 0"},     {"Up", "00 48 0"},
      {"Down", "00 50 0"},    {"Left", "00 4B 0"},    {"Right", "00 4D 0"},   {"PPage", "00 49 0"},
      {"NPage", "00 51 0"},   {"C-PPage", "00 84 0"}, {"C-NPage", "00 76 0"}, {"C-Left", "00 73 0"},
      {"C-Right", "00 74 0"}, {"S-Up", "00 48 2"},    {"S-Down", "00 50 2"},  {"DC", "00 53 0"},
      {"Tab", "09 0F 0"},     {"a", "61 1E 0"},       {"Z", "5A 2C 2"},       {"Space", "20 39 0"},
  };
  TmuxSession &s = start();
  int n = 0;
  for (const Case &c : cases) {
    s.keys(c.tmux_key);
    std::string want = "#" + std::to_string(++n) + " key " + c.shown;
    EXPECT_TRUE(s.wait_for(want)) << c.tmux_key << " wanted " << want << "\n" << s.screen()[5];
  }
}

TEST_F(TerminalFace, ModifiedKeysAreDecodedWhereTheTerminalDescriptionLacksThem) {
  // The screen entry names no modified keys; tmux sends the xterm forms.
  TmuxSession &s = start("QX_FACE_PROBE=1 TERM=screen");
  const char *keys[][2] = {{"C-PPage", "#1 key 00 84 0"}, {"C-NPage", "#2 key 00 76 0"},
                           {"C-Left", "#3 key 00 73 0"},  {"C-Right", "#4 key 00 74 0"},
                           {"S-Up", "#5 key 00 48 2"},    {"S-Down", "#6 key 00 50 2"},
                           {"F1", "#7 key 00 3B 0"}};
  for (auto &k : keys) {
    s.keys(k[0]);
    EXPECT_TRUE(s.wait_for(k[1])) << k[0] << "\n" << s.screen()[5];
  }
}

TEST_F(TerminalFace, AClickReachesTheHandlerWithTheCellsPixelPosition) {
  TmuxSession &s = start();
  s.click(12, 7);
  EXPECT_TRUE(s.wait_for("#1 press 96 56")) << s.screen()[5];
}

TEST_F(TerminalFace, ThePageShowsWithCodePageFramesAtTheTopLeft) {
  TmuxSession &s = start();
  std::vector<std::string> rows = s.screen();
  EXPECT_EQ(rows[0].rfind("\xe2\x95\x94\xe2\x95\x90", 0), 0u) << rows[0];  // double frame corner
  EXPECT_NE(rows[1].find("Face probe"), std::string::npos);
  EXPECT_NE(rows[2].find("\xe2\x95\x9d"), std::string::npos);
}

TEST_F(TerminalFace, ASmallerTerminalShowsWhatFitsAndSaysWhatIsNeededThenRecovers) {
  TmuxSession &s = start();
  s.keys("C-r");
  EXPECT_TRUE(s.wait_for("needs 80 x 25")) << s.screen_text();
  EXPECT_NE(s.screen_text().find("Face probe"), std::string::npos);
  s.keys("C-g");
  EXPECT_TRUE(s.wait_for("#2 key 07")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("needs 80 x 25"), std::string::npos) << s.screen_text();
  EXPECT_NE(s.screen_text().find("Face probe"), std::string::npos);
}

// The terminal after the face let go: main screen, cursor shown, and a line
// typed is echoed and edited by the terminal (a typo rubbed out).
void expect_given_back(TmuxSession &s, const char *last_line, int status) {
  EXPECT_TRUE(s.wait_for(last_line)) << s.screen_text();
  EXPECT_TRUE(s.terminal_restored());
  EXPECT_EQ(s.screen_text().find("Face probe"), std::string::npos) << s.screen_text();
  s.text("cookedx");
  s.keys("BSpace Enter");
  EXPECT_TRUE(s.wait_for("got cooked\n")) << s.screen_text();
  EXPECT_EQ(s.wait_exit(), status);
}

TEST_F(TerminalFace, AnOrderlyEndGivesTheTerminalBackBeforeTheLastLine) {
  TmuxSession &s = start();
  s.keys("C-d");
  expect_given_back(s, "probe ended", 0);
}

TEST_F(TerminalFace, ASignalWhileTheScreenIsUpStillGivesTheTerminalBack) {
  TmuxSession &s = start();
  s.keys("C-k");
  expect_given_back(s, "probe terminated", 3);
}

}  // namespace
