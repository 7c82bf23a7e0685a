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

#include "machine/keyboard_buffer.h"
#include "machine/mouse.h"
#include "machine/page.h"
#include "machine/speaker.h"
#include "machine/terminal_face.h"

namespace {

constexpr const char *kTerm = "tmux-256color";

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
  EXPECT_TRUE(mouse_driver_loaded);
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
  EXPECT_GT(full.size(), 80u * 25u);
  page_memory[3 * 80 + 10] = 0x1F00 | 0xC9;  // white on blue, a double corner
  unsigned long before = terminal_bytes_written();
  terminal_present();
  std::string one = sent();
  EXPECT_EQ(terminal_bytes_written() - before, one.size());
  EXPECT_LT(one.size(), 40u) << testing::PrintToString(one);
  EXPECT_NE(one.find("\x1b[4;11H"), std::string::npos);   // row 3, column 10
  EXPECT_NE(one.find("\x1b[97m"), std::string::npos);     // bright white
  EXPECT_NE(one.find("\x1b[44m"), std::string::npos);     // the PC's blue
  EXPECT_NE(one.find("\xe2\x95\x94"), std::string::npos);
  terminal_present();
  EXPECT_EQ(sent(), "");
}

TEST_F(TerminalOnPty, BrightBackgroundsShowWithBlinkingOffAndBlinkWithItOn) {
  take();
  terminal_present();
  sent();
  page_memory[0] = 0x9E00 | 'x';  // yellow on light blue, or blinking on blue
  terminal_present();
  std::string blinking = sent();
  EXPECT_NE(blinking.find("\x1b[44m"), std::string::npos) << testing::PrintToString(blinking);
  EXPECT_NE(blinking.find("\x1b[5m"), std::string::npos);
  video_set_blink(false);
  terminal_present();
  std::string bright = sent();
  EXPECT_NE(bright.find("\x1b[104m"), std::string::npos) << testing::PrintToString(bright);
  EXPECT_NE(bright.find("\x1b[93m"), std::string::npos);
  EXPECT_EQ(bright.find("\x1b[5m"), std::string::npos);
}

TEST_F(TerminalOnPty, TheMonochromeDisplayShowsReverseAndUnderlineNeverColours) {
  take(true);
  EXPECT_EQ(video_mode, 7);
  page_memory[0] = 0x7000 | 'r';
  page_memory[1] = 0x0100 | 'u';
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
      {"linux", "truecolor", "\x1b[93m", "\x1b[104m", false},
      {"linux", nullptr, "\x1b[33m", "\x1b[44m", true},  // bold, and the dark background
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.term);
    std::string why;
    ASSERT_TRUE(terminal_open(dup(slave_), c.term, c.colorterm, false, false, &why)) << why;
    video_set_blink(false);
    terminal_present();
    sent();
    page_memory[0] = 0x9E00 | 'x';
    page_memory[1] = 0x1700 | 'y';  // light grey on blue: no bright code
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

// The rendition modes an output sets, as letters: bold, underline, blink,
// reverse.
std::string modes_in(const std::string &out) {
  std::string modes;
  if (out.find("\x1b[1m") != std::string::npos) modes += 'b';
  if (out.find("\x1b[4m") != std::string::npos) modes += 'u';
  if (out.find("\x1b[5m") != std::string::npos) modes += 'k';
  if (out.find("\x1b[7m") != std::string::npos) modes += 'r';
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
  sent();
  for (const Case &c : cases) {
    page_memory[0] = static_cast<uint16_t>(c.attribute << 8 | 'x');
    terminal_present();
    std::string out = sent();
    SCOPED_TRACE(testing::PrintToString(out));
    EXPECT_EQ(modes_in(out), c.modes) << std::hex << int(c.attribute);
    EXPECT_EQ(out.find('x') != std::string::npos, c.shown) << std::hex << int(c.attribute);
    EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[(3|4|9|10)[0-7]m")));
  }
}

TEST_F(TerminalOnPty, ATerminalWithoutColoursShowsThePageAsTheMonochromeDisplayDoes) {
  std::string why;
  ASSERT_TRUE(terminal_open(slave_, "vt100", nullptr, false, false, &why)) << why;
  terminal_present();
  sent();
  page_memory[0] = 0x2400 | 'c';  // the current button: red on green
  page_memory[1] = 0x7000 | 'o';  // another button: black on light grey
  terminal_present();
  std::string out = sent();
  EXPECT_EQ(out.find("\x1b[7mc"), std::string::npos) << testing::PrintToString(out);
  EXPECT_NE(out.find("\x1b[7mo"), std::string::npos) << testing::PrintToString(out);
  EXPECT_EQ(out.find("$<"), std::string::npos);  // its padding delays are not sent as text
}

MouseRegisters press;
void on_press(MouseRegisters *r) { press = *r; }

TEST_F(TerminalOnPty, KeysGoToTheBufferAndLeftPressesToTheDriver) {
  take();
  MouseCall call{};
  call.ax = 0x0C;
  call.cx = kMouseLeftPressed;
  call.entry = on_press;
  mouse_interrupt(&call);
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
  resize(60, 20);
  take();
  terminal_present();
  std::string small = sent();
  EXPECT_NE(small.find("needs 80 x 25 cells; this terminal has 60 x 20"), std::string::npos);
  EXPECT_EQ(small.find("\x1b[21;"), std::string::npos);  // nothing below its last row
  EXPECT_EQ(small.find(";61H"), std::string::npos);      // nothing right of its last column
  resize(100, 30);
  raise(SIGWINCH);
  type("k");
  ASSERT_TRUE(terminal_wait_for_input());
  std::string large = sent();
  EXPECT_EQ(large.find("needs 80 x 25"), std::string::npos);
  EXPECT_NE(large.find("\x1b[25;1H"), std::string::npos);  // the page's last row is drawn now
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
  EXPECT_GT(again.size(), 80u * 25u);  // every cell again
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
  EXPECT_FALSE(mouse_driver_loaded);
}

}  // namespace
