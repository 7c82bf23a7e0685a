// The ready-made prompts and their checks on the headless screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "entry/prompts.h"
#include "tests/entry/headless_screen.h"

namespace {

class Prompts : public HeadlessScreen {};

TEST_F(Prompts, YesOrNoTakesOneKeystroke) {
  struct Case {
    const char *keys;
    int answer;
  } cases[] = {
      {"y", 1}, {"Y", 1}, {"n", 0}, {"N", 0},
      {"x y", 1},          // refused without a message, asked again
      {"Esc Enter n", 0},  // an empty answer is refused too
      {"Space 7 Y", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    start(c.keys);
    EXPECT_EQ(Mget_yes_or_no("Sure you want to quit?"), c.answer);
    // An empty key queue shows that the prompt read the whole script; had "x y" been answered at
    // x, the y would still be waiting.
    EXPECT_EQ(headless_keys_left(), 0);
    // Ends this case's screen before the next start. The framework calls TearDown again after the
    // last case, so it must bear a second call with no start between.
    TearDown();
  }
}

TEST_F(Prompts, YesOrNoShowsTheQuestionInAFrameOfSixtyColumns) {
  start("y");
  Mget_yes_or_no("Sure you want to quit?");
  auto rows = waited_screen();
  EXPECT_NE(rows[10].find("╔"), std::string::npos);
  EXPECT_NE(rows[12].find("║ Sure you want to quit?"), std::string::npos);
  EXPECT_NE(rows[14].find("║ Answer Y or N:"), std::string::npos);
  EXPECT_NE(rows[17].find("╚"), std::string::npos);
  EXPECT_EQ(rows[24].substr(0, 15), "EscExec  F1Help");
}

// Typing replaces the initial "1" instead of adding to it, so 4 2 gives 42, not 142. In the last
// case 12a is refused, Space answers the message, and 9 replaces the restored "1".
TEST_F(Prompts, IntegerQuestionKeepsAskingUntilInRange) {
  struct Case {
    const char *keys;
    int value;
  } cases[] = {
      {"4 2 Enter", 42},
      {"Enter", 1},  // the initial text
      {"- 3 2 7 6 8 Enter", -32768},
      {"3 2 7 6 7 Enter", 32767},
      // Out of range or not a number: the message takes a key, the field is "1" again.
      {"3 2 7 6 8 Enter Space Enter", 1},
      {"1 2 a Enter Space 9 Enter", 9},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    start(c.keys);
    EXPECT_EQ(Mget_an_integer("How many?", "Number:"), c.value);
    EXPECT_EQ(headless_keys_left(), 0);
    TearDown();
  }
}

// Blanks around a number are accepted, but not other text after it. The long row of nines must get
// the range message too, which a conversion that wraps round could miss.
TEST_F(Prompts, ValidateInteger) {
  struct Case {
    const char *text;
    char valid;
    const char *message;
  } cases[] = {
      {"-32768", 1, nullptr},
      {"32767", 1, nullptr},
      {" 12 ", 1, nullptr},
      {"+5", 1, nullptr},
      {"32768", 0, "Integers must be between -32768 and 32767 inc."},
      {"-32769", 0, "Integers must be between -32768 and 32767 inc."},
      {"99999999999999999999999", 0, "Integers must be between -32768 and 32767 inc."},
      {"12a", 0, "Not a valid integer 12a"},
      {"12 b", 0, "Not a valid integer 12 b"},
      {"", 0, "Not a valid integer"},
      {"abc", 0, "Not a valid integer abc"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // A message waits for a key, so Space is scripted only where one is expected; if none
    // appeared, the Space would be left over and fail the key count below.
    start(c.message ? "Space" : "");
    EXPECT_EQ(validate_integer(c.text), c.valid);
    if (c.message) {
      EXPECT_TRUE(waited_screen_shows(c.message));
    }
    EXPECT_EQ(headless_keys_left(), 0);
    TearDown();
  }
}

// The result tells whether the text is an acceptable answer, not which one: "N" and "no" give 1
// just as "Y" does.
TEST_F(Prompts, CheckYesNo) {
  EXPECT_EQ(check_yes_no("Y"), 1);
  EXPECT_EQ(check_yes_no("no"), 1);
  EXPECT_EQ(check_yes_no("y"), 1);
  EXPECT_EQ(check_yes_no("N"), 1);
  EXPECT_EQ(check_yes_no("x"), 0);
  EXPECT_EQ(check_yes_no(""), 0);
  EXPECT_EQ(check_yes_no(" y"), 0);
}

// The result judges the form of a name, not its existence: MISSING.TXT gives 1 although a message
// reports it, so that case needs a Space too.
TEST_F(Prompts, ValidFilename) {
  tree_.write("DATA.TXT", "x");
  tree_.write("DIR/FILE", "x");
  InDirectory here(tree_.root());
  struct Case {
    const char *text;
    char valid;
    const char *message;
  } cases[] = {
      {"DATA.TXT", 1, nullptr},
      {"DIR\\FILE", 1, nullptr},
      {"data.txt", 1, nullptr},  // DOS names are caseless
      {"MISSING.TXT", 1, "File MISSING.TXT cannot be found"},
      {"A.B.C", 0, "Invalid filename A.B.C"},
      {"A.B\\C", 0, "Invalid filename A.B\\C"},
      {"FILE.TEXT", 0, "Invalid filename FILE.TEXT"},
      {"A_B", 0, "Invalid filename A_B"},
      {"C:\\X", 0, "Invalid filename C:\\X"},
      {"", 0, "Invalid filename"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    start(c.message ? "Space" : "");
    EXPECT_EQ(valid_filename(c.text), c.valid);
    if (c.message) {
      EXPECT_TRUE(waited_screen_shows(c.message));
    }
    EXPECT_EQ(headless_keys_left(), 0);
    TearDown();
  }
}

TEST_F(Prompts, GetAnythingCutsALongSecondText) {
  // 60 + 30 + 3 is above 80: the caller's text is cut to 47 characters; the
  // field then lies outside the 60-column form (the message takes the Space).
  start("Space x Enter");
  char first[] = "First";
  std::string second(60, 's');
  char initial[] = "";
  char result[kCustomValueSize];
  EXPECT_EQ(get_anything(first, second.data(), 30, initial, result, sizeof result, nullptr), 0);
  // The cut is made in the caller's own buffer: 80 - 30 - 3 = 47. The string object still has size
  // 60, so the length is measured to the zero byte.
  EXPECT_EQ(std::strlen(second.c_str()), 47u);
  EXPECT_STREQ(result, "x");
  EXPECT_EQ(headless_keys_left(), 0);
}

TEST_F(Prompts, GetAnythingCutsTheResultToItsBuffer) {
  start("Enter");
  char first[] = "First";
  char second[] = "Text:";
  char initial[] = "abcdefghij";
  // Room for four characters and the closing zero; the 12-wide field holds all ten letters, so it
  // is the buffer that shortens the text.
  char result[5];
  get_anything(first, second, 12, initial, result, sizeof result, nullptr);
  EXPECT_STREQ(result, "abcd");
}

}  // namespace
