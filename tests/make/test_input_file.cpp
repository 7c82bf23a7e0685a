// Reading the make input file: items, fields, target definitions and their
// messages.
#include <gtest/gtest.h>

#include <vector>

#include "machine/dos_file.h"
#include "make/input_file.h"
#include "make/run_state.h"
#include "tests/make/qxbld_run.h"

namespace {

// Every item of the text, as "path|name|ext", "USING" or ";".
std::vector<std::string> items_of(const TempTree &tree, const std::string &text) {
  // The text goes through a real file, since the reader takes an open stream and not a string.
  // Each call overwrites the same "in", so a case leaves no text behind for the next.
  tree.write("in", text);
  DosFile *file = dos_open(dos(tree.path("in")).c_str(), "r");
  start_reading(file);
  std::vector<std::string> items;
  for (;;) {
    // read_item hands back nothing: it leaves the kind and the parts of the item in the_run, where
    // the next call replaces them. They are therefore copied into the list before the loop goes
    // round.
    read_item();
    // The kind none is the end of the text and the only way out of this loop, so the reader must
    // reach it whatever the words before it were.
    if (the_run.item_kind == ItemKind::none) break;
    // The kind is tested before the fields are used: USING and ";" are recorded as fixed words,
    // without looking at path, name and extension.
    if (the_run.item_kind == ItemKind::using_keyword)
      items.push_back("USING");
    else if (the_run.item_kind == ItemKind::semicolon)
      items.push_back(";");
    else
      items.push_back(the_run.item_path + "|" + the_run.item_name + "|" + the_run.item_ext);
  }
  dos_close(file);
  // the_run outlives this call, so its stream pointer is cleared here; it would otherwise be left
  // pointing at the file just closed.
  the_run.input_stream = nullptr;
  return items;
}

// One text and what reading it to the end must leave: the items in order, the option text and the
// number of errors.
struct ItemCase {
  std::string text;
  std::vector<std::string> items;
  // The option text as it stands after the last item, with "|" turned into a blank: "/C-ml|-w-"
  // gives "-ml -w-". An empty /C on a later word does not wipe it, as "A.C/C-O B.C/C" still gives
  // "-O".
  std::string options;
  // Each cut field counts by itself: ABCDEFGHI.TEXT loses a letter of the name and one of the
  // extension, which makes 2.
  int errors;
};

// Calls the reader directly, without running qxbld, so that the split into items can be checked
// apart from the rules for targets and sources.
TEST(QxbldReadItem, WordsBecomeItems) {
  // The directory that relative words are resolved against. From C:\IN\SUB\, "..\LIB\X.LIB"
  // becomes C:\IN\LIB\, "\TOOLS\Y.LIB" takes just the drive and becomes C:\TOOLS\, and "D:\Z.LIB"
  // stands as written.
  const std::string in = "C:\\IN\\SUB\\";
  // One character more than a single word takes: the first 107 make an item whose name is cut to
  // eight, and the one "A" left over comes back as a second item.
  const std::string long_word(108, 'A');
  // Limits are met from just above: five options keep the first four, and twenty digits keep
  // nineteen, each with one error. A refused option text is dropped whole, not cut, so those cases
  // expect it empty.
  const ItemCase cases[] = {
      {"MAIN.C;", {in + "|MAIN|.C", ";"}, "", 0},
      {"A.C;PROG.EXE", {in + "|A|.C", ";", in + "|PROG|.EXE"}, "", 0},
      {"a.c ;\r\n\tb.c", {in + "|A|.C", ";", in + "|B|.C"}, "", 0},
      {"usingx.lib", {"USING", in + "|X|.LIB"}, "", 0},
      {"USING;", {"USING", ";"}, "", 0},
      {"main.c/C-ml|-w-", {in + "|MAIN|.C"}, "-ml -w-", 0},
      {"X.C/Ca|b|c|d|e", {in + "|X|.C"}, "a b c d", 1},
      {"A.C/C-O B.C/C", {in + "|A|.C", in + "|B|.C"}, "-O", 0},
      {"A.C/C01234567890123456789", {in + "|A|.C"}, "0123456789012345678", 1},
      {"SRC\\", {"SRC\\||"}, "", 1},
      // The host's '/' separates directories too.
      {"sub2/*.c", {in + "SUB2\\|*|.C"}, "", 0},
      {"..\\lib/sub\\a.c", {"C:\\IN\\LIB\\SUB\\|A|.C"}, "", 0},
      {"..\\LIB\\X.LIB", {"C:\\IN\\LIB\\|X|.LIB"}, "", 0},
      {"\\TOOLS\\Y.LIB", {"C:\\TOOLS\\|Y|.LIB"}, "", 0},
      {"D:\\Z.LIB", {"D:\\|Z|.LIB"}, "", 0},
      {"sub2\\*.c", {in + "SUB2\\|*|.C"}, "", 0},
      {"ABCDEFGHI.TEXT", {in + "|ABCDEFGH|.TEX"}, "", 2},
      {long_word, {in + "|AAAAAAAA|", in + "|A|"}, "", 1},
      // The option text must not reach a compile line with a redirection.
      {"A.C/C-a>b", {in + "|A|.C"}, "", 1},
      // Nor one whose arguments it would split; the blanks between options stand.
      {"A.C/C-DX=1", {in + "|A|.C"}, "", 1},
      {"A.C/C-a,b", {in + "|A|.C"}, "", 1},
  };
  TempTree tree;
  reset_run();
  // Set after reset_run, so that the reset cannot undo it. The file being read lies in the
  // temporary tree, but the expected paths depend on this made-up directory alone, and so are the
  // same on each host.
  the_run.input_dir = in;
  for (const ItemCase &c : cases) {
    // Only the error count is cleared between cases. The option text is not, so a case that
    // expects "" after one with options, as "SRC\" does, also shows that reading a new text starts
    // with none.
    the_run.error_count = 0;
    EXPECT_EQ(items_of(tree, c.text), c.items) << c.text;
    EXPECT_EQ(the_run.option_text, c.options) << c.text;
    EXPECT_EQ(the_run.error_count, c.errors) << c.text;
  }
  // The last cases leave an error behind in the_run, which is shared by the tests of this process;
  // a later test must not start with it.
  the_run.error_count = 0;
}

// One make input file with mistakes, and the exact console output and batch file it must produce.
struct ReadCase {
  const char *what;
  std::string input;                 // the make input file
  // Written before the run and removed after it, so a case sees its own files and not those of the
  // case before.
  std::vector<std::string> files;    // files that exist (old)
  std::vector<std::string> console;  // after the banner
  // Not simply the console lines with "echo" in front: the CHECK hints go to the console alone,
  // and a "&" or "%" in a refused name is echoed as "_", since the batch interpreter would act on
  // it.
  std::vector<std::string> echoes;   // batch lines after the header
};

// An error does not stop the reading: after a bad target the definitions that follow are still
// read, so one run reports the mistakes of the whole file. Only then does it abort, with code 99.
TEST(QxbldReadTargets, ErrorsAreReportedAndEndTheRunAfterReading) {
  Project p;
  const std::string &d = p.d;
  // 3 + 89 + 1 = 93 characters, one more than a path field keeps. The cut to 92 takes off the
  // closing backslash, which is why the messages below show Y.C directly after the last P.
  const std::string long_path = "C:\\" + std::string(89, 'P') + "\\";
  // Only ";" ends a definition. Without it LIB.LIB is read as one more source of PROG.EXE, hence
  // the complaint about its extension; with two, the second is taken for a target with no type, so
  // that message ends in a blank.
  const ReadCase cases[] = {
      {"missing semicolon",
       "PROG.EXE A.C\r\nLIB.LIB B.C ;\r\n",
       {"A.C", "B.C", "LIB.LIB"},
       {"Invalid EXT in source= LIB.LIB", "CHECK target definitions end with ;",
        "Aborting due to errors above"},
       {"echo Invalid EXT in source= LIB.LIB", "echo Aborting due to errors above"}},
      {"two semicolons",
       "PROG.EXE A.C ;;\r\n",
       {"A.C"},
       {"Invalid target type ", "CHECK SEMICOLONS at end of target definitions",
        "Aborting due to errors above"},
       {"echo Invalid target type ", "echo Aborting due to errors above"}},
      {"bad target type skips its definition",
       "PROG.COM A.C B.C ;\r\nP.EXE A.C ;\r\n",
       {"A.C", "B.C"},
       {"Invalid target type .COM", "CHECK SEMICOLONS at end of target definitions", "",
        "Skipping to next target", "Aborting due to errors above"},
       {"echo Invalid target type .COM", "echo ", "echo Skipping to next target",
        "echo Aborting due to errors above"}},
      {"truncated fields",
       "P.EXE ABCDEFGHI.C X.TEXT " + long_path + "Y.C ;\r\n",
       {},
       {"QXBLD ERROR - Name field truncated=ABCDEFGHI", "Source file not found= " + d + "\\ABCDEFGH.C",
        "QXBLD ERROR - Ext field truncated=.TEXT", "Source file not found= " + d + "\\X.TEX",
        "QXBLD ERROR - Path field truncated=" + long_path,
        "Source file not found= " + long_path.substr(0, 92) + "Y.C", "Aborting due to errors above"},
       {"echo QXBLD ERROR - Name field truncated=ABCDEFGHI",
        "echo Source file not found= " + d + "\\ABCDEFGH.C", "echo QXBLD ERROR - Ext field truncated=.TEXT",
        "echo Source file not found= " + d + "\\X.TEX", "echo QXBLD ERROR - Path field truncated=" + long_path,
        "echo Source file not found= " + long_path.substr(0, 92) + "Y.C",
        "echo Aborting due to errors above"}},
      {"wildcard without a match",
       "P.EXE *.C ;\r\n",
       {"A.H"},
       {"No Source file found for " + d + "\\*.C", "Aborting due to errors above"},
       {"echo No Source file found for " + d + "\\*.C", "echo Aborting due to errors above"}},
      {"wildcards in targets and libraries",
       "P*.EXE A.C ;\r\nQ.EXE A.C USING *.LIB ;\r\n",
       {"A.C"},
       {"Wildcard NOT allowed in Target definition", "", "Skipping to next target",
        "Wildcard NOT allowed in USING LIB definition", "Aborting due to errors above"},
       {"echo Wildcard NOT allowed in Target definition", "echo ", "echo Skipping to next target",
        "echo Wildcard NOT allowed in USING LIB definition", "echo Aborting due to errors above"}},
      {"USING in a library",
       "L.LIB A.C USING B.LIB ;\r\n",
       {"A.C"},
       {"USING invalid in LIB definition", "Skipping to next target", "Aborting due to errors above"},
       {"echo USING invalid in LIB definition", "echo Skipping to next target",
        "echo Aborting due to errors above"}},
      {"names that would split a batch line's arguments",
       "P.EXE A,B.C A=B.C X*.C ;\r\n",
       {"A,B.C", "A=B.C", "X Y.C", "X\tT.C", "XY.C", "X;Z.C"},
       {"QXBLD ERROR - Name refused (special character)= " + d + "\\A,B.C",
        "QXBLD ERROR - Name refused (special character)= " + d + "\\A=B.C",
        "QXBLD ERROR - Name refused (special character)= " + d + "\\X\tT.C",
        "QXBLD ERROR - Name refused (special character)= " + d + "\\X Y.C",
        "QXBLD ERROR - Name refused (special character)= " + d + "\\X;Z.C", "Aborting due to errors above"},
       {"echo QXBLD ERROR - Name refused (special character)= " + d + "\\A,B.C",
        "echo QXBLD ERROR - Name refused (special character)= " + d + "\\A=B.C",
        "echo QXBLD ERROR - Name refused (special character)= " + d + "\\X\tT.C",
        "echo QXBLD ERROR - Name refused (special character)= " + d + "\\X Y.C",
        "echo QXBLD ERROR - Name refused (special character)= " + d + "\\X;Z.C",
        "echo Aborting due to errors above"}},
      {"options over the limit, and where longer ones go",
       "P.EXE A.C/C-a|-b|-c|-d|-e ;\r\n",
       {"A.C"},
       {"QXBLD ERROR - options truncated(allowed only 4)=-a -b -c -d",
        "CHECK options: at most 4 in 19 characters here; longer ones go in CFLAGS or CPPFLAGS (qxbld /S)",
        "Aborting due to errors above"},
       {"echo QXBLD ERROR - options truncated(allowed only 4)=-a -b -c -d", "echo Aborting due to errors above"}},
      {"name with a batch special character",
       "P.EXE A&B.C X*.C ;\r\n",
       {"A&B.C", "X%1.C", "XY.C"},
       {"QXBLD ERROR - Name refused (special character)= " + d + "\\A&B.C",
        "QXBLD ERROR - Name refused (special character)= " + d + "\\X%1.C",
        "Aborting due to errors above"},
       {"echo QXBLD ERROR - Name refused (special character)= " + d + "\\A_B.C",
        "echo QXBLD ERROR - Name refused (special character)= " + d + "\\X_1.C",
        "echo Aborting due to errors above"}},
  };
  // An empty list is enough to keep the warning about a missing qxlibsin out of the console
  // output, which is compared whole.
  p.tree.write("qxlibsin", "");
  for (const ReadCase &c : cases) {
    for (const std::string &f : c.files) p.tree.write(f, "x\r\n", old_time());
    p.tree.write("qxbldin", c.input);
    QxbldRun run = p.run();
    std::string console = banner;
    for (const std::string &line : c.console) console += line + "\n";
    // The whole output is compared, so an extra message or a changed order fails as well as a
    // missing one.
    EXPECT_EQ(run.out, console) << c.what;
    EXPECT_EQ(run.code, 99) << c.what;
    std::string batch = p.header();
    for (const std::string &line : c.echoes) batch += line + "\r\n";
    EXPECT_EQ(p.batch(), batch) << c.what;
    // A source left over would change later cases: "wildcard without a match" needs a directory
    // where *.C finds nothing.
    for (const std::string &f : c.files) std::filesystem::remove(p.tree.path(f));
  }
}

// Both sources are errors, but the messages must tell a file that exists with a date too late for
// a stamp from one that is not there.
TEST(QxbldReadTargets, ASourceDatedPastTheStampsIsNotCalledMissing) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("LATE.C", "x\r\n", local_time(2044, 1, 1, 0, 0, 0));
  p.tree.write("qxbldin", "P.EXE LATE.C NONE.C ;\r\n");
  QxbldRun run = p.run();
  EXPECT_EQ(run.out, banner + lf({"Source file dated 2044 or later (stamps end with 2043)= " + d + "\\LATE.C",
                                  "Source file not found= " + d + "\\NONE.C", "Aborting due to errors above"}));
  EXPECT_EQ(run.code, 99);
}

