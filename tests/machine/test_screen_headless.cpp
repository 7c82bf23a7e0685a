// The headless face: the key script, the screen file, the end of keyboard
// input, and the clock and code page it relies on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "machine/clock.h"
#include "machine/cp437.h"
#include "machine/face.h"
#include "machine/headless_face.h"
#include "machine/keyboard_buffer.h"
#include "machine/mouse.h"
#include "machine/page.h"
#include "machine/speaker.h"

namespace {

class Headless : public ::testing::Test {
 protected:
  void TearDown() override {
    machine_hooks.input_ended = nullptr;
    headless_stop();
  }
  void start(const char *keys, const char *screen = nullptr) {
    std::string error;
    ASSERT_TRUE(headless_start(keys, screen, false, &error)) << error;
  }
  // The next key as (character, scan, shift).
  static std::tuple<int, int, int> next() {
    uint16_t word = bios_read_key();
    return {word & 0xFF, word >> 8, the_keyboard.shift_flags};
  }
};

TEST_F(Headless, EveryScriptNameTypesItsKey) {
  struct Case {
    const char *name;
    int character, scan, shift;
  } cases[] = {
      {"Esc", 0x1B, 0x01, 0},   {"Enter", 0x0D, 0x1C, 0}, {"Bksp", 0x08, 0x0E, 0},
      {"Tab", 0x09, 0x0F, 0},   {"Del", 0, 0x53, 0},      {"Space", ' ', 0x39, 0},
      {"Up", 0, 0x48, 0},       {"Down", 0, 0x50, 0},     {"Left", 0, 0x4B, 0},
      {"Right", 0, 0x4D, 0},    {"PgUp", 0, 0x49, 0},     {"PgDn", 0, 0x51, 0},
      {"F1", 0, 0x3B, 0},       {"F10", 0, 0x44, 0},      {"C-PgUp", 0, 0x84, 0},
      {"C-PgDn", 0, 0x76, 0},   {"C-Left", 0, 0x73, 0},   {"C-Right", 0, 0x74, 0},
      {"S-Up", 0, 0x48, 0x02},  {"S-Down", 0, 0x50, 0x02}, {"C-C", 0x03, 0x2E, 0},
      {"C-H", 0x08, 0x23, 0},   {"C-p", 0x10, 0x19, 0},   {"C-Z", 0x1A, 0x2C, 0},
      {"x", 'x', 0x2D, 0},      {"Q", 'Q', 0x10, 0x02},   {"5", '5', 0x06, 0},
      // A character of UTF-8 as a terminal sends it: code page 437, or '?'.
      {"\xc3\xa8", 0x8A, 0, 0},  {"\xc3\x9f", 0xE1, 0, 0},  {"\xe2\x82\xac", '?', 0, 0},
  };
  for (const auto &c : cases) {
    start(c.name);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(next(), std::make_tuple(c.character, c.scan, c.shift));
    EXPECT_EQ(headless_keys_left(), 0);
  }
}

TEST_F(Headless, HomeEndAndTheWheelHaveNamesToo) {
  struct Case {
    const char *name;
    int scan;
    int x, y;  // where the wheel's pointer is, in pixels; -1: no wheel
  } cases[] = {
      {"Home", 0x47, -1, -1},
      {"End", 0x4F, -1, -1},
      // A turn of the wheel is over the page's centre until a click...
      {"WheelUp", kWheelUpScan, 320, 96},
      {"WheelDown", kWheelDownScan, 320, 96},
      // ... then over the cell clicked (the click itself types nothing here).
      {"Click:12,7 WheelDown", kWheelDownScan, 96, 56},
  };
  for (const auto &c : cases) {
    start(c.name);
    SCOPED_TRACE(c.name);
    while (headless_keys_left() > 0) face_wait_for_input();
    EXPECT_EQ(next(), std::make_tuple(0, c.scan, 0));
    if (c.x >= 0) {
      EXPECT_EQ(the_mouse.x, c.x);
      EXPECT_EQ(the_mouse.y, c.y);
    }
  }
}

TEST_F(Headless, ANameThatIsNotAKeyIsRefusedWithItsName) {
  const char *bad[] = {"Enter Escape", "C-", "C-1", "Click:80,1", "Click:3", "F11",
                       "\xc3\xa9x", "\xc3", "\x01"};
  for (const char *keys : bad) {
    std::string error;
    EXPECT_FALSE(headless_start(keys, nullptr, false, &error)) << keys;
    EXPECT_NE(error.find("QX_KEYS"), std::string::npos);
  }
  std::string error;
  EXPECT_FALSE(headless_start("Enter Escape", nullptr, false, &error));
  EXPECT_NE(error.find("Escape"), std::string::npos);
}

// Global because the handler is a plain function and can only leave its registers where the test
// finds them.
MouseRegisters pressed;
// The click types nothing itself, so the handler types a key to give the waiting read something to
// return.
void on_press(MouseRegisters *r) { pressed = *r; keyboard_type(0x1A, 0x2C, 0); }

TEST_F(Headless, AClickIsALeftPressOnThatCell) {
  start("Click:12,7");
  MouseCall call{};
  // Function 0Ch of the mouse interrupt installs a handler; CX is the mask of events it is called
  // for.
  call.ax = 0x0C;
  call.cx = kMouseLeftPressed;
  call.entry = on_press;
  mouse_interrupt(&call);
  // The script holds no key, so this scan code can only come from the handler, which shows that it
  // ran during the key wait.
  EXPECT_EQ(std::get<1>(next()), 0x2C);
  EXPECT_EQ(pressed.cx, 96);
  EXPECT_EQ(pressed.dx, 56);
}

TEST_F(Headless, TheScreenFileHoldsTextRowsAnEmptyLineAndAttributeRows) {
  std::string file = testing::TempDir() + "qx_screen_" + std::to_string(getpid()) + ".txt";
  start("Enter", file.c_str());
  the_video.page[0] = 0x1F00 | 0xC9;              // a double frame corner, white on blue
  the_video.page[1] = 0x1F00 | 'Q';
  the_video.page[24 * 80 + 79] = 0x7000 | 'z';
  next();
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  EXPECT_EQ(text, headless_screen());
  std::vector<std::string> lines;
  std::stringstream rows(text);
  for (std::string line; std::getline(rows, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], "\xe2\x95\x94Q" + std::string(78, ' '));  // trailing blanks kept
  EXPECT_EQ(lines[24], std::string(79, ' ') + "z");
  EXPECT_EQ(lines[25], "");
  EXPECT_EQ(lines[26].substr(0, 6), "1F1F07");
  EXPECT_EQ(lines[26].size(), 160u);
  EXPECT_EQ(lines[50].substr(156), "0770");
  remove(file.c_str());
}

// Stands in for the end of the process: the exception carries the reason out of the key read to
// the test.
[[noreturn]] void end_by_throwing(const char *reason) { throw std::runtime_error(reason); }

TEST_F(Headless, AScreenFileThatCannotBeWrittenIsRefusedWithItsNameBeforeAnyKey) {
  std::string dir = testing::TempDir();
  const std::string unwritable[] = {dir + "no-such-directory/screen.txt", dir};
  for (const std::string &file : unwritable) {
    std::string error;
    EXPECT_FALSE(headless_start("Enter", file.c_str(), false, &error)) << file;
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find("QX_SCREEN"), std::string::npos) << error;
    // A refused start must not leave the face half started.
    EXPECT_FALSE(headless_running());
  }
}

