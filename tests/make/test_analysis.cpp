// The analysis card file qxbldg.ht, the display batch file qxviewg.bat and
// the closing lines of a run with an analysis.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "tests/make/card_check.h"
#include "tests/make/qxbld_run.h"

namespace {

// The card file with its "Run on:" line checked and taken out.
std::string without_run_date(const std::string &card) {
  // Checks the shape of the stamp, not its time, since that changes with each run. The line ends
  // on both sides belong to the match, so the stamp must fill a line of its own.
  static const std::regex run_on("\r\nRun on: [A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\r\n");
  std::smatch m;
  // A card without a well-formed stamp comes back as a message holding the card, so the caller's
  // comparison fails and shows the text.
  if (!std::regex_search(card, m, run_on)) return "no Run on line in: " + card;
  // Puts back both line ends the match took, so the surrounding lines keep their places.
  return m.prefix().str() + "\r\nRun on: -\r\n" + m.suffix().str();
}

// Compares the whole card file for a short chain of one EXE, one source and one header, so a
// change in the order of cards or in an empty line shows here first.
TEST(QxbldAnalysis, OneExeAndNoLibrary) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "PROG.EXE MAIN.C ;\r\n");
  p.tree.write("MAIN.C", "#include \"A.H\"\r\n", old_time());
  p.tree.write("A.H", "int a;\r\n", old_time());
  QxbldRun run = p.run("/HD");
  EXPECT_EQ(run.code, 0);
  // The numbers closing a card's header line depend on its kind: 2 15 for an EXE, 7 9 for a source
  // and 8 11 for an include. An empty list is written as NONE between empty lines.
  EXPECT_EQ(without_run_date(p.tree.read("qxbldg.ht")),
            crlf({"#QXBLD Analysis# HT 1 1 24 80 3 15", "Run on: -", "", " From #*Input File*# = " + d + "\\qxbldin",
                  "", " Processed EXE Targets:", "  #*" + d + "\\PROG.EXE*#", "", " Processed LIB Targets:", "",
                  "     NONE", "", "", "#Input File# HT 3 1 22 80 7 11", " PROG.EXE MAIN.C ;", "",
                  "#" + d + "\\PROG.EXE# HT 3 1 22 80 2 15", "", " Contains Source:", "  #*" + d + "\\MAIN.C*#", "",
                  " Using Libraries:", "", "     NONE", "", "#" + d + "\\MAIN.C# HT 3 1 22 80 7 9", "", " Includes:",
                  "  #*" + d + "\\A.H*#", "", "#" + d + "\\A.H# HT 3 1 22 80 8 11", "", " Includes:", "", "     NONE"}));
  EXPECT_EQ(run.out, banner + lf({"Use QXVIEWG.bat to Display Include Analysis (" + d + "\\qxbldg.ht)", ""}));
}

// X.LIB is used by P.EXE but is no target of its own. It must still get a card, because P.EXE's
// card has a button for it, and that card says NOT DEFINED.
TEST(QxbldAnalysis, LibrariesNamedOnlyAfterUsingAreNotDefined) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "a\r\n", old_time());
  p.tree.write("B.C", "b\r\n", old_time());
  // USING is taken in lower case and without a blank behind it: usingx.lib is read as the library
  // X.LIB.
  p.tree.write("qxbldin", "P.EXE A.C usingx.lib ;\r\nL.LIB B.C ;\r\n");
  EXPECT_EQ(p.run("/RN /HD").code, 0);
  std::string card = without_run_date(p.tree.read("qxbldg.ht"));
  // Joining the end of the list to the next card's header makes this fail if X.LIB were listed
  // behind L.LIB.
  EXPECT_NE(card.find(crlf({" Processed LIB Targets:", "  #*" + d + "\\L.LIB*#", "", ""}) + "#Input File#"),
            std::string::npos);
  EXPECT_NE(card.find(crlf({"#" + d + "\\P.EXE# HT 3 1 22 80 2 15", "", " Contains Source:", "  #*" + d + "\\A.C*#",
                            "", " Using Libraries:", "  #*" + d + "\\X.LIB*#", ""})),
            std::string::npos);
  EXPECT_NE(card.find(crlf({"#" + d + "\\L.LIB# HT 3 1 22 80 6 14", "", " Contains Source:", "  #*" + d + "\\B.C*#",
                            "", "#" + d + "\\X.LIB# HT 3 1 22 80 6 14", "", "", "  NOT DEFINED", ""})),
            std::string::npos);
}

