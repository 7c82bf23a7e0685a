// The colour table: defaults, the lines of qxcolor.dat, where the file is
// looked for, and the named colours of a colour or monochrome adapter.
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/dos_path.h"
#include "support/colours.h"
#include "support/files.h"
#include "support/memory.h"
#include "support/state.h"
#include "support/strings.h"
#include "support_fixture.h"
#include "window/screen.h"
#include "window/state.h"

namespace {

// A colour-file line: the description padded to 21 columns, then the rest.
std::string line(const std::string &rest) { return "description here     " + rest; }

// Runs each test with the default colour table in place and QXKIT pointing at the tree's "home"
// directory, so no qxcolor.dat of the user's own is found through that variable. The cases either
// feed single lines to apply_colour_line or let ORVread_colors look for a whole file, then read
// the result from the_support.colour_table.
class Colours : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    // Comes after the base SetUp, whose reset would otherwise replace the table filled here.
    set_default_colors();
    old_home_ = getenv("QXKIT") ? getenv("QXKIT") : "";
    // The variable takes a DOS path, so the host path is converted first. The directory exists
    // only in tests that write a file below it.
    setenv("QXKIT", dos_from_host(tree.path("home")).c_str(), 1);
  }
  void TearDown() override {
    // An empty saved value stands for a variable that was not set, and so it is removed again
    // rather than set to nothing.
    if (old_home_.empty())
      unsetenv("QXKIT");
    else
      setenv("QXKIT", old_home_.c_str(), 1);
    // The name is bound by reference, so assigning Mfree's result changes the_support itself. The
    // size counts the terminating zero, and the string is given back before the base TearDown
    // resets the record that points to it.
    if (char *&directory = the_support.ORVprogram_directory)
      directory = Mfree(directory, static_cast<int32_t>(strlen(directory) + 1));
    SupportTest::TearDown();
  }
  std::string old_home_;
};

// A slot's name has to start right after the 21 columns of description, and the numbers follow it
// after a blank or a tab. A number that is missing or unusable leaves that half of the pair at its
// default: "Memo 2" gives {2, 15} and "SERI 7 junk" gives {7, 4}. Edit_C and Edit_F share their
// first five characters, so the sixth has to count. In the "*" and "&" cases the name still stands
// at column 22, so the first character alone turns the line into a comment.
TEST_F(Colours, LinesSelectSlotsByNamePrefixAtColumn22) {
  struct Case {
    std::string text;
    int slot;
    ColourPair result;
  } cases[] = {
      {line("SERI 14 4"), kSlotSerious, {14, 4}},
      {line("Memo 2"), kSlotMemory, {2, 15}},
      {line("OKAY 1 2"), kSlotOk, {1, 2}},
      {line("Active\t3\t5\r\n"), kSlotActive, {3, 5}},
      {line("Edit_C 3 4"), kSlotEditC, {3, 4}},
      {line("Edit_F 3 4"), kSlotEditField, {3, 4}},
      {line("Ext 1 2"), kSlotExternal, {1, 2}},
      {"*" + line("SERI 1 1").substr(1), kSlotSerious, {15, 4}},  // comments
      {"&" + line("SERI 1 1").substr(1), kSlotSerious, {15, 4}},
      {" SERI 1 1", kSlotSerious, {15, 4}},       // the name not at column 22
      {line("SERI"), kSlotSerious, {15, 4}},      // no blank after the name
      {line("SERI x y"), kSlotSerious, {15, 4}},  // garbage
      {line("SERI 1x 2"), kSlotSerious, {15, 4}},
      {line("SERI 99999 2"), kSlotSerious, {15, 4}},  // not a 16-bit number
      {line("SERI 7 junk"), kSlotSerious, {7, 4}},    // a good foreground stays
      {line("Nothing 1 2"), kSlotSerious, {15, 4}},
  };
  for (const Case &c : cases) {
    // Each case starts from the defaults. Without this the {14, 4} of the first case would still
    // be there when a later one expects SERI to be untouched at {15, 4}.
    set_default_colors();
    apply_colour_line(c.text.c_str());
    EXPECT_EQ(the_support.colour_table[c.slot].foreground, c.result.foreground) << c.text;
    EXPECT_EQ(the_support.colour_table[c.slot].background, c.result.background) << c.text;
  }
}

TEST_F(Colours, DefaultsWhenTheFileIsNowhere) {
  InDirectory here(tree.root());
  // A planted value that is no default: the later 0 and 2 show that ORVread_colors puts the
  // defaults in even when it finds no file.
  the_support.colour_table[kSlotTop] = {9, 9};
  testing::internal::CaptureStdout();
  ORVread_colors();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nUSER:Cannot find qxcolor.dat, using default colors");
  EXPECT_EQ(the_support.colours_missing, 1);
  EXPECT_EQ(the_support.colour_table[kSlotTop].foreground, 0);
  EXPECT_EQ(the_support.colour_table[kSlotTop].background, 2);
  EXPECT_EQ(the_support.colour_table[kSlotInactive].foreground, 0);
  EXPECT_EQ(the_support.colour_table[kSlotExternal].foreground, -1);
}

