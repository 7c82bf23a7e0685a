// Card keys: key block lines, scan codes, the status line's labels and their
// columns, the mouse translation rules in their order, stuffing the keyboard
// buffer and running a card's keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "entry/forms.h"
#include "hypertext/keys.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/state.h"
#include "support/strings.h"
#include "tests/hypertext/test_keys_fixture.h"

namespace {

using KeyPair = std::pair<int, int>;
// Each pair is (character, scan code), the order in which waiting_keys() reports a key. Keys
// without a character, such as PgUp and the function keys, have 0 in the first place.
constexpr KeyPair kEsc{27, 1}, kEnter{13, 28}, kCtrlZ{26, 44}, kCtrlP{16, 25}, kCtrlH{8, 35};
constexpr KeyPair kPgUp{0, 73}, kPgDn{0, 81};
// F1 to F10 have consecutive scan codes from 59, so F7 is 58 + 7 = 65. The sum holds for n from 1
// to 10 only.
constexpr KeyPair function_key(int n) { return {0, 58 + n}; }

// A card record as new_card leaves it, without the engine.
CardRecord bare_card(const char *name) {
  // The braces zero the whole record, so its definition and label lists start empty. The two names
  // point at string literals and must never be freed; release() frees the lists and leaves the
  // names alone.
  CardRecord card{};
  card.file = const_cast<char *>("cards.ht");
  card.card_name = const_cast<char *>(name);
  card.start_row = 1;
  card.end_row = 32000;
  return card;
}

// The definitions of the lines, in order.
KeyDefinition *definitions(std::initializer_list<const char *> lines) {
  // The list grows at its tail, so the definitions keep the order of the lines, which the label
  // columns and the first-match rule depend on. No lines give a null list. The caller owns the
  // result and hands it back through release().
  KeyDefinition *list = nullptr;
  for (const char *line : lines) list = Mappend(Prepare_a_key(line), list);
  return list;
}

// The heads are stored back into the card because a card is released more than once:
// BadActionsAreSeriousMessagesAndCostOnlyTheKey releases it before it has any lists, and TearDown
// releases it again after a test has done so.
void release(CardRecord &card) {
  card.key_definitions = free_key_definitions(card.key_definitions);
  card.key_labels = free_key_labels(card.key_labels);
}

// Rows count from 0, so the status line is row 24. at() throws for a row that the screen does not
// have, instead of reading past the rows.
std::string row_text(int row) { return headless_text_rows().at(row); }

}  // namespace

// After a capital F the number is read leniently: a leading zero, blank or plus sign and trailing
// letters are accepted, so "F 7" gives 58 + 7 = 65. Numbers outside 1 to 10, an overflowing one
// included, and names without a number give -1.
TEST(KeyScanCode, OnlyF1ToF10ReadAsADecimalNumber) {
  struct Case {
    const char *key;
    int scan;
  } cases[] = {
      {"F1", 59},   {"F10", 68},  {"F5", 63},  {"F01", 59}, {"F 7", 65},  {"F+3", 61},
      {"F5x", 63},  {"F0", -1},   {"F11", -1}, {"F-1", -1}, {"f5", -1},   {"F", -1},
      {"Fx", -1},   {"Esc", -1},  {"", -1},    {"F99999999999999999999", -1},
  };
  for (const Case &c : cases) EXPECT_EQ(key_scan_code(c.key), c.scan) << c.key;
}

