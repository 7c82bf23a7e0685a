// The terminal face on a pseudo-terminal, in process: what it refuses, what
// it sends to take and give back the terminal, how little a change costs,
// colours and the monochrome display, and keys, presses and the end of input
// coming back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "machine/keyboard_buffer.h"
#include "machine/mouse.h"
#include "machine/page.h"
#include "machine/speaker.h"
#include "machine/terminal_face.h"
#include "tests/machine/sgr_rendition.h"

namespace {

constexpr const char *kTerm = "tmux-256color";

struct Change {
  int col, row;
  uint16_t cell;
};

// Cells [from, to) of a row, all alike.
std::vector<Change> run(int from, int to, int row, uint16_t cell) {
  std::vector<Change> cells;
  for (int col = from; col < to; ++col) cells.push_back({col, row, cell});
  return cells;
}

std::vector<Change> operator+(std::vector<Change> a, const std::vector<Change> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The cells an output draws: each character written, and the n more of a
// repetition (CSI n b) of the one before it.
int cells_drawn(const std::string &out) {
  int cells = 0;
  for (size_t i = 0; i < out.size();) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1B && i + 1 < out.size() && out[i + 1] == '[') {
      size_t end = i + 2;
      while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
      if (end < out.size() && out[end] == 'b') cells += atoi(out.c_str() + i + 2);
      i = end + 1;
    } else if (c == 0x1B) {
      i += 2;  // ESC and one byte (a character set: ESC ( B, with one more)
      while (i < out.size() && out[i - 1] >= 0x20 && out[i - 1] <= 0x2F) ++i;
    } else {
      cells += c >= 0x20 && (c < 0x80 || c >= 0xC0);
      ++i;
    }
  }
  return cells;
}

class TerminalOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    resize(80, 25);
    watch_ = dup(slave_);
  }
  void TearDown() override {
    terminal_close();
    if (master_ >= 0) close(master_);
    close(watch_);
  }
  void resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  // Takes the terminal; the slave belongs to the face from then on.
  void take(bool monochrome = false) {
    std::string why;
    ASSERT_TRUE(terminal_open(slave_, kTerm, nullptr, monochrome, false, &why)) << why;
  }
  // Everything the face has sent so far.
  std::string sent() {
    std::string all;
    char buffer[4096];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      all.append(buffer, static_cast<size_t>(n));
    }
    return all;
  }
  // What one presentation sends for the changes on a page of white-on-blue
  // blanks (with the cells `before`) already shown, on the terminal type and
  // width given.
  std::string sent_for(const char *term, int columns, const std::vector<Change> &before,
                       const std::vector<Change> &changes) {
    resize(columns, 25);
    std::string why;
    if (!terminal_open(dup(slave_), term, nullptr, false, false, &why)) return why;
    video_set_cursor_type(0x2100);  // hidden, so that only the cells move it
    for (int i = 0; i < 80 * 25; ++i) the_video.page[i] = 0x1F20;
    for (const Change &c : before) the_video.page[c.row * 80 + c.col] = c.cell;
    terminal_present();
    sent();
    for (const Change &c : changes) the_video.page[c.row * 80 + c.col] = c.cell;
    terminal_present();
    std::string out = sent();
    terminal_close();
    sent();
    return out;
  }
  void type(const std::string &bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  static uint16_t next_key() {
    uint16_t word = 0;
    EXPECT_TRUE(bios_key_waiting(&word));
    bios_read_key();
    return word;
  }

  int master_ = -1, slave_ = -1, watch_ = -1;
};