TEST_F(Headless, AScreenFileThatStopsBeingWritableEndsTheRunWithItsName) {
  std::string dir = testing::TempDir() + "qx_screen_dir_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  std::string file = dir + "/screen.txt";
  start("a b", file.c_str());
  machine_hooks.input_ended = end_by_throwing;
  EXPECT_EQ(std::get<0>(next()), 'a');
  remove(file.c_str());
  rmdir(dir.c_str());
  try {
    next();
    FAIL() << "the run went on without its screen file";
  } catch (const std::runtime_error &e) {
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
  }
  EXPECT_EQ(headless_keys_left(), 1);  // the key after the failed write was not typed
}

TEST_F(Headless, WhenTheKeysRunOutInputEndsWithItsReasonThenEnterOnceThenTheEnd) {
  start("a");
  machine_hooks.input_ended = end_by_throwing;
  EXPECT_EQ(std::get<0>(next()), 'a');
  try {
    next();
    FAIL() << "input did not end";
  } catch (const std::runtime_error &e) {
    EXPECT_STREQ(e.what(), "Keyboard input ended");
  }
  // The program's termination reads a key: it gets Enter, once.
  EXPECT_EQ(next(), std::make_tuple(0x0D, 0x1C, 0));
  EXPECT_EXIT(next(), testing::ExitedWithCode(1), "");
}

TEST_F(Headless, WithoutAHookTheEndOfInputEndsTheProcessWithTheReason) {
  start("");
  // Keeps what the child prints on standard output out of the test's own; the text is dropped
  // below.
  testing::internal::CaptureStdout();
  EXPECT_EXIT(
      {
        next();
      },
      testing::ExitedWithCode(1), "");
  testing::internal::GetCapturedStdout();
}