// The label is the second word of the line, while the action is found by a search of its own,
// which is why the two can overlap as in the FIGHT row. A tab separates words as a blank does, and
// blanks and tabs at the end of the action are dropped.
TEST(KeyDefinitions, LineGivesScanCodeKeyLabelAndAction) {
  struct Case {
    const char *line;
    int scan;
    const char *key, *label, *action;
  } cases[] = {
      {"F5 Index HT help.ht Contents", 63, "F5", "Index", "HT help.ht Contents"},
      {"F6 Run C myfunction  \t", 64, "F6", "Run", "C myfunction"},
      {"F10 More HT more.ht Start", 68, "F10", "More", "HT more.ht Start"},
      // The first "HT" followed by a blank starts the action, even in the label.
      {"F7 FIGHT HT x.ht y", 65, "F7", "FIGHT", "HT HT x.ht y"},
      // An "HT" not followed by a blank does not count; " C " is looked for.
      {"F2 HTML C go", 60, "F2", "HTML", "C go"},
      {"F8 Two C my func", 66, "F8", "Two", "C my func"},
      {"F3\tTab C x", 61, "F3", "Tab", "C x"},
  };
  for (const Case &c : cases) {
    KeyDefinition *d = Prepare_a_key(c.line);
    EXPECT_EQ(d->scan_code, c.scan) << c.line;
    EXPECT_STREQ(d->key_name, c.key) << c.line;
    EXPECT_STREQ(d->label, c.label) << c.line;
    EXPECT_STREQ(d->action, c.action) << c.line;
    // A single line makes a list of one element, so Mappend can take it as it is.
    EXPECT_EQ(d->next, nullptr);
    free_key_definitions(d);
  }
}

// Three different checks fail here. "F3 Go" has a key and a label but no HT or C action; F11 and
// Esc come with all three parts but have no scan code from key_scan_code; a lone "F3" has no
// second word to read.
TEST(KeyDefinitions, MalformedLinesEndTheProgramWithTheirMessage) {
  EXPECT_TERMINATES_WITH(Prepare_a_key("F3 Go"), "Termination:Invalid key definition F3 Go");
  EXPECT_TERMINATES_WITH(Prepare_a_key("F11 X HT a b"),
                         "Termination:Invalid key F11, display X, what HT a b");
  EXPECT_TERMINATES_WITH(Prepare_a_key("Esc Back HT a b"),
                         "Termination:Invalid key Esc, display Back, what HT a b");
  EXPECT_TERMINATES_WITH(Prepare_a_key("F3"), "Termination:Cannot scan key definition F3");
}

namespace {

// Runs the block reader on a real file, because it goes on reading lines from the file after the
// BEGIN line it is given.
class KeyBlock : public KeysScreen {
 protected:
  // Reads the file's first line as the BEGIN line and hands the file to
  // cope_with_begin, as the card reader does.
  void read_block(CardRecord &card) {
    DosFile *file = open_read_file("keys.ht");
    char line[150];
    // The BEGIN line must already have been read when cope_with_begin is called: it gets the text
    // of that line and continues with the line after it.
    ASSERT_EQ(Mgets(line, 149, file, nullptr, nullptr), 1);
    cope_with_begin(file, &card, line);
    Mgets(nullptr, 0, file, nullptr, nullptr);
    finish_input_file(file);
  }
};

}  // namespace

// BEGIN KEYS and BEGIN KEY both open a block, and a second one inside the block simply continues
// the list. Blank lines and leading blanks are skipped, and the second F5 is kept. Reading has to
// stop at #Next#, as the F11 line after it would end the program if it were parsed.
TEST_F(KeyBlock, ReadsDefinitionsInOrderUpToTheNextHeader) {
  tree.write("keys.ht",
             "BEGIN KEYS\r\n"
             "F5 Index HT help.ht Contents\r\n"
             "\r\n"
             "   \t\r\n"
             "   F6 Run C myfunction\r\n"
             "BEGIN KEY more\r\n"
             "F5 Again HT a.ht b\r\n"
             "#Next# HT 1 1 10 40 1 7\r\n"
             "F11 Never HT x y\r\n");
  CardRecord card = bare_card("Start");
  read_block(card);
  std::vector<std::string> got;
  for (KeyDefinition *d = card.key_definitions; d; d = d->next)
    got.push_back(std::string(d->key_name) + "|" + d->label + "|" + d->action);
  EXPECT_EQ(got, (std::vector<std::string>{"F5|Index|HT help.ht Contents", "F6|Run|C myfunction",
                                           "F5|Again|HT a.ht b"}));
  release(card);
}

