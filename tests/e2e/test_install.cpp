// An install into an empty prefix works from any directory with no setting:
// the programs in bin/ find the kit, qxbld ?? opens the documentation in
// qxview, and F1 there finds the help file; the kit's scripts can run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/machine/temp_tree.h"
#include "tests/viewer/run_qxview.h"

namespace {

TEST(Install, FreshPrefixFindsTheKitFromAnyDirectory) {
  TempTree t;
  std::string prefix = t.path("prefix");
  std::string install = std::string("'") + QX_CMAKE_COMMAND + "' --install '" + QX_BUILD_DIR +
                        "' --prefix '" + prefix + "' >/dev/null";
  ASSERT_EQ(system(install.c_str()), 0);
  t.write("elsewhere/.keep", "");
  std::string elsewhere = t.path("elsewhere");

  QxviewRun version = run_qxview({"--version"}, elsewhere, {}, prefix + "/bin/qxview");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("qxview"), std::string::npos);

  std::string screen = elsewhere + "/screen";
  QxviewRun docs = run_qxview({"??"}, elsewhere,
                              {"QX_HEADLESS=1", "QX_KEYS=F1", "QX_SCREEN=" + screen},
                              prefix + "/bin/qxbld");
  EXPECT_NE(docs.out.find("Keyboard input ended"), std::string::npos) << docs.out;
  std::string shown = read_whole_file(screen);
  EXPECT_EQ(shown.rfind("QXBLD Documentation", 0), 0u) << shown;
  EXPECT_NE(shown.find("HT Help"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("is missing"), std::string::npos) << shown;

  // The kit's shell scripts for qxbldg.sh are installed as programs.
  for (const char *script : {"qxcomp", "qxlib", "qxlink"})
    EXPECT_EQ(access((prefix + "/lib/qx/" + script).c_str(), X_OK), 0) << script;
}

}  // namespace