TEST(QxbldReadTargets, WildcardSourcesMatchAsDosMatches) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  // Names with no extension, with a longer one and in a subdirectory stand beside the plain .C
  // files, so that a pattern matching too much shows up in the card.
  for (const char *name : {"A.C", "AB.C", "ABC.C", "A.CPP", "A", "AB", "SUB/X.C", "SUB/Y.H"})
    p.tree.write(name, "x\r\n", old_time());
  struct Case {
    const char *words;
    std::vector<std::string> sources;  // of the EXE's card, last found first
  } cases[] = {
      {"A?.C", {"AB.C", "A.C"}},
      {"A*", {"AB", "A"}},
      {"*", {"QXLIBSIN", "QXBLDIN", "AB", "A"}},
      {"A*.C", {"ABC.C", "AB.C", "A.C"}},
      {"*.C??", {"ABC.C", "AB.C", "A.CPP", "A.C"}},
      // A wildcard with a directory finds its files there, by either separator.
      {"SUB\\*.C", {"SUB\\X.C"}},
      {"sub/*.c", {"SUB\\X.C"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.words);
    p.tree.write("qxbldin", std::string("P.EXE ") + c.words + " ;\r\n");
    QxbldRun run = p.run_here("/RN /HD");
    EXPECT_EQ(run.code, 0) << run.out;
    std::string buttons;
    // The buttons are joined into one string and searched for together with the heading before and
    // "Using" after them, so a source too many fails like one too few.
    for (const std::string &source : c.sources) buttons += "  #*" + d + "\\" + source + "*#\r\n";
    std::string card = p.tree.read("qxbldg.ht");
    EXPECT_NE(card.find("#" + d + "\\P.EXE# HT 3 1 22 80 2 15\r\n\r\n Contains Source:\r\n" + buttons +
                        "\r\n Using"),
              std::string::npos)
        << card;
  }
}