TEST_F(KeyBlock, BadBeginLinesEndTheProgram) {
  // The key answers the warning about the card file left open.
  start("Enter");
  CardRecord card = bare_card("Start");
  tree.write("keys.ht", "BEGIN\n");
  EXPECT_TERMINATES_WITH(read_block(card), "Termination:Incomplete BEGIN line BEGIN");
  tree.write("keys.ht", "BEGIN LABELS\n");
  EXPECT_TERMINATES_WITH(read_block(card), "Termination:unknown BEGIN thing in BEGIN LABELS");
  // A BEGIN line inside a running block goes through the same check as the one that opened it,
  // even after a good definition has been read.
  tree.write("keys.ht", "BEGIN KEY\nF1 Ok HT a b\nBEGIN\n");
  EXPECT_TERMINATES_WITH(read_block(card), "Termination:Incomplete BEGIN line BEGIN");
}

// A label's range covers key name, word and two blanks, both ends included: Esc and GoBack take 9
// columns, so the range is 0 to 10 and F1 starts at 11. F1Help then runs from 11 to 18. A key
// defined twice gets two labels.
TEST(KeyLabels, StandardLabelsThenTheCardsOwnAtTheirColumns) {
  // Holds copies of the strings, since labels_of releases the card's label list before it returns.
  struct Label {
    std::string key, word;
    int start, end;
  };
  auto labels_of = [](const char *name, std::initializer_list<const char *> lines) {
    CardRecord card = bare_card(name);
    card.key_definitions = definitions(lines);
    prepare_key_labels(&card);
    std::vector<Label> got;
    for (KeyLabel *l = card.key_labels; l; l = l->next) {
      got.push_back({l->key_name, l->label, l->start_column, l->end_column});
      EXPECT_EQ(l->row, 24);
    }
    release(card);
    return got;
  };
  // Returns nothing because ASSERT_EQ needs a void function. A wrong count stops the comparison
  // before got is indexed past its end.
  auto same = [](const std::vector<Label> &got, const std::vector<Label> &want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].key, want[i].key) << i;
      EXPECT_EQ(got[i].word, want[i].word) << i;
      EXPECT_EQ(got[i].start, want[i].start) << want[i].key;
      EXPECT_EQ(got[i].end, want[i].end) << want[i].key;
    }
  };
  same(labels_of("Start", {"F5 Index HT a b", "F10 More HT more.ht Start", "F5 Twice C x"}),
       {{"Esc", "GoBack", 0, 10},
        {"F1", "Help", 11, 18},
        {"F2", "Print", 19, 27},
        {"F5", "Index", 28, 36},
        {"F10", "More", 37, 45},
        {"F5", "Twice", 46, 54}});
  // A help card has no standard F1 label.
  same(labels_of("HT Help", {}), {{"Esc", "GoBack", 0, 10}, {"F2", "Print", 11, 19}});
}

namespace {

// Adds a card and, on request, a scrollable window to the headless screen, so that the status line
// can be drawn for a view with more rows above it, below it or both.
class KeyStatusLine : public KeysScreen {
 protected:
  void TearDown() override {
    // The card's own window, area and lists go before the base class resets the viewer and stops
    // the screen. Tests that never called view_from have neither window nor area to destroy.
    if (card.area) destroy_virtual(&card.area);
    if (card.window) destroy_window(&card.window);
    release(card);
    KeysScreen::TearDown();
  }

  // Gives the card a 10-row window on an area of a title row and 20 card
  // rows, its view starting at the area row.
  void view_from(int area_row) {
    // Window and area are made on the first call only; later calls move the view. With 21 area
    // rows and 10 window rows the last possible top row is 11, where 11 + 10 = 21 and nothing is
    // left below.
    if (!card.window) {
      ASSERT_GT(create_window(&card.window, 40, 10), 0);
      ASSERT_GT(create_virtual(&card.area, 40, 21), 0);
    }
    attach_virtual(card.window, card.area, 0, area_row);
  }

