// The analysis card file qxbldg.ht, the display batch file qxviewg.bat and
// the closing lines of a run with an analysis.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "tests/make/qxbld_run.h"

namespace {

// The card file with its "Run on:" line checked and taken out.
std::string without_run_date(const std::string &card) {
  static const std::regex run_on("\r\nRun on: [A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\r\n");
  std::smatch m;
  if (!std::regex_search(card, m, run_on)) return "no Run on line in: " + card;
  return m.prefix().str() + "\r\nRun on: -\r\n" + m.suffix().str();
}

TEST(QxbldAnalysis, OneExeAndNoLibrary) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "PROG.EXE MAIN.C ;\r\n");
  p.tree.write("MAIN.C", "#include \"A.H\"\r\n", old_time());
  p.tree.write("A.H", "int a;\r\n", old_time());
  QxbldRun run = p.run("/HD");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(without_run_date(p.tree.read("qxbldg.ht")),
            crlf({"#QXBLD Analysis# HT 1 1 24 80 3 15", "Run on: -", "", " From #*Input File*# = " + d + "\\qxbldin",
                  "", " Processed EXE Targets:", "  #*" + d + "\\PROG.EXE*#", "", " Processed LIB Targets:", "",
                  "     NONE", "", "", "#Input File# HT 3 1 22 80 7 11", " PROG.EXE MAIN.C ;", "",
                  "#" + d + "\\PROG.EXE# HT 3 1 22 80 2 15", "", " Contains Source:", "  #*" + d + "\\MAIN.C*#", "",
                  " Using Libraries:", "", "     NONE", "", "#" + d + "\\MAIN.C# HT 3 1 22 80 7 9", "", " Includes:",
                  "  #*" + d + "\\A.H*#", "", "#" + d + "\\A.H# HT 3 1 22 80 8 11", "", " Includes:", "", "     NONE"}));
  EXPECT_EQ(run.out, banner + lf({"Use QXVIEWG.bat to Display Include Analysis (" + d + "\\qxbldg.ht)", ""}));
}

TEST(QxbldAnalysis, LibrariesNamedOnlyAfterUsingAreNotDefined) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "a\r\n", old_time());
  p.tree.write("B.C", "b\r\n", old_time());
  p.tree.write("qxbldin", "P.EXE A.C usingx.lib ;\r\nL.LIB B.C ;\r\n");
  EXPECT_EQ(p.run("/RN /HD").code, 0);
  std::string card = without_run_date(p.tree.read("qxbldg.ht"));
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
  // A line longer than the copy's 249 characters goes over in two pieces.
  std::string long_line = "P.EXE" + std::string(300, ' ') + "A.C ;";
  p.tree.write("qxbldin", long_line + "\r\n");
  EXPECT_EQ(p.run("/RN /HD").code, 0);
  std::string card = p.tree.read("qxbldg.ht");
  EXPECT_NE(card.find("#Input File# HT 3 1 22 80 7 11\r\n " + long_line.substr(0, 249) + " " +
                      long_line.substr(249) + "\r\n\r\n#"),
            std::string::npos);
}

// The card file has the first card, and every button names a card of it.
void expect_buttons_lead_to_cards(const std::string &card_file, const std::string &first) {
  std::set<std::string> cards;
  std::vector<std::string> buttons;
  std::istringstream in(card_file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') cards.insert(line.substr(1, line.find('#', 1) - 1));
    for (size_t at = line.find("#*"); at != std::string::npos; at = line.find("#*", at + 2))
      buttons.push_back(line.substr(at + 2, line.find("*#", at) - at - 2));
  }
  EXPECT_TRUE(cards.count(first));
  for (const std::string &b : buttons) EXPECT_TRUE(cards.count(b)) << "button " << b;
}

