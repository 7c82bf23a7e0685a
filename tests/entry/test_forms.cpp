// Data-entry forms on the headless screen: drawing, field editing, moving
// between fields, validation, pick lists, item help, F1 help, the mouse and
// what a form gives back when it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "entry/forms.h"
#include "entry/prompts.h"
#include "hypertext/keys.h"
#include "machine/keyboard_buffer.h"
#include "support/files.h"
#include "support/memory.h"
#include "support/state.h"
#include "support/strings.h"
#include "tests/entry/headless_screen.h"
#include "window/keyboard.h"
#include "window/pc_keys.h"

namespace {

class Forms : public HeadlessScreen {
 protected:
  // A one-field form of the given width at screen row 5, column 10, run
  // with the keys; returns the field's value.
  std::string run_one_field(const std::string &keys, const char *initial, int width,
                            CustomValidation validate = nullptr,
                            CustomPickList pick_list = nullptr, const char *help = nullptr) {
    start(keys);
    CustomScreen *form = Mcreate_custom_screen(5, 10, 4, 40);
    char initial_text[kCustomValueSize];
    snprintf(initial_text, sizeof initial_text, "%s", initial);
    CustomEntry *field =
        add_custom_entry(form, initial_text, 2, 3, width, validate, pick_list, help);
    EXPECT_EQ(custom_data_entry(form), 0);
    std::string value = field->value;
    free_custom_screen(form);
    return value;
  }
};

// Accepts texts that begin with a digit, silently.
char digit_first(const char *text) { return text[0] >= '0' && text[0] <= '9'; }

char *pick_long_choice() { return Mcopyof("PICKED-LONG"); }
char *pick_nothing() { return nullptr; }

// Whether the form still offered Ctrl-P to the mouse while its pick list ran.
bool offered_during_pick = true;
char *pick_and_look() {
  offered_during_pick = the_support.custom_pick_list != nullptr;
  return nullptr;
}

TEST_F(Forms, DrawsFrameTextsFieldsAndLabels) {
  start("Esc");
  CustomScreen *form = Mcreate_custom_screen(5, 10, 4, 30);
  char title[] = "Name:";
  char other[] = "Second";
  char initial[] = "abc";
  char second_initial[] = "xy";
  add_custom_text(form, title, 1, 2);
  add_custom_text(form, other, 3, 2);
  add_custom_entry(form, initial, 1, 9, 5, nullptr, nullptr, nullptr);
  add_custom_entry(form, second_initial, 3, 9, 4, nullptr, nullptr, nullptr);
  ASSERT_EQ(custom_data_entry(form), 0);
  free_custom_screen(form);

  // The screen that waited for the Esc: a double frame of 30 x 6 at (10, 5).
  auto rows = waited_screen();
  EXPECT_EQ(rows[5].substr(0, 10), std::string(10, ' '));
  EXPECT_NE(rows[5].find("╔══"), std::string::npos);
  EXPECT_NE(rows[10].find("╚══"), std::string::npos);
  EXPECT_NE(rows[6].find("║ Name:  abc   "), std::string::npos);
  EXPECT_NE(rows[8].find("║ Second xy  "), std::string::npos);
  // Each label's key name at its column, its word right after it.
  EXPECT_EQ(rows[24].substr(0, 15), "EscExec  F1Help");
  EXPECT_EQ(rows[24].find("CtrlH"), std::string::npos);

  // The current field in the Fiel colours, the other in the Data colours,
  // texts in the Text colours.
  auto attributes = waited_attributes();
  EXPECT_EQ(cell_attribute(attributes, 19, 6), slot_attribute(kSlotField));
  EXPECT_EQ(cell_attribute(attributes, 23, 6), slot_attribute(kSlotField));
  EXPECT_EQ(cell_attribute(attributes, 19, 8), slot_attribute(kSlotData));
  EXPECT_EQ(cell_attribute(attributes, 12, 6), slot_attribute(kSlotText));
}

TEST_F(Forms, FieldEditingKeys) {
  struct Case {
    const char *keys;
    const char *initial;
    int width;
    const char *value;
  } cases[] = {
      {"Enter", "hello", 8, "hello"},
      {"x Enter", "hello", 8, "x"},                 // typing at the start clears the field
      {"Right Right x Enter", "hello", 8, "hexlo"},  // later characters overwrite
      {"Right Right Del Enter", "hello", 8, "helo"},
      {"Right Right Bksp Enter", "hello", 8, "hllo"},
      {"Bksp Left x Enter", "hello", 8, "x"},       // nothing before the start
      {"a b c d e f Enter", "", 4, "abcf"},          // the last cell keeps being overwritten
      {"Right Right Right Right Right x Enter", "hell", 4, "helx"},
      {"Space a Enter", "hello", 8, "a"},            // a blank at the start does not advance
      {"Right Right x y Right Enter", "", 8, "xy"},  // blanks around come back trimmed
      {"x Esc", "hello", 8, "x"},
      {"C-H C-P x Enter", "hello", 8, "x"},          // no help, no pick list: ignored
      {"Tab F5 x Enter", "hello", 8, "x"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(run_one_field(c.keys, c.initial, c.width), c.value);
    EXPECT_EQ(headless_keys_left(), 0);
    TearDown();
  }
}

// Keys that two rows of the field's keys could take go to the first: what
// a key pad digit or point types with Num Lock on is typed, not an arrow or
// Del; Ctrl-H is not Backspace; Enter is any key that gives its character.
// The keypad's keys come before the script, as typed on the keyboard.
TEST_F(Forms, AKeyTwoRowsCouldTakeGoesToTheFirst) {
  struct Typed {
    uint8_t character, scan, flags;
  };
  struct Case {
    const char *what;
    Typed typed;
    const char *keys;
    const char *value;
  } cases[] = {
      {"the keypad's 8 with Num Lock on is typed", {'8', 0x48, kNumLock}, "Enter", "8"},
      {"the keypad's point with Num Lock on is typed", {'.', 0x53, kNumLock}, "Enter", "."},
      {"Del with Num Lock on is still Del", {0x00, 0x53, kNumLock}, "Enter", "ello"},
      {"the keypad's 8 with Num Lock off is Up, which leaves", {'8', 0x48, 0}, "Enter", "hello"},
      {"Ctrl-H without item help is no Backspace", {0x00, 0x4D, 0}, "C-H Enter", "hello"},
      {"Backspace takes the character before", {0x00, 0x4D, 0}, "Bksp Enter", "ello"},
      {"Ctrl-M leaves as Enter does", {'x', 0x2D, 0}, "C-M", "x"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    start(c.keys);
    ASSERT_TRUE(keyboard_type(c.typed.character, c.typed.scan, c.typed.flags));
    CustomScreen *form = Mcreate_custom_screen(5, 10, 4, 40);
    char initial[] = "hello";
    CustomEntry *field = add_custom_entry(form, initial, 2, 3, 8, nullptr, nullptr, nullptr);
    EXPECT_EQ(custom_data_entry(form), 0);
    EXPECT_EQ(std::string(field->value), c.value);
    EXPECT_EQ(headless_keys_left(), 0);
    free_custom_screen(form);
    TearDown();
  }
}

TEST_F(Forms, UpDownEnterMoveBetweenFieldsAndEscEnds) {
  struct Case {
    const char *keys;
    const char *values[3];
  } cases[] = {
      // Up on the first field stays there; Down after the last wraps round.
      {"Up 1 Down 2 Down 3 Down 4 Esc", {"4", "2", "3"}},
      // Enter leaves a field of a form with several fields.
      {"1 Enter 2 Enter 3 Enter Esc", {"1", "2", "3"}},
      {"Down Down Up 7 Esc", {"a", "7", "c"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    start(c.keys);
    CustomScreen *form = Mcreate_custom_screen(2, 2, 6, 30);
    char a[] = "a", b[] = "b", cc[] = "c";
    CustomEntry *first = add_custom_entry(form, a, 1, 2, 3, nullptr, nullptr, nullptr);
    CustomEntry *second = add_custom_entry(form, b, 2, 2, 3, nullptr, nullptr, nullptr);
    CustomEntry *third = add_custom_entry(form, cc, 3, 2, 3, nullptr, nullptr, nullptr);
    ASSERT_EQ(custom_data_entry(form), 0);
    EXPECT_STREQ(first->value, c.values[0]);
    EXPECT_STREQ(second->value, c.values[1]);
    EXPECT_STREQ(third->value, c.values[2]);
    EXPECT_EQ(headless_keys_left(), 0);
    free_custom_screen(form);
    TearDown();
  }
}

TEST_F(Forms, ValidationRefusesAndAccepts) {
  struct Case {
    const char *keys;
    const char *value;
  } cases[] = {
      {"5 Enter", "5"},
      // A refused Esc does not end the form; the field is back to its initial text.
      {"x Esc 6 Esc", "6"},
      {"x Enter Enter", "7"},
      {"Right Right x Enter", "7 x"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(run_one_field(c.keys, "7", 5, digit_first), c.value);
    EXPECT_EQ(headless_keys_left(), 0);
    TearDown();
  }
}

TEST_F(Forms, OneFieldOfWidthOneEndsWithOneKeystroke) {
  EXPECT_EQ(run_one_field("q", "", 1), "q");
  EXPECT_EQ(headless_keys_left(), 0);
}

TEST_F(Forms, PickListFillsTheFieldAndKeepsTheCursorInside) {
  // The choice is cut to the field; the next character overwrites its last cell.
  EXPECT_EQ(run_one_field("C-P Z Enter", "", 6, nullptr, pick_long_choice), "PICKEZ");
  TearDown();
  EXPECT_EQ(run_one_field("C-P Enter", "init", 6, nullptr, pick_nothing), "init");
  TearDown();
  // While the pick list has the screen, a click on the status line is its own.
  EXPECT_EQ(run_one_field("C-P Enter", "init", 6, nullptr, pick_and_look), "init");
  EXPECT_FALSE(offered_during_pick);
}

TEST_F(Forms, LabelsFollowTheCurrentField) {
  start("Down Esc");
  CustomScreen *form = Mcreate_custom_screen(2, 2, 6, 30);
  char a[] = "a", b[] = "b";
  add_custom_entry(form, a, 1, 2, 3, nullptr, nullptr, nullptr);
  add_custom_entry(form, b, 2, 2, 3, nullptr, pick_nothing, "Help for b");
  ASSERT_EQ(custom_data_entry(form), 0);
  free_custom_screen(form);
  // The Esc waited on the second field, which has help and a pick list.
  auto rows = waited_screen();
  EXPECT_EQ(rows[24].substr(45, 29), "CtrlHITEM HELP CtrlPPICK LIST");
}

TEST_F(Forms, ItemHelpWaitsForAKey) {
  // The q answers the help message instead of reaching the field; the help
  // text is shown as written, never used as a format.
  EXPECT_EQ(run_one_field("C-H q Enter", "init", 6, nullptr, nullptr, "Type %s%n%s a name"),
            "init");
  EXPECT_EQ(headless_keys_left(), 0);
}

TEST_F(Forms, F1ShowsTheHelpCardOrSaysTheFileIsMissing) {
  // Without the help file the message takes the q.
  TempTree empty;
  InDirectory here(empty.root());
  setenv("QXKIT", "C:\\nonexistent\\", 1);
  char *saved = the_support.ORVprogram_directory;
  the_support.ORVprogram_directory = nullptr;
  EXPECT_EQ(run_one_field("F1 q Enter", "init", 6), "init");
  EXPECT_EQ(headless_keys_left(), 0);
  TearDown();

  // With it, the help card takes the Esc and the form goes on.
  std::string kit = std::string("C:") + QX_BIN_DIR + "/";
  for (char &c : kit)
    if (c == '/') c = '\\';
  setenv("QXKIT", kit.c_str(), 1);
  EXPECT_EQ(run_one_field("F1 Esc x Enter", "init", 6), "x");
  EXPECT_EQ(headless_keys_left(), 0);
  unsetenv("QXKIT");
  the_support.ORVprogram_directory = saved;
}

TEST_F(Forms, MouseClicksGiveLabelKeysOrEnter) {
  // A click on the Esc label ends the form; a click elsewhere is Enter.
  EXPECT_EQ(run_one_field("x Click:1,24", "init", 6), "x");
  EXPECT_EQ(headless_keys_left(), 0);
  TearDown();
  EXPECT_EQ(run_one_field("y Click:30,3", "init", 6), "y");
  EXPECT_EQ(headless_keys_left(), 0);
  TearDown();
  // The PICK LIST label stands for Ctrl-P while the field has a pick list.
  EXPECT_EQ(run_one_field("Click:66,24 Enter", "init", 6, nullptr, pick_long_choice), "PICKED");
  EXPECT_EQ(headless_keys_left(), 0);
}

TEST_F(Forms, ClicksMeanWhatTheStatusLineShowsAgainAfterAForm) {
  // A card's labels with both marks, then a question answered: the marks
  // are back on the status line, and so are the clicks on them.
  start("n");
  KeyLabel *labels = new_key_label("Esc", "GoBack", 0);
  draw_key_labels(the_support.Mstatus_window, labels, true, true);
  EXPECT_EQ(Mget_yes_or_no("Is the printer on?"), 0);
  std::string status = headless_text_rows()[24];
  EXPECT_EQ(status.substr(kPgUColumn, 3), "PgU");
  EXPECT_EQ(status.substr(kPgDColumn, 3), "PgD");
  struct Click {
    int column;
    PcKey key;
  } clicks[] = {{kPgUColumn + 1, kPgUp}, {kPgDColumn + 2, kPgDn}, {2, kEsc}, {40, kCtrlZ}};
  for (const Click &click : clicks) {
    SCOPED_TRACE(click.column);
    the_support.mouse_click_row = kStatusRow;
    the_support.mouse_click_column = static_cast<int16_t>(click.column);
    ORVstuff_buffer_for_mouse();
    uint16_t scan = 0;
    EXPECT_EQ(read_key(&scan), click.key.character);
    EXPECT_EQ(scan, click.key.scan);
  }
  free_key_labels(labels);
}

TEST_F(Forms, StatusLineAndMemoryComeBack) {
  start("C-P Esc");
  int32_t used = the_support.Mbytes_used;
  CustomScreen *form = Mcreate_custom_screen(5, 10, 4, 40);
  char initial[] = "abc";
  add_custom_entry(form, initial, 2, 3, 6, nullptr, pick_nothing, "help");
  auto before = headless_text_rows();
  ASSERT_EQ(custom_data_entry(form), 0);
  EXPECT_EQ(the_support.custom_item_help, nullptr);
  EXPECT_EQ(the_support.custom_pick_list, nullptr);
  EXPECT_EQ(headless_text_rows(), before);
  free_custom_screen(form);
  EXPECT_EQ(the_support.Mbytes_used, used);
}

TEST_F(Forms, FormsThatCannotRun) {
  // A form without fields: the message takes the Space, the status line is untouched.
  start("Space");
  CustomScreen *form = Mcreate_custom_screen(5, 10, 4, 40);
  char text[] = "only text";
  add_custom_text(form, text, 1, 1);
  EXPECT_EQ(custom_data_entry(form), -1);
  EXPECT_EQ(headless_keys_left(), 0);
  EXPECT_TRUE(waited_screen_shows("Custom screen has no entries"));
  free_custom_screen(form);
  TearDown();

  // A text outside the form is told about and written anyway (cut by the window).
  start("Space Esc");
  form = Mcreate_custom_screen(5, 10, 4, 20);
  char far_text[] = "far below";
  add_custom_text(form, far_text, 9, 2);
  char some[] = "x";
  add_custom_entry(form, some, 1, 2, 3, nullptr, nullptr, nullptr);
  ASSERT_EQ(custom_data_entry(form), 0);
  EXPECT_EQ(headless_keys_left(), 0);
  free_custom_screen(form);
  TearDown();

  // A field whose column plus width reaches the form's width is invisible;
  // it keeps "ZZZ" when the user does not reach it.
  start("Space Esc");
  form = Mcreate_custom_screen(5, 10, 4, 20);
  char visible[] = "ok", hidden[] = "gone";
  CustomEntry *shown = add_custom_entry(form, visible, 1, 2, 3, nullptr, nullptr, nullptr);
  CustomEntry *off = add_custom_entry(form, hidden, 2, 15, 5, nullptr, nullptr, nullptr);
  ASSERT_EQ(custom_data_entry(form), 0);
  EXPECT_STREQ(shown->value, "ok");
  EXPECT_EQ(headless_keys_left(), 0);
  EXPECT_STREQ(off->value, "ZZZ");
  free_custom_screen(form);
}

TEST_F(Forms, LongTextsAndWidthsAreCutWhenAdded) {
  start("");
  CustomScreen *form = Mcreate_custom_screen(5, 10, 4, 40);
  std::string long_initial(60, 'i');
  std::string long_text(120, 't');
  add_custom_text(form, long_text.data(), 1, 1);
  EXPECT_EQ(std::strlen(long_text.c_str()), 99u);
  EXPECT_EQ(std::strlen(form->texts->text), 99u);
  CustomEntry *wide = add_custom_entry(form, long_initial.data(), 1, 1, 70, nullptr, nullptr,
                                       nullptr);
  EXPECT_EQ(std::strlen(long_initial.c_str()), 50u);
  EXPECT_EQ(std::strlen(wide->initial), 50u);
  EXPECT_EQ(wide->width, 50);
  EXPECT_STREQ(wide->value, "ZZZ");
  char empty[] = "";
  EXPECT_EQ(add_custom_entry(form, empty, 2, 1, 0, nullptr, nullptr, nullptr)->width, 1);
  free_custom_screen(form);
}

}  // namespace