  CardRecord card = bare_card("Start");
};

}  // namespace

TEST_F(KeyStatusLine, CardLabelsInTheirColoursWithPgUAndPgDAsTheViewRequires) {
  start("");
  card.key_definitions = definitions({"F5 Index HT a b"});
  prepare_key_labels(&card);
  auto attribute = [](const ColourPair &c) {
    char hex[3];
    // The background is the high hex digit and the foreground the low one: foreground 15 on
    // background 1 is 15 + 16 = 31, written "1F".
    snprintf(hex, sizeof hex, "%02X", c.foreground + 16 * c.background);
    return std::string(hex);
  };
  const std::string func = attribute(the_support.colour_table[kSlotFunction]);
  const std::string bott = attribute(the_support.colour_table[kSlotBottom]);
  struct Case {
    int area_row;  // -1: no window at all
    bool pgu, pgd;
  } cases[] = {{-1, false, false}, {0, false, true}, {5, true, true}, {11, true, false}};
  // The case without a window has to come first, because the window made by view_from stays for
  // the rest of the test.
  for (const Case &c : cases) {
    if (c.area_row >= 0) view_from(c.area_row);
    show_card_key_labels(&card, the_support.Mstatus_window, card.key_labels);
    // Each label word follows its key name directly, in its own colours.
    std::string want = "EscGoBack  F1Help  F2Print  F5Index";
    // The line is padded to the full 80 columns first, so that the marks can be put in at fixed
    // places: PgU at columns 66 to 68 and PgD at 70 to 72.
    want.resize(80, ' ');
    if (c.pgu) want.replace(66, 3, "PgU");
    if (c.pgd) want.replace(70, 3, "PgD");
    // Columns 75 on belong to the activity tick and the free-memory indicator.
    EXPECT_EQ(row_text(24).substr(0, 75), want.substr(0, 75)) << c.area_row;
    // A mark that is not drawn has row -1, which no click can match.
    EXPECT_EQ(the_support.pgu_row, c.pgu ? 24 : -1) << c.area_row;
    EXPECT_EQ(the_support.pgd_row, c.pgd ? 24 : -1) << c.area_row;
    EXPECT_EQ(the_support.entry_labels_shown, 0);
    EXPECT_EQ(the_support.current_key_labels, card.key_labels);
    // An attribute row has two hex digits for each column, so column 28 begins at character 56.
    // The first six characters are the three columns of "Esc", and GoBack starts at column 3.
    std::string attrs = headless_attribute_rows().at(24);
    EXPECT_EQ(attrs.substr(0, 6), func + func + func) << "Esc";
    EXPECT_EQ(attrs.substr(6, 2), bott) << "GoBack";
    EXPECT_EQ(attrs.substr(2 * 28, 4), func + func) << "F5";
    EXPECT_EQ(attrs.substr(2 * 30, 2), bott) << "Index";
    if (c.pgu) {
      EXPECT_EQ(attrs.substr(2 * 66, 6), func + func + func);
    }
  }
}

// The card's labels are drawn first with the view at row 5, where both page marks show, so the
// test sees that switching to entry labels takes the marks away again.
TEST_F(KeyStatusLine, EntryLabelsHaveNoPageMarksAndSwitchToDataEntry) {
  start("");
  view_from(5);
  card.key_definitions = definitions({"F5 Index HT a b"});
  prepare_key_labels(&card);
  show_card_key_labels(&card, the_support.Mstatus_window, card.key_labels);
  // The list is passed from its second label, without Esc. F1 therefore still stands at column 11
  // with blanks before it, and current_key_labels must be the pointer passed here, not the head of
  // the card's list.
  show_entry_key_labels(the_support.Mstatus_window, card.key_labels->next);
  // The labels keep their columns; the status line is cleared first.
  std::string want = std::string(11, ' ') + "F1Help  F2Print  F5Index";
  want.resize(80, ' ');
  EXPECT_EQ(row_text(24).substr(0, 75), want.substr(0, 75));
  EXPECT_EQ(the_support.pgu_row, -1);
  EXPECT_EQ(the_support.pgd_row, -1);
  EXPECT_EQ(the_support.entry_labels_shown, 1);
  EXPECT_EQ(the_support.current_key_labels, card.key_labels->next);
}