TEST(VirtualClock, TicksWrapAtMidnightAndWaitsTakeNoRealTime) {
  // One tick before midnight, so that the single tick of clock_idle crosses it and the count
  // becomes 0.
  clock_use_virtual(kTicksPerDay - 1);
  EXPECT_EQ(clock_ticks(), kTicksPerDay - 1);
  clock_idle();
  EXPECT_EQ(clock_ticks(), 0u);
  clock_use_virtual(kTicksPerDay + 5);
  EXPECT_EQ(clock_ticks(), 5u);
  // The choice of clock is global, so the real one is put back; it too has to stay below a day's
  // ticks.
  clock_use_real();
  EXPECT_LT(clock_ticks(), kTicksPerDay);
}

TEST(CodePage437, LinesAccentsAndSymbolsShowAsTheirUnicodeCharacters) {
  struct Case {
    int character;
    const char *utf8;
  } cases[] = {{0xC9, "\xe2\x95\x94"}, {0xC4, "\xe2\x94\x80"}, {0x82, "\xc3\xa9"},
               {0x18, "\xe2\x86\x91"}, {0x00, " "},            {'A', "A"},
               {0xFE, "\xe2\x96\xa0"}, {0xE1, "\xc3\x9f"}};
  for (const Case &c : cases) {
    // The result has no terminating zero, so the string is built from the length returned.
    char out[4];
    int n = cp437_to_utf8(static_cast<uint8_t>(c.character), out);
    EXPECT_EQ(std::string(out, n), c.utf8) << c.character;
    // Character 0 shows as a blank, just as the space does, so the way back cannot lead to it.
    if (c.character != 0) {
      EXPECT_EQ(cp437_from_unicode(cp437_unicode[c.character]), c.character);
    }
  }
  EXPECT_EQ(cp437_from_unicode(0x4E00), -1);
}