TEST(QxbldAnalysis, EveryButtonLeadsToACard) {
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE MAIN.C USING LIB\\L.LIB OTHER.LIB ;\r\nQ.EXE MAIN.C B.C ;\r\nLIB\\L.LIB LIB\\*.C ;\r\n");
  p.tree.write("MAIN.C", "#include \"A.H\"\r\n#include \"INC\\C.H\"\r\n", old_time());
  p.tree.write("B.C", "#include \"A.H\"\r\n", old_time());
  p.tree.write("A.H", "#include \"A.H\"\r\n", old_time());
  p.tree.write("INC/C.H", "#include \"D.H\"\r\n", old_time());
  p.tree.write("INC/D.H", "#include \"C.H\"\r\n", old_time());
  p.tree.write("LIB/X.C", "#include \"INC\\C.H\"\r\n", old_time());
  p.tree.write("LIB/Y.C", "", old_time());
  QxbldRun run = p.run("/HD");
  EXPECT_EQ(run.code, 0) << run.out;
  expect_buttons_lead_to_cards(p.tree.read("qxbldg.ht"), "QXBLD Analysis");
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
  run_qxbld(p.tree.root(), "'" + d + "\\qxbldg.ht' 2",
            "QX_HEADLESS=1 " + env_var("QX_KEYS", "Down Enter Enter Enter Enter") + " " +
                env_var("QX_SCREEN", p.tree.path("screen.txt")),
            QX_BIN_DIR "/qxview");
  std::istringstream screen(p.tree.read("screen.txt"));
  std::vector<std::string> rows;
  for (std::string row; std::getline(screen, row);) rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
  ASSERT_GT(rows.size(), 6u);
  EXPECT_EQ(rows[2], d + "\\B.H");
  EXPECT_EQ(rows[4], " Includes:");
  EXPECT_EQ(rows[6], "     NONE");
}

TEST(QxbldAnalysis, DocumentationCardsAreAllReachable) {
  TempTree tree;
  std::ifstream in(QX_SOURCE_DIR "/kit/qxbld.doc", std::ios::binary);
  std::string doc((std::istreambuf_iterator<char>(in)), {});
  expect_buttons_lead_to_cards(doc, "QXBLD Documentation");
  EXPECT_EQ(doc.find('\n'), doc.find("\r\n") + 1);
}

TEST(QxbldAnalysis, CardNameWithHashIsRefused) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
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
  std::string view_batch;
};

TEST(QxbldAnalysis, ViewBatchStartsTheViewerOrSaysItIsMissing) {
  Project p;
  const std::string &d = p.d;
  std::string bin = dos(p.tree.path("bin"));
  const ViewCase cases[] = {
      {"viewer found", true, "@echo off\r\n" + bin + "\\qxview.exe " + d + "\\qxbldg.ht 2"},
      {"viewer missing", false, "@echo off\r\necho Unable to find program qxview.exe"},
  };
  std::filesystem::create_directories(p.tree.path("bin"));
  std::filesystem::copy_file(QX_BIN_DIR "/qxbld", p.tree.path("bin/qxbld"));
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "a\r\n", old_time());
  p.tree.write("qxbldin", "P.EXE A.C ;\r\n");
  for (const ViewCase &c : cases) {
    if (c.viewer_beside)
      p.tree.write("bin/qxview", "");
    else
      std::filesystem::remove(p.tree.path("bin/qxview"));
    QxbldRun run = run_qxbld(p.tree.root(), "/HD", env_var("QXKIT", p.kit), p.tree.path("bin/qxbld"));
    EXPECT_EQ(run.code, 0) << c.what;
    EXPECT_EQ(p.tree.read("qxviewg.bat"), c.view_batch) << c.what;
  }
}

TEST(QxbldAnalysis, ShowModeEndsTheBatchFileWithTheDisplay) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "a\r\n", old_time());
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
  run = p.run("/HY");
  EXPECT_EQ(run.code, 99);
  EXPECT_EQ(p.batch(), p.header() + crlf({"echo Source file not found= " + d + "\\B.C",
                                          "echo Aborting due to errors above"}));
}

}  // namespace