namespace {

class KeyMouseClicks : public KeyStatusLine {
 protected:
  void TearDown() override {
    // The help text and the pick function change what a click means, so they are cleared before
    // the next test can click.
    the_support.custom_item_help = nullptr;
    the_support.custom_pick_list = nullptr;
    KeyStatusLine::TearDown();
  }

  // The keys waiting after a click at (column, row) with two keys typed ahead.
  std::vector<KeyPair> click(int column, int row) {
    // The keys typed ahead must be gone after the click: the expected result is the click's one
    // key alone. Reading the waiting keys also empties the buffer, so every click starts from the
    // same state.
    stuff_key(1, 'a', 30);
    stuff_key(1, 'b', 48);
    the_support.mouse_click_column = static_cast<int16_t>(column);
    the_support.mouse_click_row = static_cast<int16_t>(row);
    ORVstuff_buffer_for_mouse();
    return waiting_keys();
  }

  struct Click {
    int column, row;
    KeyPair key;
  };
  void expect_clicks(std::initializer_list<Click> clicks) {
    for (const Click &c : clicks)
      EXPECT_EQ(click(c.column, c.row), std::vector<KeyPair>{c.key})
          << "column " << c.column << " row " << c.row;
  }
};

// The mouse rules need only a pick list that is not null; a click stuffs CtrlP and leaves the
// picking to whoever reads that key.
char *no_pick() { return nullptr; }

}  // namespace

// The F5 label ends at column 36, so 37 already counts as elsewhere, as do 69 and 73 beside the
// page marks. Elsewhere gives CtrlZ, and so does any row but 24, even in a label's columns.
TEST_F(KeyMouseClicks, CardLabelsPageMarksAndElsewhere) {
  start("");
  view_from(5);
  card.key_definitions = definitions({"F5 Index HT a b"});
  prepare_key_labels(&card);
  show_card_key_labels(&card, the_support.Mstatus_window, card.key_labels);
  expect_clicks({
      {0, 24, kEsc},            {9, 24, kEsc},  // the blanks after the word count
      {10, 24, kEsc},           {11, 24, function_key(1)},
      {19, 24, function_key(2)}, {27, 24, function_key(2)},
      {28, 24, function_key(5)}, {36, 24, function_key(5)},
      {37, 24, kCtrlZ},         {66, 24, kPgUp},  {68, 24, kPgUp},
      {69, 24, kCtrlZ},         {70, 24, kPgDn},  {72, 24, kPgDn},
      {73, 24, kCtrlZ},         {0, 5, kCtrlZ},   {67, 5, kCtrlZ},
  });
  // Without the marks drawn their columns are elsewhere too.
  view_from(0);
  // The labels have to be drawn again after the view moves, because the mark positions that clicks
  // are compared with are set by the drawing. At the top of the area only PgD is left.
  show_card_key_labels(&card, the_support.Mstatus_window, card.key_labels);
  expect_clicks({{67, 24, kCtrlZ}, {71, 24, kPgDn}});
}