TEST(QxbldAnalysis, InputLinesAreCopiedBehindABlank) {
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "a\r\n", old_time());
  // A line longer than the viewer's line goes over in pieces of 146
  // characters, each behind its blank on a line of its own; a last line
  // without its line end stays without one.
  std::string long_line = "P.EXE" + std::string(300, ' ') + "A.C";
  // The first line has 5 + 300 + 3 = 308 characters, so its pieces are 146, 146 and 16 long.
  p.tree.write("qxbldin", long_line + "\r\n;");
  EXPECT_EQ(p.run("/RN /HD").code, 0);
  std::string card = p.tree.read("qxbldg.ht");
  // One line end parts the semicolon from the next card. An input line with a line end of its own
  // is followed by an empty line there, as in OneExeAndNoLibrary.
  EXPECT_NE(card.find(crlf({"#Input File# HT 3 1 22 80 7 11", " " + long_line.substr(0, 146),
                            " " + long_line.substr(146, 146), " " + long_line.substr(292)}) +
                      " ;\r\n#"),
            std::string::npos);
  EXPECT_EQ(card_faults(card, "QXBLD Analysis"), std::vector<std::string>{});
}

TEST(QxbldAnalysis, EveryButtonLeadsToACard) {
  Project p;
  p.tree.write("qxlibsin", "");
  // Mixes the ways a file gets a card: MAIN.C is shared by two EXEs, L.LIB is both used and built,
  // OTHER.LIB is only used, and LIB\*.C brings in sources by wildcard.
  p.tree.write("qxbldin", "P.EXE MAIN.C USING LIB\\L.LIB OTHER.LIB ;\r\nQ.EXE MAIN.C B.C ;\r\nLIB\\L.LIB LIB\\*.C ;\r\n");
  p.tree.write("MAIN.C", "#include \"A.H\"\r\n#include \"INC\\C.H\"\r\n", old_time());
  p.tree.write("B.C", "#include \"A.H\"\r\n", old_time());
  // A.H includes itself, and further down C.H and D.H include each other, so the run ends only if
  // headers already seen are not followed again.
  p.tree.write("A.H", "#include \"A.H\"\r\n", old_time());
  p.tree.write("INC/C.H", "#include \"D.H\"\r\n", old_time());
  p.tree.write("INC/D.H", "#include \"C.H\"\r\n", old_time());
  p.tree.write("LIB/X.C", "#include \"INC\\C.H\"\r\n", old_time());
  p.tree.write("LIB/Y.C", "", old_time());
  QxbldRun run = p.run("/HD");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(card_faults(p.tree.read("qxbldg.ht"), "QXBLD Analysis"), std::vector<std::string>{});
}

// One pair of lengths for a directory and a header name, with the card name expected for the two
// together.
struct LongNameCase {
  const char *what;
  size_t dir_length;   // of the directory written in the source's include line
  size_t name_length;  // of the name the header includes it by, which takes that directory
  std::string card;    // the card name of the two, when it is not their full name
};