TEST(QxbldReadTargets, CtrlZEndsTheInputFileAndTheLibraryList) {
  // Saved by a DOS editor: a Ctrl-Z that only more Ctrl-Z, blanks and line
  // ends follow ends each file, and they are not read (the input file's
  // empty lines would show in the analysis card).
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxbldin", "P.EXE A.C ;\r\n\x1a\r\n  \r\n\x1a\x1a");
  p.tree.write("qxlibsin", "GRAPHICS.LIB\r\n\x1a \r\n");
  // The source ends in a Ctrl-Z too, which must not disturb the run. P.EXE does not exist, so the
  // program is linked and P.exm written.
  p.tree.write("A.C", "int a;\r\n\x1a", new_time());
  QxbldRun run = p.run("/HD");
  EXPECT_EQ(run.out, banner + lf({"Use QXVIEWG.bat to Display Include Analysis (" + d + "\\qxbldg.ht)", ""}));
  EXPECT_EQ(run.code, 0);
  // GRAPHICS.LIB is the last line: had the Ctrl-Z line of the list been read, it would follow here
  // as another library.
  EXPECT_EQ(p.tree.read("P.exm"), d + "\\obj\\A.obj\r\n" + d + "\\P," + d + "\\P, +\r\nGRAPHICS.LIB\r\n");
  std::string card = p.tree.read("qxbldg.ht");
  // The search runs on to the "#" that opens the next card, so a line read from behind the Ctrl-Z
  // would break the match.
  EXPECT_NE(card.find("#Input File# HT 3 1 22 80 7 11\r\n P.EXE A.C ;\r\n\r\n#"), std::string::npos) << card;
}