// In data entry a click off the status line is Enter, even in the item help and pick list columns.
// Next come item help at 45 to 59 and the pick list from 60, ahead of the label search, which
// could not stuff CtrlH from a label. Column 60 lies in both labels' ranges and gives CtrlP.
TEST_F(KeyMouseClicks, DataEntryRulesComeFirstInTheirOrder) {
  start("");
  KeyLabel help = {nullptr, const_cast<char *>("CtrlH"), const_cast<char *>("ITEM HELP"), 45,
                   60, 24};
  KeyLabel pick = {nullptr, const_cast<char *>("CtrlP"), const_cast<char *>("PICK LIST"), 60,
                   75, 24};
  KeyLabel f1 = {nullptr, const_cast<char *>("F1"), const_cast<char *>("Help"), 9, 16, 24};
  // The labels are linked by hand as Esc, F1, CtrlH, CtrlP. The status line keeps the pointer to
  // the first one, so these locals have to live until the last click.
  KeyLabel esc = {&f1, const_cast<char *>("Esc"), const_cast<char *>("Exec"), 0, 8, 24};
  f1.next = &help;
  help.next = &pick;
  show_entry_key_labels(the_support.Mstatus_window, &esc);
  the_support.custom_item_help = "what to type";
  the_support.custom_pick_list = no_pick;
  expect_clicks({
      {3, 5, kEnter},   {50, 5, kEnter},  {65, 0, kEnter},  // off the status line
      {0, 24, kEsc},    {16, 24, function_key(1)},
      {45, 24, kCtrlH}, {59, 24, kCtrlH}, {60, 24, kCtrlP}, {74, 24, kCtrlP},
      {76, 24, kCtrlZ}, {30, 24, kCtrlZ},
  });
}

// With card labels shown, the columns of item help and pick list count on every row, so (50, 3) is
// CtrlH where data entry would give Enter. Column 40 belongs to neither and gives CtrlZ.
TEST_F(KeyMouseClicks, ItemHelpAndPickListIgnoreTheRow) {
  start("");
  prepare_key_labels(&card);
  show_card_key_labels(&card, the_support.Mstatus_window, card.key_labels);
  the_support.custom_item_help = "what to type";
  the_support.custom_pick_list = no_pick;
  expect_clicks({{50, 3, kCtrlH}, {62, 12, kCtrlP}, {0, 24, kEsc}, {40, 3, kCtrlZ}});
}

// No item help is set, so the click reaches the label search, and put_function_key has no key
// named CtrlH. The message waits for the scripted Space; afterwards the buffer is empty, the keys
// typed ahead included.
TEST_F(KeyMouseClicks, LabelWithAnUnknownKeyIsASeriousMessage) {
  start("Space");
  KeyLabel odd = {nullptr, const_cast<char *>("CtrlH"), const_cast<char *>("ITEM"), 45, 55, 24};
  show_entry_key_labels(the_support.Mstatus_window, &odd);
  EXPECT_TRUE(click(50, 24).empty());
  EXPECT_NE(last_waiting_screen().find("KEY:put_function_key (CtrlH) failed"), std::string::npos);
}

// put_function_key takes Esc in upper, lower or mixed case, although key_scan_code gives -1 for
// it: Esc can be stuffed but not defined as a card's key.
TEST_F(KeysScreen, StuffedKeysReplaceTheTypeAheadAndAreReadNext) {
  start("");
  struct Case {
    const char *key_name;  // null: stuff_enter_key
    KeyPair key;
  } cases[] = {{"F7", function_key(7)}, {"F10", function_key(10)}, {"Esc", kEsc},
               {"ESC", kEsc},           {"esc", kEsc},             {nullptr, kEnter}};
  for (const Case &c : cases) {
    for (int k : {'x', 'y', 'z'}) stuff_key(1, k, 0x2D);
    if (c.key_name)
      put_function_key(c.key_name);
    else
      stuff_enter_key();
    EXPECT_EQ(waiting_keys(), std::vector<KeyPair>{c.key}) << (c.key_name ? c.key_name : "Enter");
  }
}

