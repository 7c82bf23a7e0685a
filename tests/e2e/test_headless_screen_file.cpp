// A headless run of qxview whose screen file cannot be written: the user is
// told which file, and the run ends with status 1 before it reads a key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/machine/temp_tree.h"
#include "tests/viewer/run_qxview.h"

namespace {

TEST(HeadlessScreenFile, OneThatCannotBeWrittenIsNamedAndNoKeyIsRead) {
  TempTree t;
  t.write("card.ht", "#QXBLD Documentation# HT 2 5 10 50 1 15\n  A card to print.\n");
  std::string screen = t.path("missing-directory/screen.txt");
  // F2 then y would print the card into print.tmp, had a key been read.
  QxviewRun run = run_qxview({"card.ht", "1"}, t.root(),
                             {"QX_HEADLESS=1", "QX_KEYS=F2 y Esc y", "QX_SCREEN=" + screen,
                              "QXPRINTER=" + t.path("printer")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(screen), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
  EXPECT_FALSE(std::filesystem::exists(t.path("print.tmp")));
  EXPECT_EQ(run.out.find("Completion"), std::string::npos) << run.out;
}

}  // namespace