// The first definition of P.EXE stands. The second is passed over up to its ";", so B.C never
// shows up in the trace, and Q.EXE is read as usual.
TEST(QxbldReadTargets, DuplicateTargetIsSkippedAndTheNextDefinitionRead) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "x\r\n", old_time());
  p.tree.write("B.C", "x\r\n", old_time());
  p.tree.write("qxbldin", "P.EXE A.C ;\r\nP.EXE B.C ;\r\nQ.EXE A.C ;\r\n");
  QxbldRun run = p.run("/d");
  // The /d trace shows how far each definition was read. A target that does not exist has the
  // stamp 0, and A.C shows the same stamp under both programs.
  EXPECT_EQ(run.out, banner + lf({"Processing " + d + "\\P.EXE", "      Dts for " + d + "\\P.EXE=0",
                                  " from source " + d + "\\A.C", "      Dts for " + d + "\\A.C=730829642",
                                  "Processing " + d + "\\P.EXE", "Duplicate target",
                                  "Skipping to next target", "Processing " + d + "\\Q.EXE",
                                  "      Dts for " + d + "\\Q.EXE=0", " from source " + d + "\\A.C",
                                  "      Dts for " + d + "\\A.C=730829642",
                                  "Aborting due to errors above"}));
  // A duplicate is an error and not a warning: the run aborts although the other definitions are
  // sound.
  EXPECT_EQ(run.code, 99);
}