// A header named without a directory takes its includer's, so full names
// grow past what a card header line holds; those cards get short names that
// fit, and show the full name in lines of the card's width.
TEST(QxbldAnalysis, LongIncludeNamesGetCardsThatFit) {
  // The limit is 127 characters: 25 + 102 still serves as the card's name, while 26 + 102 = 128 is
  // shortened. The short name drops the directory and keeps the header's own name, here 8 + 102 =
  // 110 characters.
  const LongNameCase cases[] = {
      {"as long as a card name may be", 25, 102, ""},
      {"one longer", 26, 102, "[1] ...\\" + std::string(100, 'Y') + ".H"},
      {"far longer", 113, 107, "[1] ...\\" + std::string(105, 'Y') + ".H"},
  };
  for (const LongNameCase &c : cases) {
    // A fresh project for each case makes the numbering of short names start at [1] again.
    Project p;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", "PROG.EXE MAIN.C ;\r\n");
    // The directory as written, and the name of the header it leads to.
    std::string dir = "D" + std::string(c.dir_length - 2, 'd') + "\\";
    // Both lengths count every character: the directory's D and closing backslash, and the name's
    // ".H".
    std::string name = std::string(c.name_length - 2, 'Y') + ".H";
    p.tree.write("MAIN.C", "#include \"" + dir + "X.H\"\r\n", old_time());
    // The tree's paths use slashes, so the backslash that ends dir is cut off before the name is
    // joined on.
    p.tree.write(dir.substr(0, dir.size() - 1) + "/X.H", "#include \"" + name + "\"\r\n", old_time());
    p.tree.write(dir.substr(0, dir.size() - 1) + "/" + name, "", old_time());
    QxbldRun run = p.run("/RN /HD");
    ASSERT_EQ(run.code, 0) << c.what << run.out;
    std::string ht = p.tree.read("qxbldg.ht");
    EXPECT_EQ(card_faults(ht, "QXBLD Analysis"), std::vector<std::string>{}) << c.what;
    std::string full = dir + name;
    std::string card = c.card.empty() ? full : c.card;
    // The button in the includer's card must carry the same short name as the card it leads to.
    EXPECT_NE(ht.find("  #*" + card + "*#\r\n"), std::string::npos) << c.what;
    std::vector<std::string> lines = card_lines(ht, "#" + card + "# HT 3 1 22 80 8 11");
    std::vector<std::string> expected{"#" + card + "# HT 3 1 22 80 8 11"};
    // Only a shortened card repeats the full name, 78 characters to a line: 128 characters make
    // lines of 78 and 50, and 220 make 78, 78 and 64.
    for (size_t at = 0; !c.card.empty() && at < full.size(); at += 78) expected.push_back(" " + full.substr(at, 78));
    for (const char *line : {"", " Includes:", "", "     NONE"}) expected.push_back(line);
    EXPECT_EQ(lines, expected) << c.what;
  }
}

TEST(QxbldAnalysis, LongNamesWithTheSameEndGetCardsOfTheirOwn) {
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "PROG.EXE MAIN.C ;\r\n");
  // Each full name has 61 + 1 + 102 = 164 characters, and the last 102 are the same for both.
  // Without the number in front, the two short names would be equal and one card would hide the
  // other.
  std::string name = std::string(100, 'Y') + ".H";
  std::string main_c;
  for (const char *top : {"A", "B"}) {
    std::string dir = std::string(top) + std::string(60, 'd');
    main_c += "#include \"" + dir + "\\X.H\"\r\n";
    p.tree.write(dir + "/X.H", "#include \"" + name + "\"\r\n", old_time());
    p.tree.write(dir + "/" + name, "", old_time());
  }
  p.tree.write("MAIN.C", main_c, old_time());
  ASSERT_EQ(p.run("/RN /HD").code, 0);
  std::string ht = p.tree.read("qxbldg.ht");
  EXPECT_EQ(card_faults(ht, "QXBLD Analysis"), std::vector<std::string>{});
  // Numbered in the order of discovery: A's header first.
  for (const char *n : {"[1]", "[2]"}) {
    std::vector<std::string> lines = card_lines(ht, std::string("#") + n + " ...\\" + name + "#");
    // Stops the test before lines[1] to lines[3] are read from a card that was not found or is too
    // short.
    ASSERT_GT(lines.size(), 4u) << n;
    // n[1] is the digit inside the brackets, which tells whether the full name starts with
    // directory A or B.
    std::string full = (n[1] == '1' ? "A" : "B") + std::string(60, 'd') + "\\" + name;
    // The 164 characters of the full name fill lines of 78, 78 and 8.
    EXPECT_EQ(lines[1], " " + full.substr(0, 78)) << n;
    EXPECT_EQ(lines[2], " " + full.substr(78, 78)) << n;
    EXPECT_EQ(lines[3], " " + full.substr(156)) << n;
  }
}

