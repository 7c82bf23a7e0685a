// qxbld's analysis with /W read in the viewer in an 80 x 25 terminal, as a
// person reads it: why a source is compiled, down the include path to the
// newer header, and up again from there to what includes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

// The screen's text with every run of blanks and line ends as one blank, so
// that a line cut to the card's width reads as one.
std::string flowing(const std::string &screen) {
  std::string text;
  for (char c : screen) {
    bool blank = c == ' ' || c == '\n';
    if (!blank || (!text.empty() && text.back() != ' ')) text += blank ? ' ' : c;
  }
  return text;
}

TEST(AnalysisTerminal, WhyLinesLeadDownTheIncludePathAndBackUp) {
  TempTree t;
  t.write("qxbldin", "PROG.EXE MAIN.C ;\r\n");
  t.write("qxlibsin", "");
  t.write("MAIN.C", "#include \"A.H\"\r\n", local_time(1994, 4, 12, 14, 30, 20));
  t.write("A.H", "#include \"B.H\"\r\n", local_time(1994, 4, 12, 14, 30, 20));
  t.write("B.H", "", local_time(1995, 6, 1, 9, 0, 0));
  t.write("OBJ/MAIN.OBJ", "o", local_time(1995, 1, 2, 8, 0, 0));
  t.write("PROG.EXE", "e", local_time(1995, 6, 1, 9, 0, 0));
  t.write("kit/qxcomp.bat", "rem\r\n");
  t.write("kit/qxlink.bat", "rem\r\n");
  std::string qxbld = "cd '" + t.root() + "' && QXKIT=kit '" QX_BIN_DIR "/qxbld' /W /HD >/dev/null";
  ASSERT_EQ(system(qxbld.c_str()), 0);
  std::string d = "C:";
  for (char c : t.root()) d += c == '/' ? '\\' : c;
  TmuxSession s("'" QX_BIN_DIR "/qxview' qxbldg.ht 2", t.root());
  ASSERT_TRUE(s.wait_for("Processed EXE Targets:")) << s.screen_text();
  // The EXE's card says why it is linked.
  s.keys("Down");
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("Using Libraries:")) << s.screen_text();
  EXPECT_NE(flowing(s.screen_text()).find(" Why: Link " + d + "\\PROG.EXE: source " + d + "\\MAIN.C is compiled " + d +
                                          "\\MAIN.C "),
            std::string::npos)
      << s.screen_text();
  // Its source's card says why that is compiled, the include path from it
  // down to the newer header as buttons: after A.H, which it includes,
  // come MAIN.C, A.H and B.H.
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("Includes:")) << s.screen_text();
  EXPECT_NE(flowing(s.screen_text())
                .find(" Why: Compile " + d + "\\MAIN.C: header " + d + "\\B.H (1995-06-01 09:00:00) is newer than " +
                      "object (1995-01-02 08:00:00): MAIN.C > A.H > B.H " + d + "\\MAIN.C " + d + "\\A.H " + d +
                      "\\B.H "),
            std::string::npos)
      << s.screen_text();
  for (int i = 0; i < 3; ++i) s.keys("Down");
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("Included by:")) << s.screen_text();
  int col, row;
  ASSERT_TRUE(s.find(d + "\\B.H", col, row));
  EXPECT_EQ(row, 2);
  // And up again: B.H is included by A.H, which MAIN.C includes.
  s.keys("Enter");
  ASSERT_TRUE(s.wait_for("  " + d + "\\MAIN.C")) << s.screen_text();
  ASSERT_TRUE(s.find(d + "\\A.H", col, row));
  EXPECT_EQ(row, 2);
  s.keys("Down");
  s.keys("Enter");
  EXPECT_TRUE(s.wait_for("Why:")) << s.screen_text();
  ASSERT_TRUE(s.find(d + "\\MAIN.C", col, row));
  EXPECT_EQ(row, 2);
}

}  // namespace
