// The database conversion into "data.tmp": the index card of buttons, one
// card per record, duplicates, the 74-name limit, malformed records, and
// showing the index card.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hypertext/actions.h"
#include "machine/dos_path.h"
#include "machine/heap.h"
#include "support/files.h"
#include "support/memory.h"
#include "support/state.h"
#include "tests/entry/headless_screen.h"
#include "tests/hypertext/console_and_disk.h"

namespace {

class Database : public HeadlessScreen {
 protected:
  // The text of data.tmp with its DOS line ends read back as newlines.
  std::string card_file() const {
    std::string bytes = tree_.read("data.tmp"), text;
    for (char c : bytes)
      if (c != '\r') text += c;
    return text;
  }
};

// The header every generated card gets from the Gene colours (15, 3).
const std::string kHeader = " HT 1 1 24 80 15 3\n";

TEST_F(Database, RecordsBecomeCardsAndDuplicatesAreSkipped) {
  start("Space Space");
  tree_.write("people.dat",
              "Intro line\n"
              "*A* dropped after the star\n"
              "&first of A\n"
              "plain A\n"
              "*B*\n"
              "&text B\n"
              "*A*\n"
              "&second A\n");
  InDirectory here(tree_.root());
  EXPECT_EQ(prepared_data_as_HT("Index", "people", "dat"), 1);
  // The second A is reported in each pass; its lines join the card B.
  EXPECT_EQ(headless_keys_left(), 0);
  EXPECT_TRUE(waited_screen_shows("Duplicate *A"));
  EXPECT_EQ(card_file(), "#Index#" + kHeader +
                             "   #*A*#\n"
                             "   #*B*#\n"
                             "\n"
                             "Intro line\n"
                             "\n#A#" + kHeader +
                             "first of A\n\n"
                             "plain A\n"
                             "\n#B#" + kHeader +
                             "text B\n\n"
                             "second A\n\n"
                             "\n"    // the line reader's end of data, an empty line
                             "\n");
}

TEST_F(Database, AtMostSeventyFourRecordsAreListed) {
  std::string database, index, cards;
  for (int i = 1; i <= 80; ++i) {
    char name[8];
    snprintf(name, sizeof name, "R%02d", i);
    database += std::string("*") + name + "*\n&body " + name + "\n";
    if (i <= 74) {
      index += std::string("   #*") + name + "*#\n";
      cards += std::string("\n#") + name + "#" + kHeader + "body " + name + "\n\n";
    }
  }
  // One message for the whole conversion: one key answers it.
  start("Space");
  tree_.write("many.dat", database);
  InDirectory here(tree_.root());
  EXPECT_EQ(prepared_data_as_HT("Index", "many", "dat"), 1);
  EXPECT_EQ(headless_keys_left(), 0);
  EXPECT_TRUE(waited_screen_shows("Cards in excess of 74 are skipped"));
  EXPECT_EQ(card_file(), "#Index#" + kHeader + index + "\n" + cards + "\n");
}

TEST_F(Database, MissingDatabaseWritesNothing) {
  start("Space Space");
  InDirectory here(tree_.root());
  EXPECT_EQ(prepared_data_as_HT("Index", "nosuch", "dat"), 0);
  EXPECT_TRUE(waited_screen_shows("No database nosuch.dat"));
  EXPECT_FALSE(std::filesystem::exists(tree_.path("data.tmp")));
  EXPECT_EQ(show_database("Index", "nosuch", "dat"), 0);
}

TEST_F(Database, RecordWithoutClosingStarKeepsItsNameOnOneLine) {
  start("");
  tree_.write("odd.dat", "*Open\n&x\n");
  InDirectory here(tree_.root());
  ASSERT_EQ(prepared_data_as_HT("Index", "odd", "dat"), 1);
  EXPECT_EQ(card_file(), "#Index#" + kHeader + "   #*Open*#\n\n\n#Open#" + kHeader + "x\n\n\n\n");
}

TEST_F(Database, ConversionKeepsNoMemory) {
  // The output buffer went back only after printing; a conversion kept it
  // for the rest of the run.
  start("");
  tree_.write("odd.dat", "*One*\n&x\n");
  InDirectory here(tree_.root());
  const int32_t before = the_support.Mbytes_used;
  ASSERT_EQ(prepared_data_as_HT("Index", "odd", "dat"), 1);
  EXPECT_EQ(the_support.Mbytes_used, before);
}

TEST_F(Database, LongLinesAreReadInPieces) {
  // Each piece cut off a long line is told to the user (the line reader's
  // message), in both passes.
  start("Space Space Space Space Space Space Space Space");
  std::string long_name(300, 'N');
  tree_.write("long.dat", "*" + long_name + "*\n&" + std::string(400, 'b') + "\n");
  InDirectory here(tree_.root());
  ASSERT_EQ(prepared_data_as_HT("Index", "long", "dat"), 1);
  // The record line's first piece names the record; the rest are plain lines.
  EXPECT_TRUE(waited_screen_shows("Line too long to handle"));
  std::string text = card_file();
  EXPECT_EQ(text.rfind("#Index#" + kHeader + "   #*" + std::string(148, 'N') + "*#\n", 0), 0u);
  EXPECT_NE(text.find("\n#" + std::string(148, 'N') + "#" + kHeader), std::string::npos);
}

TEST_F(Database, LinesOf149CharactersAreReadWhole) {
  // A line that fills a read with its line end: no message, nothing cut.
  start("");
  std::string name(146, 'N'), text(147, 't'), plain(148, 'p');
  tree_.write("full.dat", "*" + name + "*\n&" + text + "\n" + plain + "\n");
  InDirectory here(tree_.root());
  ASSERT_EQ(prepared_data_as_HT("Index", "full", "dat"), 1);
  EXPECT_EQ(headless_keys_left(), 0);
  EXPECT_EQ(card_file(), "#Index#" + kHeader + "   #*" + name + "*#\n" + "\n" + "\n#" + name +
                             "#" + kHeader + text + "\n\n" + plain + "\n" + "\n" + "\n");
}

TEST_F(Database, ConversionShortOfMemoryIsRefusedNotFatal) {
  // Too little memory for the reader's and the writer's buffers: the
  // conversion says so and writes nothing, and the program goes on.
  tree_.write("people.dat", "*Alice*\n&Alice's card\n");
  start("Space");
  InDirectory here(tree_.root());
  const uint32_t budget = heap_budget();
  uint32_t used = budget - heap_free_bytes();
  heap_set_budget_kb((used + 12 * 1024) / 1024);
  int converted = prepared_data_as_HT("People", "people", "dat");
  heap_set_budget_kb(budget / 1024);
  EXPECT_EQ(converted, 0);
  EXPECT_TRUE(waited_screen_shows("Insufficient memory to show People"));
  EXPECT_FALSE(std::filesystem::exists("data.tmp"));
}

TEST_F(Database, ACutDataTmpIsNeverShown) {
  // The conversion's last write fails: no card is shown from what was
  // written, the cut file is gone, and the user is told.
  tree_.write("people.dat", "*Alice*\n&Alice's card\n*Bob*\n&Bob's card\n");
  InDirectory here(tree_.root());
  the_support.ORVscreen_state = 'T';
  int shown = 1;
  std::string said;
  with_full_disk_at(40, [&] {
    said = console_of([&] { shown = show_database("People", "people", "dat"); });
  });
  the_support.ORVscreen_state = 'U';
  EXPECT_EQ(shown, 0);
  EXPECT_NE(said.find("data.tmp could not be written in full, database people.dat not shown"),
            std::string::npos)
      << said;
  EXPECT_FALSE(std::filesystem::exists(tree_.path("data.tmp")));
  EXPECT_EQ(the_support.open_file_table, nullptr);
}

TEST_F(Database, ADataTmpThatIsNoFileIsNeverReplaced) {
  tree_.write("people.dat", "*Alice*\n&Alice's card\n");
  symlink("/dev/null", tree_.path("data.tmp").c_str());
  InDirectory here(tree_.root());
  the_support.ORVscreen_state = 'T';
  int shown = 1;
  std::string said = console_of([&] { shown = show_database("People", "people", "dat"); });
  the_support.ORVscreen_state = 'U';
  EXPECT_EQ(shown, 0);
  EXPECT_NE(said.find("Cannot write data.tmp in " + dos_current_directory() +
                      ", database people.dat not shown"),
            std::string::npos)
      << said;
  EXPECT_TRUE(std::filesystem::is_symlink(tree_.path("data.tmp")));
}

TEST_F(Database, ADataTmpLinkedToAnotherFileLeavesThatFileAlone) {
  // A data.tmp planted as a link to the shell's start file one directory
  // up: the cards take data.tmp's place, and the start file is as it was.
  tree_.write(".shrc", "PS1='$ '\n");
  tree_.write("here/people.dat", "*Alice*\n&Alice's card\n");
  symlink("../.shrc", tree_.path("here/data.tmp").c_str());
  InDirectory here(tree_.path("here"));
  EXPECT_EQ(prepared_data_as_HT("People", "people", "dat"), 1);
  EXPECT_EQ(tree_.read(".shrc"), "PS1='$ '\n");
  EXPECT_FALSE(std::filesystem::is_symlink(tree_.path("here/data.tmp")));
  EXPECT_NE(tree_.read("here/data.tmp").find("#Alice# HT 1 1 24 80"), std::string::npos);
}

TEST_F(Database, ShowDatabaseShowsTheIndexCard) {
  start("Esc");
  tree_.write("people.dat", "*Alice*\n&Alice's card\n*Bob*\n&Bob's card\n");
  InDirectory here(tree_.root());
  EXPECT_EQ(show_database("People", "people", "dat"), 1);
  EXPECT_TRUE(waited_screen_shows("Alice"));
  EXPECT_TRUE(waited_screen_shows("Bob"));
  EXPECT_EQ(headless_keys_left(), 0);
}

}  // namespace