TEST_F(TerminalOnPty, TerminalsThatCannotAddressTheScreenAreRefusedBeforeAnythingIsSent) {
  struct Case {
    const char *term;
    bool use_pipe;
    const char *reason;
  } cases[] = {
      {"dumb", false, "cannot address the screen"},
      {"", false, "No terminal type"},
      {"no-such-terminal-type", false, "Unknown terminal type no-such-terminal-type"},
      {kTerm, true, "No terminal to show the screen on"},
  };
  for (const Case &c : cases) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string why;
    EXPECT_FALSE(terminal_open(c.use_pipe ? fds[1] : slave_, c.term, nullptr, false, false, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
    EXPECT_FALSE(terminal_is_open());
    close(fds[0]);
    close(fds[1]);
  }
  EXPECT_EQ(sent(), "");
}

TEST_F(TerminalOnPty, TakingGivesRawModeAlternateScreenAndMouseAndClosingPutsAllBack) {
  termios before{};
  tcgetattr(watch_, &before);
  take();
  std::string taken = sent();
  EXPECT_NE(taken.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(taken.find("\x1b[?1000h\x1b[?1006h"), std::string::npos);
  EXPECT_NE(taken.find("\x1b="), std::string::npos);  // the keypad in application mode
  termios raw{};
  tcgetattr(watch_, &raw);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);  // Ctrl-C arrives as a key
  EXPECT_TRUE(the_mouse.loaded);
  terminal_close();
  terminal_close();  // a second time does nothing
  std::string back = sent();
  EXPECT_NE(back.find("\x1b[?1000l"), std::string::npos);
  EXPECT_NE(back.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(back.find("\x1b>"), std::string::npos);  // the keypad in numeric mode
  size_t leave = back.find("\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos);
  EXPECT_EQ(leave + 8, back.size());  // leaving the alternate screen comes last
  termios after{};
  tcgetattr(watch_, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_FALSE(terminal_is_open());
}

TEST_F(TerminalOnPty, AOneCellChangeSendsAFewBytesAndNoChangeSendsNothing) {
  take();
  terminal_present();
  std::string full = sent();
  EXPECT_EQ(cells_drawn(full), 80 * 25) << testing::PrintToString(full);
  the_video.page[3 * 80 + 10] = 0x4E00 | 0xC9;  // yellow on red, a double corner
  unsigned long before = terminal_bytes_written();
  terminal_present();
  std::string one = sent();
  EXPECT_EQ(terminal_bytes_written() - before, one.size());
  EXPECT_LT(one.size(), 40u) << testing::PrintToString(one);
  EXPECT_NE(one.find("\x1b[4;11H"), std::string::npos);   // row 3, column 10
  // The PC's yellow and red as the 256-colour palette's nearest, in one go.
  EXPECT_NE(one.find("\x1b[38;5;227;48;5;124m"), std::string::npos) << testing::PrintToString(one);
  EXPECT_NE(one.find("\xe2\x95\x94"), std::string::npos);
  terminal_present();
  EXPECT_EQ(sent(), "");
}

// Absolute cursor moves in an output.
int absolute_moves(const std::string &out) {
  std::regex move("\x1b\\[[0-9]+;[0-9]+H");
  return static_cast<int>(std::distance(std::sregex_iterator(out.begin(), out.end(), move),
                                        std::sregex_iterator()));
}

TEST_F(TerminalOnPty, TheCursorGoesTheShortestWayToTheNextChangedCell) {
  struct Case {
    const char *what;
    std::initializer_list<Change> changes;
    const char *sent;  // what must be in the output
    int moves;         // absolute moves in it
  } cases[] = {
      {"one unchanged cell between is rewritten", {{10, 3, 0x1F61}, {12, 3, 0x1F62}}, "a b", 1},
      {"three unchanged cells", {{10, 3, 0x1F61}, {14, 3, 0x1F62}}, "a   b", 1},
      {"a long gap is moved over", {{10, 3, 0x1F61}, {30, 3, 0x1F62}}, "a\x1b[19Cb", 1},
      {"the next row by a line feed", {{70, 3, 0x1F61}, {2, 4, 0x1F62}}, "a\r\n  b", 1},
      {"after the last column", {{79, 3, 0x1F61}, {0, 4, 0x1F62}}, "a\r\nb", 1},
      {"a frame line rewritten", {{10, 3, 0x1F61}, {11, 3, 0x1FC4}, {13, 3, 0x1F62}},
       "a\xe2\x94\x80 b", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = sent_for(kTerm, 80, {}, c.changes);
    EXPECT_NE(out.find(c.sent), std::string::npos) << testing::PrintToString(out);
    EXPECT_EQ(absolute_moves(out), c.moves) << testing::PrintToString(out);
  }
  // A cell between in another attribute would cost more to rewrite.
  std::string out = sent_for(kTerm, 80, {{11, 3, 0x4E7A}}, {{10, 3, 0x1F61}, {12, 3, 0x1F62}});
  EXPECT_NE(out.find("a\x1b[Cb"), std::string::npos) << testing::PrintToString(out);
}

TEST_F(TerminalOnPty, BlanksAreErasedWhereTheTerminalErasesInTheBackgroundColour) {
  // A row of text: a tail blanked, then a stretch inside it.
  std::initializer_list<Change> text = {{5, 6, 0x1F78}, {40, 6, 0x1F78}, {79, 6, 0x1F78}};
  struct Case {
    const char *term;
    int columns;
    std::initializer_list<Change> changes;
    const char *erase;  // null: nothing erased
  } cases[] = {
      {"xterm-256color", 80, {{5, 6, 0x1F20}, {40, 6, 0x1F20}, {79, 6, 0x1F20}}, "\x1b[K"},
      {"xterm-256color", 80, {{5, 6, 0x1F20}, {40, 6, 0x1F20}}, "\x1b[74X"},
      // Wider than the page: erasing to the line's end would colour cells
      // beyond it.
      {"xterm-256color", 100, {{5, 6, 0x1F20}, {40, 6, 0x1F20}, {79, 6, 0x1F20}}, "\x1b[75X"},
      {kTerm, 80, {{5, 6, 0x1F20}, {40, 6, 0x1F20}, {79, 6, 0x1F20}}, nullptr},  // no bce
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.columns));
    // The tail of blanks from column 5 is 75 cells; all three changes are
    // blanks again, so the run is the whole tail.
    std::string out = sent_for(c.term, c.columns, text, c.changes);
    if (c.erase) {
      EXPECT_NE(out.find(c.erase), std::string::npos) << testing::PrintToString(out);
      EXPECT_LT(out.size(), 40u) << testing::PrintToString(out);
    } else {
      EXPECT_EQ(out.find("\x1b[K"), std::string::npos) << testing::PrintToString(out);
      EXPECT_EQ(out.find("X"), std::string::npos) << testing::PrintToString(out);
    }
    if (c.columns == 100) {
      EXPECT_EQ(out.find("\x1b[K"), std::string::npos);
    }
  }
}

// A blank run after a cell of another background: the background is set
// before the erase, which fills with the background set at the time.
TEST_F(TerminalOnPty, BlanksAreErasedInTheirOwnBackgroundAfterACellOfAnother) {
  struct Case {
    const char *what;
    std::initializer_list<Change> changes;
    const char *erase;
  } cases[] = {
      {"to the end of the line", {{5, 6, 0x4E62}, {6, 6, 0x1F20}, {40, 6, 0x1F20}, {79, 6, 0x1F20}},
       "\x1b[K"},
      {"a stretch", {{5, 6, 0x4E62}, {6, 6, 0x1F20}, {40, 6, 0x1F20}}, "\x1b[73X"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = sent_for("xterm-256color", 80, {{5, 6, 0x4E61}, {6, 6, 0x1F78},
                                                      {40, 6, 0x1F78}, {79, 6, 0x1F78}},
                               c.changes);
    size_t red = out.find("48;5;124"), blue = out.find("48;5;19m"), erase = out.find(c.erase);
    ASSERT_NE(erase, std::string::npos) << testing::PrintToString(out);
    EXPECT_LT(red, blue) << testing::PrintToString(out);
    EXPECT_LT(blue, erase) << testing::PrintToString(out);
  }
}

// A run of one printable ASCII character in one attribute is written once
// and repeated (REP) where the terminal repeats characters and that is
// shorter; the run ends at the last cell that changed.
TEST_F(TerminalOnPty, ARunOfOneCharacterIsRepeatedWhereTheTerminalRepeatsIt) {
  struct Case {
    const char *what, *term;
    std::vector<Change> before, changes;
    const char *want;  // in the output
    bool repeated;
  } cases[] = {
      {"tmux, by its family", kTerm, {}, run(10, 40, 6, 0x1F78), "x\x1b[29b", true},
      {"xterm, by its description", "xterm-256color", {}, run(10, 40, 6, 0x1F78), "x\x1b[29b",
       true},
      {"screen: not known to repeat", "screen", {}, run(10, 40, 6, 0x1F78),
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false},
      {"linux: no rep", "linux", {}, run(10, 40, 6, 0x1F78), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
       false},
      {"six cells, one byte shorter", kTerm, {}, run(10, 16, 6, 0x1F78), "x\x1b[5b", true},
      {"five cells: no shorter", kTerm, {}, run(10, 15, 6, 0x1F78), "xxxxx", false},
      {"blanks that replace text", kTerm, run(10, 40, 6, 0x1F79), run(10, 40, 6, 0x1F20),
       " \x1b[29b", true},
      {"up to the last cell that changed", kTerm, run(20, 40, 6, 0x1F78), run(10, 20, 6, 0x1F78),
       "x\x1b[9b", true},
      {"to the last column, then on at the next row", kTerm, {},
       run(50, 80, 6, 0x1F78) + run(0, 1, 7, 0x1F7A), "x\x1b[29b\r\nz", true},
      {"a frame line: not ASCII", kTerm, {}, run(10, 40, 6, 0x1FC4),
       "\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80", false},
  };
  std::regex repetition("\x1b\\[[0-9]+b");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = sent_for(c.term, 80, c.before, c.changes);
    EXPECT_NE(out.find(c.want), std::string::npos) << testing::PrintToString(out);
    EXPECT_EQ(std::regex_search(out, repetition), c.repeated) << testing::PrintToString(out);
    EXPECT_EQ(cells_drawn(out), static_cast<int>(c.changes.size()))
        << testing::PrintToString(out);
  }
}

TEST(Repetition, KnownForTheTmuxFamilyWhoseDescriptionsDoNotListIt) {
  struct Case {
    const char *term;
    bool known;
  } cases[] = {{"tmux", true},    {"tmux-256color", true}, {"tmux-direct", true},
               {"screen", false}, {"screen-256color", false}, {"xterm", false},
               {"mytmux", false}, {"", false}};
  for (const Case &c : cases) EXPECT_EQ(terminal_repeats_known(c.term), c.known) << c.term;
  EXPECT_FALSE(terminal_repeats_known(nullptr));
}

TEST_F(TerminalOnPty, BrightBackgroundsShowWithBlinkingOffAndBlinkWithItOn) {
  take();
  terminal_present();
  sent();
  the_video.page[0] = 0x9E00 | 'x';  // yellow on light blue, or blinking on blue
  terminal_present();
  std::string blinking = sent();
  EXPECT_NE(blinking.find(";48;5;19m"), std::string::npos) << testing::PrintToString(blinking);
  EXPECT_NE(blinking.find("\x1b[5m"), std::string::npos);
  video_set_blink(false);
  terminal_present();
  std::string bright = sent();
  EXPECT_NE(bright.find("\x1b[38;5;227;48;5;63m"), std::string::npos)
      << testing::PrintToString(bright);
  EXPECT_EQ(bright.find("\x1b[5m"), std::string::npos);
}

TEST_F(TerminalOnPty, TheMonochromeDisplayShowsReverseAndUnderlineNeverColours) {
  take(true);
  EXPECT_EQ(the_video.mode, 7);
  the_video.page[0] = 0x7000 | 'r';
  the_video.page[1] = 0x0100 | 'u';
  terminal_present();
  std::string out = sent();
  EXPECT_NE(out.find("\x1b[7mr"), std::string::npos) << testing::PrintToString(out);
  EXPECT_NE(out.find("\x1b[4mu"), std::string::npos);
  EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[(3|4|9|10)[0-7]m")));
}

TEST(BrightCodes, KnownForTheXtermScreenTmuxAndRxvtFamiliesOrWithColortermSet) {
  struct Case {
    const char *term, *colorterm;
    bool known;
  } cases[] = {
      {"xterm", nullptr, true},          {"xterm-color", nullptr, true},
      {"xterm-256color", "", true},      {"screen", nullptr, true},
      {"screen.xterm-256color", nullptr, true}, {"tmux", nullptr, true},
      {"tmux-256color", nullptr, true},  {"rxvt", nullptr, true},
      {"rxvt-unicode", nullptr, true},   {"linux", nullptr, false},
      {"vt100", nullptr, false},         {"ansi", nullptr, false},
      {"myxterm", nullptr, false},       {"", nullptr, false},
      {"linux", "truecolor", true},      {"ansi", "1", true},
      {"linux", "", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(terminal_bright_codes_known(c.term, c.colorterm), c.known)
        << c.term << " COLORTERM=" << (c.colorterm ? c.colorterm : "(unset)");
}

TEST_F(TerminalOnPty, EightColourDescriptionsGetBrightCodesWhereTheTerminalDrawsThem) {
  struct Case {
    const char *term, *colorterm;
    const char *foreground, *background;  // what yellow on light blue sends
    bool bold;
  } cases[] = {
      {"xterm", nullptr, "\x1b[93m", "\x1b[104m", false},
      {"screen", nullptr, "\x1b[93m", "\x1b[104m", false},
      {"linux", "1", "\x1b[93m", "\x1b[104m", false},
      {"linux", nullptr, "\x1b[33m", "\x1b[44m", true},  // bold, and the dark background
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.term);
    std::string why;
    ASSERT_TRUE(terminal_open(dup(slave_), c.term, c.colorterm, false, false, &why)) << why;
    video_set_blink(false);
    terminal_present();
    sent();
    the_video.page[0] = 0x9E00 | 'x';
    the_video.page[1] = 0x1700 | 'y';  // light grey on blue: no bright code
    terminal_present();
    std::string out = sent();
    EXPECT_NE(out.find(c.foreground), std::string::npos) << testing::PrintToString(out);
    EXPECT_NE(out.find(c.background), std::string::npos) << testing::PrintToString(out);
    EXPECT_EQ(out.find("\x1b[1m") != std::string::npos, c.bold) << testing::PrintToString(out);
    EXPECT_NE(out.find("\x1b[37m"), std::string::npos) << testing::PrintToString(out);
    terminal_close();
    sent();
  }
}

// White on brown as each kind of terminal gets it: the PC's own values
// where COLORTERM says the terminal takes colours so, the nearest entry of
// the 256-colour palette on a type of 256, the terminal's own colours on
// one of 8 or 16 (or 88), and none on the monochrome display.
TEST_F(TerminalOnPty, ThePcsOwnColoursGoWhereTheTerminalTakesThemWhateverItsTheme) {
  struct Case {
    const char *term, *colorterm;
    bool monochrome;
    const char *foreground, *background;  // null: no colour at all
  } cases[] = {
      {kTerm, "truecolor", false, "38;2;255;255;255", "48;2;170;85;0"},
      {"xterm", "24bit", false, "38;2;255;255;255", "48;2;170;85;0"},
      {"xterm-256color", nullptr, false, "38;5;231", "48;5;130"},
      {kTerm, "1", false, "38;5;231", "48;5;130"},
      {"xterm", nullptr, false, "\x1b[97m", "\x1b[43m"},
      {"rxvt-unicode", nullptr, false, "\x1b[38;5;15m", "\x1b[48;5;3m"},
      {kTerm, "truecolor", true, nullptr, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.term) + " COLORTERM=" + (c.colorterm ? c.colorterm : "(unset)"));
    std::string why;
    ASSERT_TRUE(terminal_open(dup(slave_), c.term, c.colorterm, c.monochrome, false, &why)) << why;
    video_set_blink(false);
    terminal_present();
    sent();
    the_video.page[0] = 0x6F00 | 'x';
    terminal_present();
    std::string out = sent();
    if (c.foreground) {
      EXPECT_NE(out.find(c.foreground), std::string::npos) << testing::PrintToString(out);
      EXPECT_NE(out.find(c.background), std::string::npos) << testing::PrintToString(out);
    } else {
      EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[[0-9;]*(3|4)8;"))) << testing::PrintToString(out);
    }
    terminal_close();
    sent();
  }
}

// The rendition modes of a rendition, as letters: bold, underline, blink,
// reverse.
std::string modes_of(const Rendition &r) {
  std::string modes;
  if (r.bold) modes += 'b';
  if (r.underline) modes += 'u';
  if (r.blink) modes += 'k';
  if (r.reverse) modes += 'r';
  return modes;
}

TEST_F(TerminalOnPty, TheMonochromeDisplayDecodesAttributesAsTheAdapterDoes) {
  struct Case {
    uint8_t attribute;
    const char *modes;
    bool shown;  // the character shows; otherwise a blank
  } cases[] = {
      {0x07, "", true},    {0x0F, "b", true},   {0x70, "r", true},   {0x78, "br", true},
      {0x01, "u", true},   {0x09, "bu", true},  {0x00, "", false},   {0x08, "b", false},
      {0x24, "", true},    {0x42, "", true},    {0x17, "", true},    {0x71, "", true},
      {0x11, "", true},    {0x1F, "b", true},   {0x30, "", true},    {0x87, "k", true},
      {0xF0, "kr", true},  {0x77, "", true},    {0x80, "k", false},  {0x81, "uk", true},
  };
  take(true);
  terminal_present();
  Rendition shown;
  follow_sgr(sent(), &shown);
  for (const Case &c : cases) {
    the_video.page[0] = static_cast<uint16_t>(c.attribute << 8 | 'x');
    terminal_present();
    std::string out = sent();
    SCOPED_TRACE(testing::PrintToString(out));
    follow_sgr(out, &shown);
    EXPECT_EQ(modes_of(shown), c.modes) << std::hex << int(c.attribute);
    EXPECT_EQ(out.find('x') != std::string::npos, c.shown) << std::hex << int(c.attribute);
    EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[(3|4|9|10)[0-7]m")));
  }
}

// A cell whose attribute is marked to stand out (the current button's, a
// search match's) shows in bold reverse video on the monochrome display;
// marking or unmarking it draws the cell again though the page is the same.
TEST_F(TerminalOnPty, WithoutColoursACellMarkedToStandOutShowsInBoldReverse) {
  std::string why;
  ASSERT_TRUE(terminal_open(dup(slave_), kTerm, nullptr, true, false, &why)) << why;
  terminal_present();
  Rendition shown;
  follow_sgr(sent(), &shown);
  the_video.page[0] = 0x2400 | 'c';  // the current button: red on green
  terminal_present();
  follow_sgr(sent(), &shown);
  EXPECT_EQ(modes_of(shown), "");
  for (bool marked : {true, false}) {
    video_set_standout(0x24, marked);
    terminal_present();
    std::string out = sent();
    follow_sgr(out, &shown);
    EXPECT_EQ(modes_of(shown), marked ? "br" : "") << testing::PrintToString(out);
    EXPECT_NE(out.find('c'), std::string::npos);
  }
  // In colour the mark changes nothing.
  terminal_close();
  sent();
  take();
  terminal_present();
  sent();
  video_set_standout(0x1F, true);
  terminal_present();
  EXPECT_EQ(sent(), "");
}

TEST_F(TerminalOnPty, ATerminalWithoutColoursShowsThePageAsTheMonochromeDisplayDoes) {
  std::string why;
  ASSERT_TRUE(terminal_open(slave_, "vt100", nullptr, false, false, &why)) << why;
  terminal_present();
  sent();
  the_video.page[0] = 0x2400 | 'c';  // the current button: red on green
  the_video.page[1] = 0x7000 | 'o';  // another button: black on light grey
  terminal_present();
  std::string out = sent();
  EXPECT_EQ(out.find("\x1b[7mc"), std::string::npos) << testing::PrintToString(out);
  EXPECT_NE(out.find("\x1b[7mo"), std::string::npos) << testing::PrintToString(out);
  EXPECT_EQ(out.find("$<"), std::string::npos);  // its padding delays are not sent as text
}

MouseRegisters press;
void on_press(MouseRegisters *r) { press = *r; }

// Has the mouse driver call on_press for every left press.
void install_press_handler() {
  MouseCall call{};
  call.ax = 0x0C;
  call.cx = kMouseLeftPressed;
  call.entry = on_press;
  mouse_interrupt(&call);
}

// The page's title row as written into an 80-column page.
void write_title_row(const std::string &text) {
  for (int col = 0; col < 80; ++col)
    the_video.page[col] = static_cast<uint16_t>(
        0x2000 | (col < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[col]) : ' '));
}

// On a terminal one row short of the page the title row goes into the
// window title, where the description has one, and rows 1-24 fill the
// terminal; the title is given back when the terminal has its 25 rows again
// and when the face lets go.
TEST_F(TerminalOnPty, OneRowShortTheTitleRowIsTheWindowTitle) {
  struct Case {
    const char *term;
    const char *title;     // what sets the title to "Title x"
    const char *given_back;
  } cases[] = {
      // xterm's title stack keeps the terminal's own title.
      {"xterm-256color", "\x1b[22;0t\x1b]2;Title \xe2\x98\xba\x07", "\x1b]2;\x07\x1b[23;0t"},
      {kTerm, "\x1b]0;Title \xe2\x98\xba\x07", "\x1b]0;\x07"},  // tmux's status line: cleared
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.term);
    resize(80, 24);
    std::string why;
    ASSERT_TRUE(terminal_open(dup(slave_), c.term, nullptr, false, false, &why)) << why;
    for (int i = 0; i < 80 * 25; ++i) the_video.page[i] = 0x1F20;
    // The smiley is code page 437's 01h: a symbol, not a control character.
    write_title_row("Title \x01");
    terminal_present();
    std::string out = sent();
    EXPECT_NE(out.find(c.title), std::string::npos) << testing::PrintToString(out);
    EXPECT_EQ(out.find("needs 80 x 25"), std::string::npos);
    // Page row 1 is the terminal's first, row 24 its last.
    the_video.page[1 * 80 + 3] = 0x1F00 | 'a';
    the_video.page[24 * 80 + 5] = 0x1F00 | 'z';
    terminal_present();
    out = sent();
    EXPECT_NE(out.find("\x1b[1;4Ha"), std::string::npos) << testing::PrintToString(out);
    EXPECT_NE(out.find("\x1b[24;6Hz"), std::string::npos) << testing::PrintToString(out);
    // The title is sent again only when the row changes.
    the_video.page[2 * 80] = 0x1F00 | 'b';
    terminal_present();
    EXPECT_EQ(sent().find("Title"), std::string::npos);
    write_title_row("Other");
    terminal_present();
    EXPECT_NE(sent().find("Other\x07"), std::string::npos);
    // 25 rows again: the title row is on the screen and the title goes back.
    resize(80, 25);
    raise(SIGWINCH);
    type("k");
    ASSERT_TRUE(terminal_wait_for_input());
    next_key();
    std::string taller = sent();
    EXPECT_NE(taller.find(c.given_back), std::string::npos) << testing::PrintToString(taller);
    EXPECT_NE(taller.find("Other"), std::string::npos) << testing::PrintToString(taller);
    // And short again, then the face lets go: the title goes back once more.
    resize(80, 24);
    raise(SIGWINCH);
    type("k");
    ASSERT_TRUE(terminal_wait_for_input());
    next_key();
    EXPECT_NE(sent().find("Other"), std::string::npos);
    terminal_close();
    EXPECT_NE(sent().find(c.given_back), std::string::npos);
  }
  // A type without a title leaves the row out; a terminal that never was
  // short keeps its title untouched.
  struct Untouched {
    const char *term;
    int rows;
  } untouched[] = {{"linux", 24}, {"xterm-256color", 25}};
  for (const Untouched &u : untouched) {
    SCOPED_TRACE(u.term);
    resize(80, u.rows);
    std::string why;
    ASSERT_TRUE(terminal_open(dup(slave_), u.term, nullptr, false, false, &why)) << why;
    write_title_row("Title");
    terminal_present();
    terminal_close();
    std::string all = sent();
    EXPECT_EQ(all.find("Title") != std::string::npos, u.rows == 25) << testing::PrintToString(all);
    for (const char *title : {"\x1b]0;", "\x1b]2;", "\x1b[22;0t", "\x1b[23;0t"})
      EXPECT_EQ(all.find(title), std::string::npos) << testing::PrintToString(all);
  }
}

TEST_F(TerminalOnPty, NoCharacterOfTheTitleRowReachesTheWindowTitleAsAControlOne) {
  resize(80, 24);
  take();
  // Every code page 437 character, the controls' symbols among them.
  for (int round = 0; round < 4; ++round) {
    for (int col = 0; col < 80; ++col)
      the_video.page[col] = static_cast<uint16_t>(0x2000 | ((round * 64 + col) & 0xFF));
    terminal_present();
    std::string out = sent();
    size_t start = out.find("\x1b]0;");
    ASSERT_NE(start, std::string::npos) << round;
    size_t end = out.find('\x07', start);
    ASSERT_NE(end, std::string::npos);
    std::string title = out.substr(start + 4, end - start - 4);
    for (unsigned char b : title) EXPECT_TRUE(b >= 0x20 && b != 0x7F) << round << " " << int(b);
    EXPECT_EQ(title.find("\xc2\x9b"), std::string::npos);  // nor a C1 control in UTF-8
  }
}

// Each take starts afresh: a session sends the same bytes after another
// session, whatever that one drew (its colours, a window title, a cursor
// shape, marks), as it does on a terminal taken for the first time.
TEST_F(TerminalOnPty, EachTakeStartsAfresh) {
  struct Session {
    bool monochrome;
    int rows;
    uint16_t cell;      // every cell of the page
    uint16_t cursor;    // the cursor's type
    bool mark;          // the cells' attribute marked to stand out
  };
  auto run = [&](const Session &s) {
    resize(80, s.rows);
    std::string why;
    EXPECT_TRUE(terminal_open(dup(slave_), "xterm-256color", nullptr, s.monochrome, false, &why))
        << why;
    for (int i = 0; i < 80 * 25; ++i) the_video.page[i] = s.cell;
    write_title_row("Title");
    video_set_standout(static_cast<uint8_t>(s.cell >> 8), s.mark);
    video_set_cursor_type(s.cursor);
    video_set_cursor_position(7, 5);
    terminal_present();
    terminal_close();
    return sent();
  };
  const Session plain{true, 25, 0x0741, 0x0607, false};
  const Session other{true, 24, 0x7042, 0x000D, true};
  std::string first = run(plain);
  run(other);
  EXPECT_EQ(run(plain), first);
  run(Session{false, 25, 0x1F43, 0x0607, false});
  EXPECT_EQ(run(plain), first);
}

TEST_F(TerminalOnPty, OneRowShortAClickFallsOnThePageRowBelowIt) {
  resize(80, 24);
  take();
  install_press_handler();
  type("\x1b[<0;13;1M\x1b[<0;13;1m");  // the terminal's first row
  ASSERT_TRUE(terminal_wait_for_input());
  EXPECT_EQ(press.cx, 96);
  EXPECT_EQ(press.dx, 8);  // page row 1
}

TEST_F(TerminalOnPty, KeysGoToTheBufferAndLeftPressesToTheDriver) {
  take();
  install_press_handler();
  type("\x1b[5;5~\x1b[<0;13;8M\x1b[<0;13;8ma");
  ASSERT_TRUE(terminal_wait_for_input());
  EXPECT_EQ(next_key(), 0x8400);
  EXPECT_EQ(press.cx, 96);
  EXPECT_EQ(press.dx, 56);
  EXPECT_EQ(next_key(), 0x1E61);
  type("\x1b");  // a lone Esc is the Esc key once no more follows
  ASSERT_TRUE(terminal_wait_for_input());
  EXPECT_EQ(next_key(), 0x011B);
}

TEST_F(TerminalOnPty, WhenTheTerminalGoesAwayInputHasEnded) {
  take();
  close(master_);
  master_ = -1;
  EXPECT_FALSE(terminal_wait_for_input());
}

TEST_F(TerminalOnPty, ASmallerTerminalSaysWhatIsNeededAndAResizeRepaints) {
  // Marks on the notice's row, right of the last column, and on the page's
  // last row (smileys and a heart: nothing else shows them).
  const char *notice_row = "\xe2\x98\xba", *right = "\xe2\x98\xbb", *last_row = "\xe2\x99\xa5";
  resize(60, 20);
  take();
  the_video.page[19 * 80 + 10] = 0x0701;
  the_video.page[5 * 80 + 60] = 0x0702;
  the_video.page[24 * 80] = 0x0703;
  terminal_present();
  std::string small = sent();
  EXPECT_NE(small.find("needs 80 x 25 cells; this terminal has 60 x 20"), std::string::npos);
  EXPECT_EQ(small.find("\x1b[21;"), std::string::npos);  // nothing below its last row
  EXPECT_EQ(small.find(";61H"), std::string::npos);      // nothing right of its last column
  EXPECT_EQ(small.find(notice_row), std::string::npos);
  EXPECT_EQ(small.find(right), std::string::npos);
  EXPECT_EQ(small.find(last_row), std::string::npos);
  resize(100, 30);
  raise(SIGWINCH);
  type("k");
  ASSERT_TRUE(terminal_wait_for_input());
  std::string large = sent();
  EXPECT_EQ(large.find("needs 80 x 25"), std::string::npos);
  for (const char *mark : {notice_row, right, last_row})  // the whole page is drawn now
    EXPECT_NE(large.find(mark), std::string::npos) << testing::PrintToString(std::string(mark));
  EXPECT_EQ(next_key() & 0xFF, 'k');
}

}  // namespace

namespace {

class TerminalHandedOver : public TerminalOnPty {};

TEST_F(TerminalHandedOver, AnOutsideCommandGetsTheTerminalAndTheNextPresentationRepaintsAll) {
  take();
  terminal_present();
  sent();
  terminal_suspend();
  EXPECT_NE(sent().find("\x1b[?1049l"), std::string::npos);
  termios cooked{};
  tcgetattr(watch_, &cooked);
  EXPECT_NE(cooked.c_lflag & ICANON, 0u);
  terminal_resume();
  termios raw{};
  tcgetattr(watch_, &raw);
  EXPECT_EQ(raw.c_lflag & ICANON, 0u);
  terminal_present();
  std::string again = sent();
  EXPECT_NE(again.find("\x1b[?1049h"), std::string::npos);
  EXPECT_EQ(cells_drawn(again), 80 * 25) << testing::PrintToString(again);  // every cell again
}

TEST_F(TerminalHandedOver, TheCursorShowsWhereThePageHasItAndInItsShape) {
  take();
  video_set_cursor_type(0x2100);
  terminal_present();
  EXPECT_EQ(sent().find("\x1b[?25h"), std::string::npos);  // hidden while the page hides it
  video_set_cursor_position(7, 2);
  video_set_cursor_type(0x0607);
  terminal_present();
  std::string shown = sent();
  EXPECT_NE(shown.find("\x1b[3;8H"), std::string::npos) << testing::PrintToString(shown);
  EXPECT_NE(shown.find("\x1b[4 q"), std::string::npos);  // an underline cursor
  EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos);
  video_set_cursor_type(0x2100);
  terminal_present();
  EXPECT_NE(sent().find("\x1b[?25l"), std::string::npos);
}

TEST_F(TerminalHandedOver, SwitchingTheSpeakerOnRingsTheBellOnce) {
  take();
  sent();
  speaker_port_out(0x61, 0x03);
  speaker_port_out(0x61, 0x03);  // already on: no second ring
  EXPECT_EQ(sent(), "\a");
}

TEST_F(TerminalHandedOver, WithoutTheMouseNoReportingIsAskedForAndNoDriverIsLoaded) {
  std::string why;
  ASSERT_TRUE(terminal_open(slave_, kTerm, nullptr, false, true, &why));
  EXPECT_EQ(sent().find("\x1b[?1000h"), std::string::npos);
  EXPECT_FALSE(the_mouse.loaded);
}

}  // namespace
