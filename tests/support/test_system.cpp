// Commands, whole-file copies, renames and deletes, the copies of a card
// file with and without one card, sizes and the malformed-line report.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/memory.h"
#include "support/state.h"
#include "support/system.h"
#include "support_fixture.h"

namespace {

// Runs commands and file routines on real files in the test's own directory tree, then looks at
// the disk, the trace and the console for what they did. A delete or rename that fails is only
// noted in the trace, while a malformed line ends the program. Routines that open or take over
// streams must leave open_file_table null again, which is how a forgotten close shows. Console
// checks depend on ORVscreen_state, as 'T' also puts a tick before the message.
class System : public SupportTest {
 protected:
  // The result is a temporary, so its c_str() is good only within the statement that calls it.
  std::string path(const char *name) { return tree.path(name); }
};

TEST_F(System, CommandsReturnTheirStatus) {
  // Relative names in the commands land in the tree only while this object lives, so it needs a
  // name to last to the end of the test.
  InDirectory here(tree.root());
  start_trace();
  // The result is the command's own exit code, not the raw value of system(), which would be 768
  // on Linux.
  EXPECT_EQ(Msystem("echo hidden; exit 3", 0), 3);
  EXPECT_EQ(Msystem("echo shown > out.txt", 1), 0);
  EXPECT_EQ(tree.read("out.txt"), "shown\n");
  EXPECT_NE(trace_text().find("\r\nD:system command echo hidden; exit 3"), std::string::npos);
}

TEST_F(System, HiddenOutputGoesNowhereShownOutputToTheConsole) {
  testing::internal::CaptureStdout();
  Msystem("echo hidden; echo also >&2", 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  testing::internal::CaptureStdout();
  Msystem("echo shown", 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown\n");
}

TEST_F(System, AnOverlongCommandIsRefusedNotCut) {
  // Before the screen is up the serious message would end the program; in 'T' it is printed and
  // Msystem can return -1.
  the_support.ORVscreen_state = 'T';
  InDirectory here(tree.root());
  // The touch stands first, so a command cut to fit would still create the file. Its absence shows
  // that nothing was run.
  std::string command = "touch made; echo " + std::string(140, 'x');
  testing::internal::CaptureStdout();
  EXPECT_EQ(Msystem(command.c_str(), 0), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            ".\nSERIOUS:Msystem:command too long " + command.substr(0, 60));  // tick, message
  EXPECT_FALSE(std::filesystem::exists(tree.path("made")));
}

TEST_F(System, CopyRenameDelete) {
  tree.write("a.txt", "one\ntwo\r\n");
  int32_t before = the_support.Mbytes_used;
  // The bare \n gains a \r and the existing \r\n is not doubled, so the 9 bytes become 10.
  Mcopy_file(path("a.txt").c_str(), path("b.txt").c_str());
  EXPECT_EQ(tree.read("b.txt"), "one\r\ntwo\r\n");  // written as a DOS text file
  Mrename_file(path("b.txt").c_str(), path("c.txt").c_str());
  EXPECT_FALSE(std::filesystem::exists(path("b.txt")));
  EXPECT_EQ(tree.read("c.txt"), "one\r\ntwo\r\n");
  // Name and extension come separately and are joined with a dot; a null extension leaves the name
  // as it is.
  Mdelete_file(path("c").c_str(), "txt");
  EXPECT_FALSE(std::filesystem::exists(path("c.txt")));
  EXPECT_EQ(the_support.Mbytes_used, before);
  EXPECT_EQ(the_support.open_file_table, nullptr);
}

TEST_F(System, NoDeviceIsRenamedOverOrDeleted) {
  // Names that lead to the null device, as root could delete or replace it.
  tree.write("a.txt", "keep");
  symlink("/dev/null", path("null").c_str());
  start_trace();
  Mrename_file(path("a.txt").c_str(), path("null").c_str());
  Mdelete_file(path("null").c_str(), nullptr);
  EXPECT_EQ(tree.read("a.txt"), "keep");
  // is_symlink looks at the link itself and is_character_file follows it, so together they show
  // that both the link and its target are still there.
  EXPECT_TRUE(std::filesystem::is_symlink(path("null")));
  EXPECT_TRUE(std::filesystem::is_character_file(path("null")));
  std::string trace = trace_text();
  EXPECT_NE(trace.find("\r\nD:Could not rename " + path("a.txt")), std::string::npos) << trace;
  EXPECT_NE(trace.find("\r\nD:Could not delete " + path("null")), std::string::npos) << trace;
  EXPECT_EQ(the_support.open_file_table, nullptr);
}

TEST_F(System, DeletingWhatCannotBeDeletedIsOnlyNoted) {
  start_trace();
  Mdelete_file(path("missing").c_str(), "txt");
  std::string longest = std::string(120, 'n');
  Mdelete_file(longest.c_str(), nullptr);
  std::string trace = trace_text();
  EXPECT_NE(trace.find("\r\nD:Could not delete " + path("missing.txt")), std::string::npos);
  // Only the first 99 of the 120 characters are looked for, so a name cut at that length passes.
  EXPECT_NE(trace.find("\r\nD:Could not delete " + longest.substr(0, 99)), std::string::npos);
}

TEST_F(System, CopiesWithAndWithoutOneCard) {
  const char *cards =
      "#A# 1 1 10 5\r\na text\r\n#B# 1 1 10 5\r\nb text\r\nmore b\r\n#C# 1 1 10 5\r\nc text\r\n";
  struct Case {
    // Both copy routines have this signature, so one table can hold their cases side by side.
    void (*copy)(DosFile *, DosFile *, const char *, char);
    const char *name, *result;
  } cases[] = {
      {Mcopy_except, "B", "#A# 1 1 10 5\r\na text\r\n#C# 1 1 10 5\r\nc text\r\n"},
      {Mcopy_only, "B", "#B# 1 1 10 5\r\nb text\r\nmore b\r\n"},
      {Mcopy_only, "C", "#C# 1 1 10 5\r\nc text\r\n"},
      {Mcopy_only, "D", ""},
      {Mcopy_except, "D", cards},
  };
  tree.write("cards.ht", cards);
  for (const Case &c : cases) {
    DosFile *in = open_read_file(path("cards.ht").c_str());
    DosFile *out = open_write_file(path("out.ht").c_str());
    // A card runs from its mark line to the next one, so the text line "more b" goes with B. An
    // unknown name gives an empty file from Mcopy_only and the whole file from Mcopy_except.
    c.copy(in, out, c.name, '#');
    EXPECT_EQ(tree.read("out.ht"), c.result) << c.name;
    EXPECT_EQ(the_support.open_file_table, nullptr);  // both closed
  }
}

TEST_F(System, CopyWithANullStreamOnlyTellsTheUser) {
  the_support.ORVscreen_state = 'T';
  DosFile *out = open_write_file(path("out.ht").c_str());
  testing::internal::CaptureStdout();
  Mcopy_except(nullptr, out, "B", '#');
  std::string said = testing::internal::GetCapturedStdout();
  // glibc prints a null pointer as (nil). The other address differs from run to run, so only the
  // start of the text is compared.
  EXPECT_EQ(said.rfind(".\nUSER:Mcopy_except has NULL file: (nil),0x", 0), 0u) << said;
  // The refused copy leaves the good stream open, and the caller still has to finish it.
  EXPECT_EQ(file_is_open_for(out, 'w'), 1);
  finish_output_file(out);
}

TEST_F(System, FileSizes) {
  tree.write("k.dat", std::string(3000, 'k'));
  // 3000 / 1024 is 2.9 and is rounded down. A missing file and a null name give different negative
  // values, so a caller can tell them apart.
  EXPECT_EQ(Mfile_size_kb(path("k.dat").c_str()), 2);
  EXPECT_EQ(Mfile_size_kb(path("none.dat").c_str()), -99);
  EXPECT_EQ(Mfile_size_kb(nullptr), -1);
  EXPECT_GT(Mdisk_free_kb(), 0u);
}

TEST_F(System, FormatErrorEndsTheProgram) {
  // The expected count is passed before the count found, but the message names them the other way
  // round. The malformed line itself goes only to the trace.
  EXPECT_FATAL(
      {
        start_trace();
        Mformat_error("onlyone", "read_threads", 2, 1);
      },
      "format in read_threads got 1 not 2\n");
  EXPECT_NE(tree.read("trace.txt").find("\r\nD:FORMAT onlyone"), std::string::npos);
}

}  // namespace