namespace {

// The function table holds plain function pointers, which cannot carry a fixture with them, so the
// calls are noted in a variable of the file. Each entry tells which function ran and with what
// argument.
std::vector<std::string> calls;
void record(char *argument) { calls.push_back(std::string("record:") + argument); }
void other(char *argument) { calls.push_back(std::string("other:") + argument); }

// The application's table is the tests' own, of one row.
class CardKeys : public KeyStatusLine {
 protected:
  void SetUp() override {
    // The hooks are shared by the whole program and will point at this fixture's rows, so the
    // former table and count are kept and put back in TearDown before the fixture is gone.
    saved = engine_hooks.ORVc_functions;
    saved_count = engine_hooks.ORVc_function_count;
    engine_hooks.ORVc_functions = rows;
    engine_hooks.ORVc_function_count = 1;
    calls.clear();
  }
  void TearDown() override {
    engine_hooks.ORVc_functions = saved;
    engine_hooks.ORVc_function_count = saved_count;
    KeyStatusLine::TearDown();
  }
  // Not const, so that a test can exchange the row in place while the hooks keep pointing at it.
  CFunctionRow rows[1] = {{"record", record}};
  const CFunctionRow *saved = nullptr;
  int16_t saved_count = 0;
};

}  // namespace

// Both F6 lines match scan code 64, but only the first may run. The second names a function that
// is not in the table and would use up the Space for its message, so one key left proves that it
// was not tried. The function gets the card's name as its argument.
TEST_F(CardKeys, CKeysCallTheFirstMatchingDefinitionAndRedrawTheLabels) {
  // The key is there for the message the second F6 would give if it ran.
  start("Space");
  card.key_definitions =
      definitions({"F6 Run C record", "F6 Again C nothere", "F8 Two C my func"});
  prepare_key_labels(&card);
  try_function(&card, 64);
  EXPECT_EQ(calls, std::vector<std::string>{"record:Start"});
  EXPECT_EQ(headless_keys_left(), 1);
  const std::string labels = "EscGoBack  F1Help  F2Print  F6Run  F6Again  F8Two";
  EXPECT_EQ(row_text(24).substr(0, labels.size()), labels);
  // The function name runs to the end of the line, blanks included.
  rows[0] = {"my func", other};
  calls.clear();
  try_function(&card, 66);
  EXPECT_EQ(calls, std::vector<std::string>{"other:Start"});
}

// F7 (65) has no definition at all, and F1 (59) has only its standard label. Neither draws the
// labels: prepare_key_labels builds the list without showing it, so the status line stays blank.
TEST_F(CardKeys, KeysWithoutADefinitionDoNothing) {
  start("");
  card.key_definitions = definitions({"F6 Run C record"});
  prepare_key_labels(&card);
  try_function(&card, 65);
  try_function(&card, 59);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(row_text(24).substr(0, 75), std::string(75, ' '));
}

TEST_F(CardKeys, CFunctionNamesAreComparedExactly) {
  char argument[] = "card";
  // The result is 1 when a row matched and its function was called, and 0 otherwise. Case, blanks
  // at either end, a shortened name and a lengthened one all prevent a match.
  EXPECT_EQ(ORVcall_Cfunction("record", argument), 1);
  for (const char *name : {"Record", "RECORD", "record ", " record", "rec", "recordx", ""})
    EXPECT_EQ(ORVcall_Cfunction(name, argument), 0) << name;
  EXPECT_EQ(calls, std::vector<std::string>{"record:card"});
  // Rows beyond the count are not looked at.
  engine_hooks.ORVc_function_count = 0;
  EXPECT_EQ(ORVcall_Cfunction("record", argument), 0);
}

// Each action fails differently: a C function not in the table, an HT action without a card name,
// and a word that is neither HT nor C. Each message takes one Space from the script, and the
// labels are drawn again after it.
TEST_F(CardKeys, BadActionsAreSeriousMessagesAndCostOnlyTheKey) {
  struct Case {
    const char *key, *label, *action;
    const char *message;
  } cases[] = {
      {"F6", "Run", "C nothere", "ORVdo_function:No C function nothere,Start"},
      {"F9", "Half", "HT onlyfile", "ORVdo_function:Invalid what HT onlyfile"},
      {"F4", "Odd", "XX something", "ORVdo_function:Invalid what XX something"},
  };
  start("Space Space Space");
  for (const Case &c : cases) {
    release(card);
    // The definition is built directly, because a line such as the XX one has no HT or C action
    // and Prepare_a_key would end the program on it.
    card.key_definitions = ORVnew_key(c.key, c.label, c.action);
    prepare_key_labels(&card);
    try_function(&card, card.key_definitions->scan_code);
    EXPECT_NE(last_waiting_screen().find(c.message), std::string::npos) << c.action;
    EXPECT_EQ(row_text(24).substr(0, 9), "EscGoBack") << c.action;
  }
  EXPECT_TRUE(calls.empty());
}