TEST(QxbldAnalysis, ViewerWalksToACardOfALongName) {
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "PROG.EXE MAIN.C ;\r\n");
  // The full name has 100 + 1 + 42 = 143 characters, more than the 127 a card name may have.
  std::string dir = "D" + std::string(99, 'd');
  std::string name = std::string(40, 'Y') + ".H";
  p.tree.write("MAIN.C", "#include \"" + dir + "\\X.H\"\r\n", old_time());
  p.tree.write(dir + "/X.H", "#include \"" + name + "\"\r\n", old_time());
  p.tree.write(dir + "/" + name, "", old_time());
  ASSERT_EQ(p.run("/RN /HD").code, 0);
  // Down to the EXE's button, then the first button of each card down to
  // the header whose full name is too long for its card's name.
  std::vector<std::string> rows = view_analysis(p, "Down Enter Enter Enter Enter");
  ASSERT_GT(rows.size(), 8u);
  std::string full = dir + "\\" + name;
  // Of the 143 characters, the last 127 - 8 = 119 are kept, and the tail then starts at the first
  // backslash among them. That leaves the backslash and the 42 characters of the header's name.
  std::string tail = full.substr(full.size() - (127 - 8));
  tail = tail.substr(tail.find('\\'));
  // The prefix and the tail make 7 + 43 = 50 characters, so the cut at 50 still compares the whole
  // short name and ignores what follows it in the row.
  EXPECT_EQ(rows[2].substr(0, 50), ("[1] ..." + tail).substr(0, 50));
  EXPECT_EQ(rows[3], " " + full.substr(0, 78));
  // The second line holds the remaining 65 characters, which moves the list of includes down to
  // row 6.
  EXPECT_EQ(rows[4], " " + full.substr(78));
  EXPECT_EQ(rows[6], " Includes:");
  EXPECT_EQ(rows[8], "     NONE");
}

TEST(QxbldAnalysis, ViewerWalksFromTheAnalysisCardDownTheIncludeTree) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "PROG.EXE MAIN.C ;\r\n");
  p.tree.write("MAIN.C", "#include \"A.H\"\r\n", old_time());
  p.tree.write("A.H", "#include \"B.H\"\r\n", old_time());
  p.tree.write("B.H", "", old_time());
  ASSERT_EQ(p.run("/RN /HD").code, 0);
  // Down to the EXE's button, then the first button of each card: the
  // source, its include, and the include's include.
  std::vector<std::string> rows = view_analysis(p, "Down Enter Enter Enter Enter");
  ASSERT_GT(rows.size(), 6u);
  // This name fits, so the card shows it once as its title, and the list of includes stands two
  // rows higher than on the card of a long name.
  EXPECT_EQ(rows[2], d + "\\B.H");
  EXPECT_EQ(rows[4], " Includes:");
  EXPECT_EQ(rows[6], "     NONE");
}

