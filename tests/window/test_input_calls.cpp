// The keyboard, mouse and sound calls: buffer stuffing, the mouse state and
// handler installation, tones and tick waits.
#include <gtest/gtest.h>

#include <string>

#include "machine/clock.h"
#include "machine/headless_face.h"
#include "machine/keyboard_buffer.h"
#include "machine/mouse.h"
#include "machine/speaker.h"
#include "window/keyboard.h"
#include "window/mouse.h"
#include "window/pc_keys.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

// Drives the keyboard, mouse, sound and clock calls of the window layer against the headless face
// and reads the simulated hardware back. Keys enter a ring buffer through keyboard_type or
// stuff_key and leave through read_key, while mouse_press runs whatever handler is installed. The
// face starts with an empty key script, so a test must queue a key before it reads one. Teardown
// removes the handler and resets the window state before the face stops, so nothing carries over
// to the next test.
class InputCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(headless_start("", nullptr, false, &error));
  }
  void TearDown() override {
    install_mouse_handler(nullptr, 0, nullptr, 0, 1);
    reset_windows();
    headless_stop();
  }
  // The next key as (character, scan).
  static std::pair<int, int> next() {
    // The scan code is widened to int in the pair, so a caller handing it back to is_key has to
    // narrow it again.
    uint16_t scan = 0;
    int character = read_key(&scan);
    return {character, scan};
  }
};

TEST_F(InputCalls, StuffingAtTheFrontIsReadBeforeTheKeysWaiting) {
  keyboard_type('a', 0x1E, 0);
  keyboard_type('b', 0x30, 0);
  keyboard_type('c', 0x2E, 0);
  EXPECT_EQ(stuff_key(0, 0, 0x3B), 0);
  EXPECT_EQ(next(), std::make_pair(0, 0x3B));
  EXPECT_EQ(next(), std::make_pair(int('a'), 0x1E));
  EXPECT_EQ(next(), std::make_pair(int('b'), 0x30));
  EXPECT_EQ(next(), std::make_pair(int('c'), 0x2E));
}

// The ring runs from 1Eh to 3Ch in two-byte words. Stuffing at the front steps the head back one
// word, so from 1Eh it wraps to 3Ch. The scan code is the high byte and the character the low one:
// 1Ch and 0Dh give 1C0Dh.
TEST_F(InputCalls, StuffingAtTheFrontWithTheHeadAt1EhWrapsTo3Ch) {
  ASSERT_EQ(the_keyboard.head, 0x1E);
  EXPECT_EQ(stuff_key(0, 0x0D, 0x1C), 0);
  EXPECT_EQ(the_keyboard.head, 0x3C);
  EXPECT_EQ(key_buffer_word(0x3C), 0x1C0D);
  EXPECT_EQ(stuff_key(1, 'x', 0x2D), 0);  // the back follows on from the tail
  EXPECT_EQ(next(), std::make_pair(0x0D, 0x1C));
  EXPECT_EQ(next(), std::make_pair(int('x'), 0x2D));
}

// The ring has 16 words but takes 15 keys, since a sixteenth would make head and tail equal, which
// means empty. A bad place answers 2 even while the buffer is full, when either end answers 1.
TEST_F(InputCalls, AFullBufferRefusesEitherEndAndABadPlaceChangesNothing) {
  for (int i = 0; i < 15; ++i) ASSERT_EQ(stuff_key(1, 'a' + i, 0x10), 0) << i;
  uint16_t head = the_keyboard.head, tail = the_keyboard.tail;
  EXPECT_EQ(stuff_key(1, 'z', 0x2C), 1);
  EXPECT_EQ(stuff_key(0, 'z', 0x2C), 1);
  EXPECT_EQ(stuff_key(2, 'z', 0x2C), 2);
  EXPECT_EQ(the_keyboard.head, head);
  EXPECT_EQ(the_keyboard.tail, tail);
  EXPECT_EQ(flush_keys(), 15);
  EXPECT_EQ(stuff_key(-1, 'z', 0x2C), 2);
}