// No qxlibsin is written here. Each of the two programs gives its own warning, and the run still
// ends with code 0.
TEST(QxbldReadTargets, MissingLibraryListIsWarnedForEveryExe) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("A.C", "x\r\n", old_time());
  p.tree.write("qxbldin", "P.EXE A.C ;\r\nQ.EXE A.C A.C ;\r\n");
  QxbldRun run = p.run("/RN /HD");
  EXPECT_EQ(run.out, banner + lf({"Warning:Cannot find file " + d + "\\qxlibsin",
                                  "Warning:Cannot find file " + d + "\\qxlibsin",
                                  "Use QXVIEWG.bat to Display Include Analysis (" + d + "\\qxbldg.ht)", ""}));
  EXPECT_EQ(run.code, 0);
  // The source named twice in Q has one cell there, and one in P.
  std::string card = p.tree.read("qxbldg.ht");
  // The text from the heading to "Using" is matched in one piece, so a second cell for A.C would
  // make the search fail.
  EXPECT_NE(card.find("#" + d + "\\Q.EXE# HT 3 1 22 80 2 15\r\n\r\n Contains Source:\r\n  #*" + d +
                      "\\A.C*#\r\n\r\n Using"),
            std::string::npos);
  EXPECT_NE(card.find("#" + d + "\\P.EXE# HT 3 1 22 80 2 15\r\n\r\n Contains Source:\r\n  #*" + d +
                      "\\A.C*#\r\n\r\n Using"),
            std::string::npos);
}

}  // namespace