TEST(QxbldAnalysis, DocumentationCardsAreAllReachable) {
  TempTree tree;
  // Binary mode keeps the CR LF pairs as they are in the file, which the last check depends on.
  std::ifstream in(QX_SOURCE_DIR "/kit/qxbld.doc", std::ios::binary);
  std::string doc((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(card_faults(doc, "QXBLD Documentation"), std::vector<std::string>{});
  // The first line feed must directly follow a carriage return. A text without line ends fails
  // too, since npos + 1 wraps to 0 and so differs from npos.
  EXPECT_EQ(doc.find('\n'), doc.find("\r\n") + 1);
}

TEST(QxbldAnalysis, CardNameWithHashIsRefused) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  // Card headers and buttons are enclosed in '#', so a name containing one could not be told from
  // its own end.
  p.tree.write("A#1.C", "a\r\n", old_time());
  p.tree.write("qxbldin", "P.EXE A#1.C ;\r\n");
  QxbldRun run = p.run("/HD");
  EXPECT_EQ(run.out, banner + lf({"QXBLD ERROR - Name refused (special character)= " + d + "\\A#1.C",
                                  "Aborting due to errors above"}));
  EXPECT_EQ(run.code, 99);
  // Without an analysis the name harms nothing.
  EXPECT_EQ(p.run().code, 0);
}

struct ViewCase {
  const char *what;
  bool viewer_beside;  // a qxview beside the make utility
  bool viewer_here;    // an executable qxview in the current directory
  std::string view_batch;
};

TEST(QxbldAnalysis, ViewBatchStartsTheViewerOrSaysItIsMissing) {
  Project p;
  const std::string &d = p.d;
  std::string bin = dos(p.tree.path("bin"));
  const ViewCase cases[] = {
      {"viewer found", true, false, "@echo off\r\n" + bin + "\\qxview.exe " + d + "\\qxbldg.ht 2"},
      {"viewer missing", false, false, "@echo off\r\necho Unable to find program qxview.exe"},
      // One that came with the project is not started.
      {"viewer only in the current directory", false, true, "@echo off\r\necho Unable to find program qxview.exe"},
      {"viewer beside and in the current directory", true, true,
       "@echo off\r\n" + bin + "\\qxview.exe " + d + "\\qxbldg.ht 2"},
  };
  std::filesystem::create_directories(p.tree.path("bin"));
  std::filesystem::copy_file(QX_BIN_DIR "/qxbld", p.tree.path("bin/qxbld"));
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "a\r\n", old_time());
  p.tree.write("qxbldin", "P.EXE A.C ;\r\n");
  for (const ViewCase &c : cases) {
    for (auto [there, wanted] : {std::pair{"bin/qxview", c.viewer_beside}, {"qxview", c.viewer_here}}) {
      if (!wanted) {
        std::filesystem::remove(p.tree.path(there));
        continue;
      }
      p.tree.write(there, "#!/bin/sh\n");
      std::filesystem::permissions(p.tree.path(there), std::filesystem::perms::owner_all);
    }
    QxbldRun run =
        run_qxbld(p.tree.root(), "/HD", env_var("QXKIT", p.kit) + " PATH=/usr/bin:/bin", p.tree.path("bin/qxbld"));
    EXPECT_EQ(run.code, 0) << c.what;
    EXPECT_EQ(p.tree.read("qxviewg.bat"), c.view_batch) << c.what;
  }
}

TEST(QxbldAnalysis, ShowModeEndsTheBatchFileWithTheDisplay) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "a\r\n", old_time());
  // The dates rise from source to object to EXE, so nothing is out of date and the batch file
  // holds just the notice and the display lines.
  p.tree.write("OBJ/A.OBJ", "o", mid_time());
  p.tree.write("P.EXE", "e", new_time());
  p.tree.write("qxbldin", "P.EXE A.C ;\r\n");
  QxbldRun run = p.run("/HY");
  EXPECT_EQ(run.out, banner + "Nothing to Compile/Lib/Link\n");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(p.batch(), p.header() + crlf({"echo Nothing to Compile/Lib/Link", "echo Hit enter to display analysis",
                                          "pause", "call " + d + "\\qxviewg",
                                          "echo Use QXVIEWG.BAT to repeat view of analysis"}));
  // An aborted run shows nothing.
  p.tree.write("qxbldin", "P.EXE A.C B.C ;\r\n");
  // B.C was never written, and naming it as a source is what ends this run with 99.
  run = p.run("/HY");
  EXPECT_EQ(run.code, 99);
  EXPECT_EQ(p.batch(), p.header() + crlf({"echo Source file not found= " + d + "\\B.C",
                                          "echo Aborting due to errors above"}));
}

}  // namespace
