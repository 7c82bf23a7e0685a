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
#include <map>
#include <random>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "machine/face.h"
#include "machine/page.h"
#include "tests/e2e/tmux_session.h"
#include "window/keyboard.h"
#include "window/mouse.h"
#include "window/screen.h"
#include "window/state.h"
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
  save_screen(the_windows.screen_state.columns, the_windows.screen_state.rows);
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
  the_windows.mouse_state = -1;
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

// The pages probe's pages: each changes the one before in scattered cells,
// short and long runs and row ends, with letters, blanks and frame lines in
// attributes that differ in foreground, background and brightness, so that
// the face moves, rewrites unchanged cells, wraps at the last column and
// blanks rows.  Row 0 says which page it is.
constexpr uint8_t kPageAttributes[] = {0x1F, 0x17, 0x4E, 0x70, 0x07, 0x9E};
constexpr uint8_t kPageCharacters[] = {'a', 'b', 'c', ' ', ' ', 0xC4, 0xB3, 0xC9};

void next_page(std::mt19937 &rng, uint16_t *cells, int number) {
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto cell = [&] {
    return static_cast<uint16_t>(kPageAttributes[pick(6)] << 8 | kPageCharacters[pick(8)]);
  };
  for (int row = 1; row < 25; ++row) {
    uint16_t *r = cells + row * 80;
    switch (pick(5)) {
      case 0:  // scattered cells
        for (int i = pick(12); i > 0; --i) r[pick(80)] = cell();
        break;
      case 1: {  // a run in one attribute
        int from = pick(80), to = from + pick(80 - from) + 1;
        uint16_t c = cell();
        for (int col = from; col < to; ++col) r[col] = c;
        break;
      }
      case 2: {  // the row's tail blanked
        uint16_t blank = static_cast<uint16_t>(kPageAttributes[pick(6)] << 8 | ' ');
        for (int col = pick(80); col < 80; ++col) r[col] = blank;
        break;
      }
      case 3:  // a new row of text
        for (int col = 0; col < 80; ++col) r[col] = pick(4) ? cell() : r[col];
        break;
      default:  // unchanged
        break;
    }
  }
  char title[16];
  snprintf(title, sizeof title, "page %d:", number);
  for (int col = 0; title[col]; ++col) cells[col] = static_cast<uint16_t>(0x0700 | title[col]);
}

// Shows page after page, the next on each key; Ctrl-D ends it.
[[noreturn]] void run_pages_probe() {
  face_open();
  video_set_blink(false);
  std::mt19937 rng(12);
  next_page(rng, the_video.page, 0);
  for (int number = 1; read_key(nullptr) != 0x04; ++number) next_page(rng, the_video.page, number);
  face_close();
  exit(0);
}

const bool probe_asked = [] {
  if (getenv("QX_FACE_PROBE")) run_probe();
  if (getenv("QX_FACE_PAGES")) run_pages_probe();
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

// Whatever the face sends to spare bytes (rewriting cells, line feeds,
// moves along a row, blanks erased, characters repeated), the terminal ends
// up showing every page exactly: the same characters, one look for each
// attribute and one background for each background colour.  Where the
// terminal type erases in the background colour, an erased blank shows only
// its background, so blanks are held to that alone there.
TEST_F(TerminalFace, PageAfterPageTheTerminalShowsExactlyThePage) {
  struct Case {
    const char *term;
    bool erases;
  } cases[] = {{"tmux-256color", false}, {"xterm-256color", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.term);
    session_ = std::make_unique<TmuxSession>("'" + self() + "'", dir_,
                                             std::string("QX_FACE_PAGES=1 TERM=") + c.term);
    TmuxSession &s = *session_;
    std::mt19937 rng(12);
    std::vector<uint16_t> cells(80 * 25, 0x0720);
    next_page(rng, cells.data(), 0);
    for (int number = 0; number <= 40; ++number) {
      if (number > 0) {
        next_page(rng, cells.data(), number);
        s.keys("n");
      }
      char title[16];
      snprintf(title, sizeof title, "page %d:", number);
      ASSERT_TRUE(s.wait_for(title)) << s.screen_text();
      std::vector<std::string> rows = s.screen();
      std::vector<std::vector<ShownCell>> shown = s.cells();
      std::map<int, Rendition> look;
      std::map<Rendition, int> attribute_of;
      std::map<int, int> background_look, background_of;
      for (int row = 0; row < 25; ++row) {
        std::string text;
        for (int col = 0; col < 80; ++col) {
          uint16_t cell = cells[row * 80 + col];
          char utf8[4];
          int n = cp437_to_utf8(static_cast<uint8_t>(cell & 0xFF), utf8);
          text.append(utf8, static_cast<size_t>(n));
          if (col >= static_cast<int>(shown[row].size())) continue;
          int attribute = cell >> 8, background = attribute >> 4;
          const Rendition &r = shown[row][col].rendition;
          EXPECT_EQ(background_look.emplace(background, r.background).first->second,
                    r.background)
              << "page " << number << " cell " << col << "," << row;
          EXPECT_EQ(background_of.emplace(r.background, background).first->second, background)
              << "page " << number << " cell " << col << "," << row;
          if (c.erases && (cell & 0xFF) == ' ') continue;
          EXPECT_EQ(look.emplace(attribute, r).first->second, r)
              << "page " << number << " cell " << col << "," << row;
          EXPECT_EQ(attribute_of.emplace(r, attribute).first->second, attribute)
              << "page " << number << " cell " << col << "," << row;
        }
        text.erase(text.find_last_not_of(' ') + 1);
        ASSERT_EQ(rows[row], text) << "page " << number << " row " << row;
      }
    }
    s.keys("C-d");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

}  // namespace
