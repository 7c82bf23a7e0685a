// qxbld /S on real C code whose names do not fit DOS: tests/make/cjson, part
// of cJSON (mixed-case names, underscores, a library and its programs in
// three directories).  It builds with qxbld /S /I. and sh qxbldg.sh, and the
// programs do what the same sources built by hand do; a second run finds
// nothing to do.  In every scenario (nothing changed, or each C file of the
// tree touched in turn), qxbld compiles, archives and links what "make -n"
// does on a Makefile made from "gcc -MM", as
// tests/make/realcode/reference.sh gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/make/card_check.h"
#include "tests/make/make_scenarios.h"
#include "tests/make/qxbld_run.h"
#include "tests/make/script_project.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixture = QX_SOURCE_DIR "/tests/make/cjson";
const std::string kReference = QX_SOURCE_DIR "/tests/make/realcode/reference.sh";

// A copy of the fixture, every file of one old time.
struct Code {
  TempTree tree;
  std::string dir = tree.path("cjson");
  Code() {
    fs::copy(kFixture, dir, fs::copy_options::recursive);
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) tree.set_mtime(fs::relative(e.path(), tree.root()), local_time(2024, 3, 4, 9, 0, 0));
  }
  QxbldRun qxbld(const std::string &args = "/S /I.") const { return run_qxbld(dir, args); }
  QxbldRun build() const { return run_qxbld(dir, "qxbldg.sh", "", "/bin/sh"); }
  std::string read(const std::string &rel) const { return tree.read("cjson/" + rel); }
};

// The steps of qxbldg.sh in the form reference.sh gives make's: "compile
// NAME.EXT" (sorted), then "archive NAME.EXT", then "link NAME.EXT" (each
// sorted too).
std::string steps_of(const std::string &script) {
  std::vector<std::string> kinds[3];
  for (const auto &call : script_calls(script, "qx_compile")) kinds[0].push_back("compile " + call[1] + call[2]);
  for (const auto &call : script_calls(script, "qx_library")) kinds[1].push_back("archive " + call[2] + call[4]);
  for (const auto &call : script_calls(script, "qx_link")) kinds[2].push_back("link " + call[2] + call[3]);
  std::string steps;
  for (std::vector<std::string> &kind : kinds) {
    std::sort(kind.begin(), kind.end());
    for (const std::string &step : kind) steps += step + "\n";
  }
  return steps;
}

TEST(QxbldHostCode, LibraryAndProgramsWithHostNamesBuildAndRunAsBuiltByHand) {
  if (!have_compiler()) GTEST_SKIP() << "no C compiler cc on this host";
  Code code;
  QxbldRun run = code.qxbld();
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out, banner);
  QxbldRun built = code.build();
  ASSERT_EQ(built.code, 0) << built.out;
  EXPECT_EQ(built.out.substr(built.out.rfind("Processing Complete")),
            "Processing Complete: compiled 6, archived 2, linked 3; log in " + code.dir + "/makeoutg\n");
  // The programs do what the sources built by hand do.
  ASSERT_EQ(shell(code.dir, "cc -o by_hand_read fuzzing/afl.c cJSON.c -lm && cc -o by_hand_test test.c cJSON.c -lm")
                .code,
            0);
  QxbldRun read = shell(code.dir, "fuzzing/cjson_read.exe sample.json yes");
  EXPECT_EQ(read.code, 0);
  EXPECT_NE(read.out.find("\"text\":\t\"a\\\"b\\\\c\""), std::string::npos) << read.out;
  EXPECT_EQ(read.out, shell(code.dir, "./by_hand_read sample.json yes").out);
  EXPECT_EQ(shell(code.dir, "./cJSON_test.exe").out, shell(code.dir, "./by_hand_test").out);
  QxbldRun unit = shell(code.dir, "tests/misc_utils_tests.exe");
  EXPECT_EQ(unit.code, 0);
  EXPECT_NE(unit.out.find("\nOK\n"), std::string::npos) << unit.out;
  // The objects are named after their sources as they stand on disk.
  EXPECT_TRUE(fs::exists(code.dir + "/OBJ/cJSON_Utils.OBJ"));
  EXPECT_TRUE(fs::exists(code.dir + "/tests/unity/src/OBJ/unity.OBJ"));
  // Everything is up to date, and the script does nothing.
  run = code.qxbld();
  EXPECT_EQ(run.out, banner + "Nothing to Compile/Lib/Link\n");
  built = code.build();
  EXPECT_EQ(built.code, 0);
  EXPECT_EQ(built.out, code.dir + "/qxbldg.sh:QX Toolkit make utility for C programs\nNothing to Compile/Lib/Link\n");
  // The main header made newer rebuilds every program, which still runs.
  code.tree.set_mtime("cjson/cJSON.h", time(nullptr) + 60);
  ASSERT_EQ(code.qxbld().code, 0);
  EXPECT_EQ(steps_of(code.read("qxbldg.sh")),
            lf({"compile afl.c", "compile cJSON.c", "compile cJSON_Utils.c", "compile misc_utils_tests.c",
                "compile test.c", "archive libcjson.lib", "archive libcjson_utils.lib", "link cJSON_test.exe",
                "link cjson_read.exe", "link misc_utils_tests.exe"}));
  ASSERT_EQ(code.build().code, 0);
  EXPECT_EQ(shell(code.dir, "fuzzing/cjson_read.exe sample.json yes").out, read.out);
}