TEST_F(Colours, TheFileFromTheProgramDirectoryOverridesDefaults) {
  // The 200 z's are the fourth line, which the message counts from 1, and "Memo 3 3" after them
  // must still be applied. "Tick 1" gives a foreground only, so the background stays at its
  // default 0.
  tree.write("prog/qxcolor.dat", "* my colours\r\n" + line("SERI 14 4\r\n") + line("Tick 1\r\n") +
                                     std::string(200, 'z') + "\r\n" + line("Memo 3 3\r\n"));
  // A rival file in the QXKIT directory. Were it taken before the one in the program directory, or
  // read as well after it, SERI would come out as {1, 1} instead of {14, 4}.
  tree.write("home/qxcolor.dat", line("SERI 1 1\r\n"));
  InDirectory here(tree.root());
  the_support.ORVprogram_directory = Mcopyof(dos_from_host(tree.path("prog")).c_str());
  testing::internal::CaptureStdout();
  ORVread_colors();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nUSER:qxcolor.dat line 4 is too long, ignored");
  EXPECT_EQ(the_support.colours_missing, 0);
  EXPECT_EQ(the_support.colour_table[kSlotSerious].foreground, 14);
  EXPECT_EQ(the_support.colour_table[kSlotSerious].background, 4);
  EXPECT_EQ(the_support.colour_table[kSlotTick].foreground, 1);
  EXPECT_EQ(the_support.colour_table[kSlotTick].background, 0);
  EXPECT_EQ(the_support.colour_table[kSlotMemory].foreground, 3);  // after the over-long line
  // An empty table shows that the reader finished the file it had opened.
  EXPECT_EQ(the_support.open_file_table, nullptr);
}

TEST_F(Colours, ACtrlZEndsTheColourFile) {
  // Saved by a DOS editor: what follows the Ctrl-Z is not a line of the file.
  tree.write("prog/qxcolor.dat", line("SERI 14 4\r\n") + "\x1a" + line("Memo 3 3\r\n"));
  InDirectory here(tree.root());
  the_support.ORVprogram_directory = Mcopyof(dos_from_host(tree.path("prog")).c_str());
  // Taken before the read, so it holds the defaults from SetUp. If the line behind the Ctrl-Z were
  // applied, the background would change from 15 to 3.
  ColourPair memory = the_support.colour_table[kSlotMemory];
  testing::internal::CaptureStdout();
  ORVread_colors();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(the_support.colour_table[kSlotSerious].foreground, 14);
  EXPECT_EQ(the_support.colour_table[kSlotMemory].foreground, memory.foreground);
  EXPECT_EQ(the_support.colour_table[kSlotMemory].background, memory.background);
}

TEST_F(Colours, TheKitFileHoldsTheDefaults) {
  std::string kit = dos_from_host(std::string(QX_SOURCE_DIR) + "/kit");
  the_support.ORVprogram_directory = Mcopyof(kit.c_str());
  InDirectory here(tree.root());
  for (int slot = 0; slot < kColourSlots; ++slot) the_support.colour_table[slot] = {99, 99};
  // Every slot is named in the kit file: start from impossible values.
  char path[kPathSize];
  // The current directory is searched first, which is why the test stands in the empty tree: the
  // file found is then the one in the kit directory.
  Mlook_for_path_to("qxcolor.dat", path, sizeof path, kit.c_str());
  ASSERT_NE(path[0], '\0');
  DosFile *in = open_read_file(path);
  // Mgets is given 149 as the maximum, and the extra byte is for the terminating zero.
  char text[150];
  while (Mgets(text, 149, in, nullptr, nullptr)) apply_colour_line(text);
  // A null line releases the reader from this stream before the stream is finished.
  Mgets(nullptr, 0, in, nullptr, nullptr);
  finish_input_file(in);
  ColourPair read_back[kColourSlots];
  // The values are copied out because set_default_colors writes to the same table they are
  // compared with. The copy relies on the table holding at least kColourSlots pairs.
  memcpy(read_back, the_support.colour_table.data(), sizeof read_back);
  set_default_colors();
  for (int slot = 0; slot < kColourSlots; ++slot) {
    EXPECT_EQ(read_back[slot].foreground, the_support.colour_table[slot].foreground) << slot;
    EXPECT_EQ(read_back[slot].background, the_support.colour_table[slot].background) << slot;
  }
}

TEST_F(Colours, NamedColoursFollowTheAdapter) {
  // The flag belongs to the window layer's record, which the fixture does not save, so the test
  // keeps the old value itself.
  bool mono = the_windows.screen_state.mono;
  the_windows.screen_state.mono = false;
  set_colour_names();
  EXPECT_EQ(the_support.colour_black, 0);
  EXPECT_EQ(the_support.colour_brown, 6);
  EXPECT_EQ(the_support.colour_light_grey, 7);
  EXPECT_EQ(the_support.colour_dark_grey, 8);
  EXPECT_EQ(the_support.colour_yellow, 14);
  EXPECT_EQ(the_support.colour_white, 15);
  the_windows.screen_state.mono = true;
  // The names are worked out when this is called and not when the flag changes, so each change of
  // mono needs a call after it. In monochrome blue and brown fall to 0, dark grey and yellow to 7,
  // while light grey and white keep their numbers.
  set_colour_names();
  EXPECT_EQ(the_support.colour_blue, 0);
  EXPECT_EQ(the_support.colour_brown, 0);
  EXPECT_EQ(the_support.colour_light_grey, 7);
  EXPECT_EQ(the_support.colour_dark_grey, 7);
  EXPECT_EQ(the_support.colour_yellow, 7);
  EXPECT_EQ(the_support.colour_white, 15);
  the_windows.screen_state.mono = mono;
  set_colour_names();
}

}  // namespace