// A text read from a UTF-8 file in code page 437 goes back to the host as
// the UTF-8 it was; ASCII, tabs and line ends stay as they are.
TEST(CodePage437, ATextReadFromUTF8IsUTF8AgainAndItsAsciiStays) {
  struct Case {
    std::string text, utf8;
  } cases[] = {
      {"caf\x82", "caf\xc3\xa9"},
      {"echo \xC4\xC4 > r\x82sum\x82.txt",
       "echo \xe2\x94\x80\xe2\x94\x80 > r\xc3\xa9sum\xc3\xa9.txt"},
      // The symbols below 80h are the characters reading made them from.
      {"a\x01\x7F\xFF", "a\xe2\x98\xba\xe2\x8c\x82\xc2\xa0"},
      {"next \x1A", "next \xe2\x86\x92"},
      {"\t\r\n\f\v x~", "\t\r\n\f\v x~"},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(cp437_text_to_utf8(c.text.c_str()), c.utf8) << c.text;
  // With a length given, a zero byte is part of the text: a and the zero stay, and 1Ah becomes
  // three bytes, 5 in all.
  EXPECT_EQ(cp437_text_to_utf8("a\0\x1A", 3), std::string("a\0\xe2\x86\x92", 5));
  // Every character a UTF-8 read makes goes back as what it was read from;
  // every other goes back as itself.
  for (int c = 0; c < 256; ++c) {
    // The length is passed because for c = 0 the string would otherwise be empty.
    const char text[2] = {static_cast<char>(c), '\0'};
    std::string utf8 = cp437_text_to_utf8(text, 1);
    char32_t u;
    int n = utf8_decode(reinterpret_cast<const unsigned char *>(utf8.data()), utf8.size(), &u);
    ASSERT_EQ(n, static_cast<int>(utf8.size())) << c;
    // A symbol has a character beyond ASCII that a read turns into this same byte: C9h does, while
    // A is ASCII. The tab must come out false, since it stays a tab.
    bool symbol = cp437_unicode[c] >= 0x80 && cp437_for_text(cp437_unicode[c]) == c;
    EXPECT_EQ(cp437_is_symbol_in_utf8(static_cast<uint8_t>(c)), symbol) << c;
    if (symbol) {
      EXPECT_GT(utf8.size(), 1u) << c;
      EXPECT_EQ(cp437_for_text(u), c) << c;
    } else {
      EXPECT_EQ(utf8, std::string(1, static_cast<char>(c))) << c;
    }
  }
  // Read and handed back, a text of characters code page 437 has is itself.
  const std::string written =
      "\xc3\xa9t\xc3\xa9 \xe2\x95\x94\xe2\x95\x90 \xce\xb1\xc3\x9f \xc2\xbd";
  std::string read;
  // Does what a read does, character by character: the two bytes of an accented e become the one
  // byte 82h.
  for (size_t at = 0; at < written.size();) {
    char32_t u;
    int n = utf8_decode(reinterpret_cast<const unsigned char *>(written.data()) + at,
                        written.size() - at, &u);
    // Also keeps the loop from standing still on bytes that do not decode.
    ASSERT_GT(n, 0);
    read += static_cast<char>(cp437_for_text(u));
    at += static_cast<size_t>(n);
  }
  EXPECT_EQ(cp437_text_to_utf8(read.c_str()), written);
}

// Stopping the face puts every device back as at power-up, whatever the run
// left in it: the page and the adapter's settings, keys not read, the
// driver's cursor, pointer and event entry, the speaker's divisor and count.
TEST_F(Headless, StoppingPutsEveryDeviceBackAsAtPowerUp) {
  headless_stop();
  const VideoAdapter video = the_video;
  const KeyboardBuffer keyboard = the_keyboard;
  const MouseDriver mouse = the_mouse;
  const Speaker speaker = the_speaker;
  start("S-Up Click:3,4 x y");
  video_set_mode(2);
  the_video.page[81] = 0x4E41;
  video_set_blink(false);
  video_set_standout(0x4E, true);
  video_set_cursor_type(0x2000);
  video_set_cursor_position(5, 6);
  next();  // S-Up: the shift flags are those it was typed with
  MouseCall call{};
  call.ax = 0x0C;
  call.cx = kMouseLeftPressed;
  call.entry = [](MouseRegisters *) {};
  mouse_interrupt(&call);
  call.ax = 0x01;
  mouse_interrupt(&call);
  uint16_t word;
  EXPECT_FALSE(bios_key_waiting(&word));  // the click is served by the next wait
  face_wait_for_input();
  face_wait_for_input();                  // x: in the buffer, not read
  for (auto [port, value] : {std::pair{0x43, 0xB6}, {0x42, 0x5B}, {0x42, 0x0A}, {0x61, 0x03}})
    speaker_port_out(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
  // Every device holds something of the run.
  ASSERT_FALSE(the_video == video);
  ASSERT_FALSE(the_keyboard == keyboard);
  ASSERT_FALSE(the_mouse == mouse);
  ASSERT_FALSE(the_speaker == speaker);
  headless_stop();
  EXPECT_FALSE(headless_running());
  EXPECT_EQ(headless_keys_left(), 0);
  EXPECT_TRUE(the_video == video);
  EXPECT_TRUE(the_keyboard == keyboard);
  EXPECT_TRUE(the_mouse == mouse);
  EXPECT_TRUE(the_speaker == speaker);
}

}  // namespace

namespace {

TEST(FaceOpen, QxHeadlessChoosesTheHeadlessFaceWithTheKeysAndTheScreenFile) {
  setenv("QX_HEADLESS", "1", 1);
  setenv("QX_KEYS", "F2", 1);
  unsetenv("QX_SCREEN");
  face_open();
  EXPECT_TRUE(face_is_open());
  EXPECT_TRUE(headless_running());
  EXPECT_EQ(bios_read_key(), 0x3C00);
  EXPECT_EQ(the_video.mode, 3);
  face_close();  // leaves the headless face running: there is no terminal to give back
  headless_stop();
  EXPECT_FALSE(face_is_open());
  setenv("NO_COLOR", "1", 1);
  face_open();
  EXPECT_EQ(the_video.mode, 7);  // the monochrome adapter
  headless_stop();
  unsetenv("NO_COLOR");
  unsetenv("QX_HEADLESS");
  unsetenv("QX_KEYS");
}

// Each block runs in a child process, so its setenv calls reach neither the other blocks nor later
// tests. The pattern is matched against standard error.
TEST(FaceOpen, WhereNoScreenCanBeShownItSaysSoInOneLineAndEndsWithStatus1) {
  EXPECT_EXIT(
      {
        unsetenv("QX_HEADLESS");
        setenv("TERM", "dumb", 1);
        face_open();
      },
      testing::ExitedWithCode(1), "[Tt]erminal");
  EXPECT_EXIT(
      {
        setenv("QX_HEADLESS", "1", 1);
        setenv("QX_KEYS", "Enter Return", 1);
        face_open();
      },
      testing::ExitedWithCode(1), "Not a key in QX_KEYS: Return");
  EXPECT_EXIT(
      {
        setenv("QX_HEADLESS", "1", 1);
        setenv("QX_KEYS", "Enter", 1);
        setenv("QX_SCREEN", "/no-such-directory/screen.txt", 1);
        face_open();
      },
      testing::ExitedWithCode(1), "/no-such-directory/screen.txt");
}

}  // namespace