// The compile commands name every source as it stands on disk, with the
// include directory; the analysis has one card per file, whatever path led
// to it (unity_config.h is named by two, cJSON.c is a source that a header
// includes).
TEST(QxbldHostCode, CompileCommandsAndCardsNameEachFileAsItStandsOnDisk) {
  Code code;
  ASSERT_EQ(code.qxbld("/S /I. /RN /HD /W").code, 0);
  std::string commands = code.read("compile_commands.json");
  for (const char *source : {"cJSON.c", "cJSON_Utils.c", "test.c", "fuzzing/afl.c", "tests/misc_utils_tests.c",
                             "tests/unity/src/unity.c"})
    EXPECT_NE(commands.find("\"file\": \"" + code.dir + "/" + source + "\""), std::string::npos) << source;
  size_t entries = 0;
  for (size_t at = 0; (at = commands.find("\"-I" + code.dir + "\"", at)) != std::string::npos; ++at) ++entries;
  EXPECT_EQ(entries, 6u);
  std::string cards = code.read("qxbldg.ht");
  EXPECT_EQ(card_faults(cards, "QXBLD Analysis"), std::vector<std::string>{});
  std::multiset<std::string> names;
  std::istringstream in(cards);
  for (std::string line; std::getline(in, line);)
    if (line.size() > 1 && line[0] == '#') names.insert(line.substr(0, line.find('#', 1)));
  for (const std::string &name : names) EXPECT_EQ(names.count(name), 1u) << name;
  const std::string d = dos(code.dir);
  EXPECT_EQ(card_lines(cards, "#" + d + "\\tests\\unity\\examples\\unity_config.h# HT"),
            std::vector<std::string>({"#" + d + "\\tests\\unity\\examples\\unity_config.h# HT 3 1 22 80 8 11", "",
                                      " Includes:", "", "     NONE", "", " Included by:",
                                      "  #*" + d + "\\tests\\misc_utils_tests.c*#",
                                      "  #*" + d + "\\tests\\unity\\src\\unity_internals.h*#"}));
  std::vector<std::string> source = card_lines(cards, "#" + d + "\\cJSON.c# HT");
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(source[0], "#" + d + "\\cJSON.c# HT 3 1 22 80 7 9");
  EXPECT_NE(std::find(source.begin(), source.end(), "  #*" + d + "\\tests\\common.h*#"), source.end());
}

// One scenario in a copy of its own.
ScenarioOutcome outcome_of(const std::string &scenario) {
  Code code;
  ScenarioOutcome o;
  o.make = shell(code.dir, "sh " + kReference + " scenario " + scenario + " " + code.dir + " 2>&1").out;
  o.run = code.qxbld();
  o.qxbld = steps_of(code.read("qxbldg.sh"));
  return o;
}

TEST(QxbldHostCode, EveryScenarioBuildsWhatMakeBuilds) {
  std::vector<std::string> scenarios = {"nothing"};
  for (const fs::directory_entry &e : fs::recursive_directory_iterator(kFixture)) {
    std::string ext = e.path().extension();
    if (ext == ".c" || ext == ".h") scenarios.push_back("touch:" + fs::relative(e.path(), kFixture).string());
  }
  ASSERT_EQ(scenarios.size(), 13u);
  expect_the_steps_of_make(scenarios, outcome_of);
}

}  // namespace