TEST_F(InputCalls, FlushOnAnEmptyBufferTakesNothingAndDoesNotWait) {
  // A wait would use up the empty script and end the process.
  EXPECT_EQ(flush_keys(), 0);
  uint8_t character = 1, scan = 1;
  EXPECT_EQ(key_waiting(&character, &scan), 0);
  stuff_key(1, 'q', 0x10);
  EXPECT_EQ(key_waiting(&character, &scan), 1);
  EXPECT_EQ(character, 'q');
  EXPECT_EQ(scan, 0x10);
  // Still one key to flush: key_waiting only looked at it.
  EXPECT_EQ(flush_keys(), 1);
}

// Both keys are queued before either is read, so the flags must travel with each key. The mask 23h
// picks 02h out of the first key's flags.
TEST_F(InputCalls, ShiftFlagsAreThoseOfTheKeyLastRead) {
  keyboard_type(0, 0x48, 0x02);
  keyboard_type(0, 0x48, 0);
  next();
  EXPECT_EQ(shift_flags(0x20 | 0x02 | 0x01), 0x02);
  next();
  EXPECT_EQ(shift_flags(0x02), 0);
}

MouseRegisters last_event;
int events = 0;
// The registers are copied for the test to inspect after the press. Were the inner press
// delivered, this handler would call itself without end.
void record_event(MouseRegisters *r) {
  last_event = *r;
  ++events;
  mouse_press(1, 1);  // a press while the handler runs is dropped
}

// Under cursor matching, a digit or point from the keypad counts as the arrow or editing key only
// while Num Lock is off; character 0 counts either way.
TEST_F(InputCalls, IsKeyTellsTheKeyReadByItsCodesAndFlags) {
  struct Case {
    const char *what;
    uint8_t character, scan, flags;
    PcKey wanted;
    KeyMatch match;
    bool is;
  } cases[] = {
      {"Enter, exactly", 0x0D, 0x1C, 0, kEnter, KeyMatch::exact, true},
      {"the keypad's Enter, by its character", 0x0D, 0xE0, 0, kEnter, KeyMatch::character, true},
      {"the keypad's Enter, not exactly", 0x0D, 0xE0, 0, kEnter, KeyMatch::exact, false},
      {"Ctrl-H, no Backspace", 0x08, 0x23, 0, kBackspace, KeyMatch::exact, false},
      {"the keypad's 9 by PgUp's scan code", '9', 0x49, kNumLock, kPgUp, KeyMatch::scan, true},
      {"Up", 0x00, 0x48, 0, kUp, KeyMatch::cursor, true},
      {"Up with Num Lock on", 0x00, 0x48, kNumLock, kUp, KeyMatch::cursor, true},
      {"the keypad's 8 with Num Lock on", '8', 0x48, kNumLock, kUp, KeyMatch::cursor, false},
      {"the keypad's 8 without Num Lock", '8', 0x48, 0, kUp, KeyMatch::cursor, true},
      {"the keypad's 8, exactly", '8', 0x48, kNumLock, kKeypad8, KeyMatch::exact, true},
      {"the keypad's point with Num Lock on", '.', 0x53, kNumLock, kDel, KeyMatch::cursor, false},
      {"Up with the left Shift", 0x00, 0x48, kShiftLeft, kUp, KeyMatch::shifted, true},
      {"Up with the right Shift", 0x00, 0x48, kShiftRight, kUp, KeyMatch::shifted, true},
      {"Up without Shift", 0x00, 0x48, 0, kUp, KeyMatch::shifted, false},
      {"Down with Shift", 0x00, 0x50, kShiftLeft, kUp, KeyMatch::shifted, false},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(keyboard_type(c.character, c.scan, c.flags)) << c.what;
    // is_key is not passed the flags, so the key must be read just before the check for its own
    // flags to be the current ones.
    auto [character, scan] = next();
    EXPECT_EQ(is_key(character, static_cast<uint16_t>(scan), c.wanted, c.match), c.is) << c.what;
  }
}