// The wanted card is the second in its file, so the test also shows that it is found by name and
// not by place.
TEST_F(CardKeys, HTKeyShowsTheCardOfTheFileUntilTheUserLeavesIt) {
  tree.write("more.ht",
             "#Other# HT 2 2 5 30 1 15\r\n"
             "Not this one\r\n"
             "#Start# HT 5 5 8 40 1 14\r\n"
             "This is the start card\r\n");
  start("Esc");
  card.key_definitions = definitions({"F10 More HT more.ht Start"});
  prepare_key_labels(&card);
  // Returns only after the scripted Esc has left the inner card. The screen file was written
  // before that key was read and still shows the card, while the headless screen is already back
  // to the caller's labels.
  try_function(&card, 68);
  std::string shown = last_waiting_screen();
  EXPECT_NE(shown.find("This is the start card"), std::string::npos);
  EXPECT_EQ(shown.find("Not this one"), std::string::npos);
  // Back on the calling card, its labels are on the status line again.
  const std::string labels = "EscGoBack  F1Help  F2Print  F10More ";
  EXPECT_EQ(row_text(24).substr(0, labels.size()), labels);
  EXPECT_EQ(the_support.current_key_labels, card.key_labels);
}

TEST_F(CardKeys, HTKeyFindsItsCardFileWhereARedirectWould) {
  // The key's file is looked for in the current directory, then beside the
  // card file whose key it is, then in the toolkit home: a card file with
  // its keys works from wherever the program was started.
  struct Case {
    const char *current, *beside, *home;  // which copies of more.ht there are
    const char *shown;
  } cases[] = {
      {nullptr, "beside", nullptr, "card beside"},
      {"current", "beside", "home", "card current"},
      {nullptr, nullptr, "home", "card home"},
      {nullptr, nullptr, nullptr, "HT error - Unable to open more.ht"},
  };
  // The toolkit home is written as a DOS path with a closing backslash and lies inside the
  // temporary directory, so no real toolkit files can be found by accident.
  std::string home = dos_current_directory() + "\\home\\";
  setenv("QXKIT", home.c_str(), 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shown);
    // The copies of the previous round are removed first; a leftover more.ht in the current
    // directory would win over the places that the next case is about.
    std::filesystem::remove_all(tree.path("kit"));
    std::filesystem::remove_all(tree.path("home"));
    std::filesystem::remove(tree.path("more.ht"));
    // The card's text names the place it was written to, so the screen tells which copy was
    // opened. A null place writes nothing.
    auto copy = [&](const char *where, const std::string &path) {
      if (where) tree.write(path, std::string("#Start# HT 5 5 8 40 1 14\r\ncard ") + where + "\r\n");
    };
    copy(c.current, "more.ht");
    copy(c.beside, "kit/more.ht");
    copy(c.home, "home/more.ht");
    start("Esc Space");
    // Only the directory part matters here: kit\cards.ht itself is never written, but it makes kit
    // the place beside the card file.
    card.file = const_cast<char *>("kit\\cards.ht");
    card.key_definitions = definitions({"F10 More HT more.ht Start"});
    prepare_key_labels(&card);
    try_function(&card, 68);
    EXPECT_NE(last_waiting_screen().find(c.shown), std::string::npos) << last_waiting_screen();
    release(card);
    // Each round needs a fresh screen, so the fixture is torn down by hand. Clearing started
    // afterwards keeps the final TearDown from stopping a screen that is already stopped.
    KeyStatusLine::TearDown();
    started = false;
    card.file = const_cast<char *>("cards.ht");
  }
  unsetenv("QXKIT");
}
