// qxbld and qxview in a real terminal on the real C program of
// tests/make/realcode, as a user walks its analysis: from the library's card
// to a source, whose card names the headers it includes the ways C writes
// them ("#  include" inside a conditional, "  #include" indented).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/machine/temp_tree.h"

namespace {

// Clicks the text where the screen shows it and waits for what it leads to.
void follow(TmuxSession &s, const std::string &button, const std::string &then) {
  int col = 0, row = 0;
  ASSERT_TRUE(s.find(button, col, row)) << button << "\n" << s.screen_text();
  s.click(col, row);
  ASSERT_TRUE(s.wait_for(then)) << button << " did not show " << then << "\n" << s.screen_text();
}

TEST(RealCodeTerminal, TheAnalysisShowsHeadersIncludedAsCWritesThem) {
  TempTree t;
  std::filesystem::copy(QX_SOURCE_DIR "/tests/make/realcode", t.root(), std::filesystem::copy_options::recursive);
  TmuxSession s(std::string("\"") + QX_BIN_DIR + "/qxbld\" /RN /HD && \"" + QX_BIN_DIR + "/qxview\" qxbldg.ht 2",
                t.root(), std::string("QXKIT='") + QX_BIN_DIR + "'");
  ASSERT_TRUE(s.wait_for("Processed LIB Targets:")) << s.screen_text();
  follow(s, "CALC.LIB", "Contains Source:");
  follow(s, "NUMFMT.C", "digits.h");
  s.keys("Escape");
  ASSERT_TRUE(s.wait_for("FUNC.C")) << s.screen_text();
  follow(s, "FUNC.C", "bitops.h");
  follow(s, "bitops.h", "NONE");
}

}  // namespace