TEST_F(InputCalls, TheHandlerGetsEachLeftPressAsPixelsAndNeverNested) {
  EXPECT_EQ(check_mouse(), 2);  // the driver's reset answers BX FFFFh
  EXPECT_EQ(install_mouse_handler(record_event, kMouseLeftPressed, nullptr, 1000, 0), 0);
  events = 0;
  mouse_press(12, 7);
  // One event, although record_event pressed again from inside.
  EXPECT_EQ(events, 1);
  // A cell is 8 pixels each way: column 12 gives 96 and row 7 gives 56.
  EXPECT_EQ(last_event.cx, 96);
  EXPECT_EQ(last_event.dx, 56);
  EXPECT_EQ(last_event.ax & kMouseLeftPressed, kMouseLeftPressed);
}

// The last argument selects the action: 0 installs, 1 removes, and 3 is refused with 1. Removing
// when none is installed answers 5, and installing over an existing handler answers 4.
TEST_F(InputCalls, InstallAndRemoveReturnTheirCodes) {
  EXPECT_EQ(install_mouse_handler(record_event, 2, nullptr, 1000, 1), 5);
  EXPECT_EQ(install_mouse_handler(record_event, 2, nullptr, 1000, 0), 0);
  EXPECT_EQ(install_mouse_handler(record_event, 2, nullptr, 1000, 0), 4);
  EXPECT_EQ(install_mouse_handler(record_event, 2, nullptr, 1000, 3), 1);
  EXPECT_EQ(install_mouse_handler(nullptr, 0, nullptr, 0, 1), 0);
  events = 0;
  mouse_press(1, 1);
  EXPECT_EQ(events, 0);
}

TEST_F(InputCalls, CursorAndPlacementAreTheDriversAndAnythingElseIsRefused) {
  EXPECT_EQ(hide_mouse(0), 0);
  EXPECT_EQ(the_mouse.cursor_level, 0);
  EXPECT_EQ(hide_mouse(1), 0);
  EXPECT_EQ(the_mouse.cursor_level, -1);
  EXPECT_EQ(hide_mouse(2), 1);
  // The row coordinate comes first, so 640 ends up in x.
  EXPECT_EQ(place_mouse(0, 640), 0);
  EXPECT_EQ(the_mouse.x, 640);
  EXPECT_EQ(the_mouse.y, 0);
}

TEST_F(InputCalls, WithoutADriverEveryMouseCallIsMinusTwo) {
  mouse_driver_set(false);
  EXPECT_EQ(check_mouse(), -2);
  EXPECT_EQ(hide_mouse(1), -2);
  EXPECT_EQ(place_mouse(0, 0), -2);
  EXPECT_EQ(install_mouse_handler(record_event, 2, nullptr, 1000, 0), -2);
  mouse_driver_set(true);
  EXPECT_EQ(check_mouse(), -2);  // the state is kept until set back to -1
  // With -1 stored, the next check_mouse asks the driver again instead of repeating the stored
  // answer.
  the_windows.mouse_state = -1;
  EXPECT_EQ(check_mouse(), 2);
}

// The timer's input clock of about 1,193,180 Hz divided by 450 is 2651.5, cut to 2651. The low two
// bits of port 61h gate the timer and the speaker, so both are set while the tone sounds and clear
// after sound_tone(0).
TEST_F(InputCalls, ATone450ProgramsTheDivisor2651AndRingsOnce) {
  sound_tone(450);
  EXPECT_EQ(the_speaker.divisor, 2651);
  EXPECT_EQ(speaker_port_in(0x61) & 0x03, 0x03);
  EXPECT_EQ(the_speaker.tones, 1u);
  sound_tone(0);
  EXPECT_EQ(speaker_port_in(0x61) & 0x03, 0);
}

TEST_F(InputCalls, WaitingTicksAcrossMidnightStillWaitsTheTicksAsked) {
  // Three ticks before midnight, a wait of 9 uses 3 to reach the wrap to 0 and 6 after it. A plain
  // comparison with start plus 9 would never be met, as the count restarts first.
  clock_use_virtual(kTicksPerDay - 3);
  EXPECT_EQ(wait_ticks(9), 9);
  EXPECT_EQ(clock_ticks(), 6u);
  EXPECT_EQ(wait_ticks(0), 0);
  EXPECT_EQ(wait_ticks(-5), 0);
}

}  // namespace
