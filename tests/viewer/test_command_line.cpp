// The command line of qxview: usage and argument errors are printed on
// standard output before any screen change and end with status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/machine/temp_tree.h"
#include "tests/viewer/run_qxview.h"

namespace {

const std::string kUsage =
    "\nUsage QXVIEW <filename> <number>"
    "\n   number = 1 for QXBLD documentation"
    "\n            2 for QXBLD analysis\n"
    "\n   usually file is QXBLD.DOC for documentation"
    "\n                   QXVIEWG.HT for analysis\n";

struct ArgumentCase {
  std::vector<std::string> args;
  std::string out;
};

TEST(CommandLine, RejectedArgumentsPrintUsageAndEndWithStatus1) {
  const std::string long_name(81, 'n');
  const ArgumentCase cases[] = {
      {{}, kUsage},
      {{"?"}, kUsage},
      {{"?anything"}, kUsage},
      {{"file", "?"}, kUsage},
      {{"file", "1", "?"}, kUsage},
      {{"file", "3"}, "\nSecond arg to QXVIEW should be 1 or 2\nInvalid parameter 3" + kUsage},
      {{"file", "12"}, "\nSecond arg to QXVIEW should be 1 or 2\nInvalid parameter 12" + kUsage},
      {{"file", ""}, "\nSecond arg to QXVIEW should be 1 or 2\nInvalid parameter " + kUsage},
      // The walk stops at the first rejected argument.
      {{"file", "3", "x"}, "\nSecond arg to QXVIEW should be 1 or 2\nInvalid parameter 3" + kUsage},
      {{"file", "2", "x", "?", "y"}, "\nIgnoring extra argument x" + kUsage},
      // A file name longer than its 80-character field is refused, not cut.
      {{long_name, "1"}, "\nInvalid parameter " + long_name + kUsage},
  };
  TempTree t;
  for (const ArgumentCase &c : cases) {
    std::string shown;
    for (const std::string &a : c.args) shown += "[" + a + "]";
    QxviewRun run = run_qxview(c.args, t.root());
    EXPECT_EQ(run.out, c.out) << shown;
    EXPECT_EQ(run.err, "") << shown;
    EXPECT_EQ(run.status, 1) << shown;
  }
}

TEST(CommandLine, HelpAndVersionEndWithStatus0) {
  TempTree t;
  QxviewRun help = run_qxview({"--help"}, t.root());
  EXPECT_EQ(help.out, kUsage);
  EXPECT_EQ(help.status, 0);
  QxviewRun version = run_qxview({"--version"}, t.root());
  EXPECT_EQ(version.out, "qxview (QX toolkit) 1.0\n");
  EXPECT_EQ(version.status, 0);
  // Met after a rejected argument, it is not reached.
  QxviewRun late = run_qxview({"file", "3", "--help"}, t.root());
  EXPECT_EQ(late.out, "\nSecond arg to QXVIEW should be 1 or 2\nInvalid parameter 3" + kUsage);
  EXPECT_EQ(late.status, 1);
}

}  // namespace
