// qxbldg.sh (qxbld /S): the calls of qxbldg.bat with host paths, the
// messages, and how the script runs its steps: compiles in parallel up to
// QX_JOBS, libraries and links after them, the first failure's status.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/make/script_project.h"

namespace {

// The sources M.C (library), A.C and B (no extension) of an EXE that uses
// the library, all out of date; A.C's options hold what a shell would act on.
void write_program(const ScriptProject &p) {
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE B A.C/C-O2|-DX$(id)`id` USING L.LIB ;\r\nL.LIB M.C ;\r\n");
  for (const char *name : {"B", "A.C", "M.C"}) p.tree.write(name, "", old_time());
}

TEST(QxbldScript, MakesTheCallsOfTheBatchFileWithHostPaths) {
  ScriptProject p;
  write_program(p);
  QxbldRun run = p.run("/S");
  ASSERT_EQ(run.code, 0) << run.out;
  // The batch file is the one a run without /S writes.
  std::string batch = p.batch();
  ASSERT_EQ(p.run().code, 0);
  EXPECT_EQ(p.batch(), batch);
  ASSERT_EQ(p.run("/S").code, 0);
  const std::string &r = p.tree.root();
  QxbldRun built = p.run_script("QX_JOBS=1");
  EXPECT_EQ(built.code, 0) << built.out;
  // In the order of the batch file's calls; the options word by word as
  // written, an empty extension an empty argument.
  EXPECT_EQ(p.calls(), std::vector<std::string>({"qxcomp|M|.C|NOTEST|" + r + "|" + r + "|-O2|-DX$(id)`id`|",
                                                 "qxcomp|A|.C|NOTEST|" + r + "|" + r + "|-O2|-DX$(id)`id`|",
                                                 "qxcomp|B||NOTEST|" + r + "|" + r + "|",
                                                 "qxlib|" + r + "/|L|" + r + "/|.LIB|", "qxlink|" + r + "/|P|.EXE|"}));
  EXPECT_EQ(built.out, lf({r + "/qxbldg.sh:QX Toolkit make utility for C programs", "ran qxcomp M", "ran qxcomp A",
                           "ran qxcomp B", "ran qxlib " + r + "/", "ran qxlink " + r + "/",
                           "Processing Complete: compiled 3, archived 1, linked 1; log in " + r + "/makeoutg"}));
  // The log holds every step's output; the objects were deleted as the
  // batch file's calls were written.
  EXPECT_EQ(p.tree.read("makeoutg"),
            lf({"ran qxcomp M", "ran qxcomp A", "ran qxcomp B", "ran qxlib " + r + "/", "ran qxlink " + r + "/"}));
  EXPECT_EQ(p.tree.read("P.exm"), crlf({p.d + "\\obj\\A.obj +", p.d + "\\obj\\B.obj"}) + p.d + "\\P," + p.d + "\\P," +
                                      p.d + "\\L.LIB +\r\n");
}

// An EXE of one out-of-date source A.C.
void write_one(const ScriptProject &p) {
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE A.C ;\r\n");
  p.tree.write("A.C", "", old_time());
}

// A directory name with characters the shell acts on reaches every call
// as it is: each argument stands in single quotes.
TEST(QxbldScript, NamesReachTheScriptsAsTheyAre) {
  ScriptProject p;
  std::string odd = "it's\"$(x)\"`y`!z";
  p.tree.write(odd + "/qxlibsin", "");
  p.tree.write(odd + "/qxbldin", "P.EXE A.C ;\r\n");
  p.tree.write(odd + "/A.C", "", old_time());
  std::string dir = p.tree.path(odd);
  setenv("QXTEST_DIR", dir.c_str(), 1);
  std::string env = env_var("QXKIT", p.kit) + " " + env_var("CALLS", p.tree.path("calls"));
  std::string qxbld = "cd \"$QXTEST_DIR\" && export " + env + " && " QX_BIN_DIR "/qxbld /S >/dev/null && sh qxbldg.sh >/dev/null";
  EXPECT_EQ(system(qxbld.c_str()), 0);
  unsetenv("QXTEST_DIR");
  EXPECT_EQ(p.calls(), std::vector<std::string>({"qxcomp|A|.C|NOTEST|" + dir + "|" + dir + "|",
                                                 "qxlink|" + dir + "/|P|.EXE|"}));
}

TEST(QxbldScript, SaysTheMessagesAsTheConsoleShowsThem) {
  ScriptProject p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE S.C ;\r\n");
  p.tree.write("S.C", "#include \"A.H\"\r\n", old_time());
  p.tree.write("A.H", "", new_time());
  p.tree.write("OBJ/S.OBJ", "o", mid_time());
  p.tree.write("P.EXE", "e", new_time());
  QxbldRun run = p.run("/S /W");
  ASSERT_EQ(run.code, 0);
  // The why lines say '>' where the batch file's echo lines show '_'.
  std::string why = "Compile " + p.d + "\\S.C: header " + p.d + "\\A.H (1995-06-01 09:00:00) is newer than object " +
                    "(1995-01-02 08:00:00): S.C > A.H";
  EXPECT_NE(run.out.find(why + "\n"), std::string::npos);
  EXPECT_NE(p.script_text().find("qx_say '" + why + "'\n"), std::string::npos);
  QxbldRun built = p.run_script();
  EXPECT_NE(built.out.find(why + "\n"), std::string::npos) << built.out;
}

// An aborted run's script says its messages, runs no step and ends with 99;
// a script cut short is no script at all.
TEST(QxbldScript, AbortedRunBuildsNothing) {
  ScriptProject p;
  write_one(p);
  // The compile call is written, then the link's script is missing (the
  // program runs where no kit lies beside it).
  std::filesystem::remove(p.tree.path("kit/qxlink"));
  std::filesystem::create_directories(p.tree.path("bin"));
  std::filesystem::copy_file(QX_BIN_DIR "/qxbld", p.tree.path("bin/qxbld"));
  QxbldRun run = run_qxbld(p.tree.root(), "/S", env_var("QXKIT", p.kit), p.tree.path("bin/qxbld"));
  EXPECT_EQ(run.code, 99);
  EXPECT_EQ(run.out, banner + lf({"ERROR: Cannot find Master Batch file " + p.kit + "qxlink",
                                  "Did you run QXINIT? Check environment variable QXKIT",
                                  "Aborting due to errors above"}));
  EXPECT_NE(p.script_text().find("qx_compile "), std::string::npos);
  QxbldRun built = p.run_script();
  EXPECT_EQ(built.code, 99);
  EXPECT_EQ(built.out, lf({p.tree.root() + "/qxbldg.sh:QX Toolkit make utility for C programs",
                           "Aborting due to errors above"}));
  EXPECT_EQ(p.tree.read("calls"), "");
  std::string text = p.script_text();
  p.tree.write("qxbldg.sh", text.substr(0, text.rfind("}\n")));
  EXPECT_NE(p.run_script().code, 0);
  EXPECT_EQ(p.tree.read("calls"), "");
}

// The scripts are found as the master batch files are: the input directory
// first, then the toolkit home; then the kit beside qxbld.  With /S a master
// batch file is not needed.
TEST(QxbldScript, ScriptsAreFoundBesideTheInputFileFirst) {
  ScriptProject p;
  write_one(p);
  p.script("QXCOMP", std::string(kRecordingScript) + "echo beside\n");
  for (const char *bat : {"qxcomp.bat", "qxlib.bat", "qxlink.bat"}) std::filesystem::remove(p.tree.path("kit/") + bat);
  QxbldRun run = p.run("/S");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(p.batch().find("call " + p.kit + "qxcomp A .C"), std::string::npos);
  EXPECT_NE(p.script_text().find("qx_compile '" + p.tree.root() + "/QXCOMP' 'A'"), std::string::npos);
  EXPECT_NE(p.script_text().find("qx_link '" + p.tree.path("kit/qxlink") + "' "), std::string::npos);
  QxbldRun built = p.run_script();
  EXPECT_EQ(built.code, 0);
  EXPECT_NE(built.out.find("ran QXCOMP A\nbeside\n"), std::string::npos) << built.out;
  // Without /S the missing master batch file ends the run, as it did.
  EXPECT_EQ(p.run().code, 99);
  std::filesystem::remove(p.tree.path("kit/qxlink"));
  ASSERT_EQ(p.run("/S").code, 0);
  EXPECT_NE(p.script_text().find("qx_link '" QX_BIN_DIR "/qxlink' "), std::string::npos);
}

TEST(QxbldScript, ScriptOfAnAnalysisShowsItOrSaysHow) {
  ScriptProject p;
  write_one(p);
  ASSERT_EQ(p.run("/S /HY").code, 0);
  std::string text = p.script_text();
  std::string card_file = p.tree.root() + "/qxbldg.ht";
  EXPECT_NE(text.find("qx_say 'Hit enter to display analysis'\nread -r qx_answer || :\n'" QX_BIN_DIR "/qxview' '" +
                      card_file + "' 2\nqx_say 'Use qxview " + card_file + " 2 to repeat view of analysis'\n}\n"),
            std::string::npos)
      << text;
  ASSERT_EQ(p.run("/S /HD /RN").code, 0);
  text = p.script_text();
  EXPECT_NE(text.find("qx_say 'Use QXVIEW to display analysis in Hypertext'\n}\nqx_main\n"), std::string::npos);
  EXPECT_EQ(text.find("qx_compile"), text.rfind("qx_compile() {"));
  EXPECT_EQ(text.find("QXERR"), std::string::npos);
}

TEST(QxbldScript, ListingGoesToTheScreenAndTheLog) {
  ScriptProject p;
  write_one(p);
  ASSERT_EQ(p.run("/S /L").code, 0);
  QxbldRun built = p.run_script();
  std::string listing = "LISTING of " + p.tree.root() + "/qxbldin\nP.EXE A.C ;\r\n";
  EXPECT_EQ(built.out.find(listing), built.out.find('\n') + 1) << built.out;
  EXPECT_EQ(p.tree.read("makeoutg").find(listing), 0u);
}

TEST(QxbldScript, ScriptThatCannotBeMadeEndsTheRun) {
  ScriptProject p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE A.C ;\r\n");
  std::filesystem::create_directories(p.tree.path("qxbldg.sh"));
  QxbldRun run = p.run("/S");
  EXPECT_EQ(run.out, banner + lf({"QXBLD -  ABORT - Can't open " + p.d + "\\qxbldg.sh",
                                  "CHECK for missing ; at end of target definitions"}));
  EXPECT_EQ(run.code, 24);
}

// Stand-in compiles for the parallel runs: each says when it starts and
// ends in $STEPS.
std::string compile_script(const std::string &body) {
  return "#!/bin/sh\n"
         "echo \"start $1\" >>\"$STEPS\"\n"
         "started() { [ \"$(grep -c '^start' \"$STEPS\")\" -ge \"$1\" ]; }\n"
         "ended() { grep -q \"^end $1\\$\" \"$STEPS\"; }\n"
         "# Waits, at most 20 s, until the condition holds.\n"
         "await() { i=0; until \"$@\"; do i=$((i + 1)); [ $i -lt 400 ] || exit 9; sleep 0.05; done; }\n" +
         body + "echo \"end $1\" >>\"$STEPS\"\n";
}

// The lines of the steps file.
std::vector<std::string> steps(const ScriptProject &p) {
  std::vector<std::string> lines;
  std::istringstream in(p.tree.read("steps"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Three sources, compiled in the order C, B, A.
void write_three(const ScriptProject &p, const std::string &qxbldin = "P.EXE A.C B.C C.C ;\r\n") {
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", qxbldin);
  for (const char *name : {"A.C", "B.C", "C.C", "D.C"}) p.tree.write(name, "", old_time());
}

// Each compile waits until all three have started: run one after another,
// the first would wait in vain.
TEST(QxbldScript, CompilesOverlap) {
  ScriptProject p;
  write_three(p);
  p.script("kit/qxcomp", compile_script("await started 3\n"));
  ASSERT_EQ(p.run("/S").code, 0);
  QxbldRun built = p.run_script("QX_JOBS=3 " + env_var("STEPS", p.tree.path("steps")));
  EXPECT_EQ(built.code, 0) << built.out;
  std::vector<std::string> s = steps(p);
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(std::count_if(s.begin(), s.begin() + 3, [](const std::string &l) { return l.rfind("start", 0) == 0; }), 3);
  // The link follows once every compile has ended.
  EXPECT_EQ(p.calls(), std::vector<std::string>({"qxlink|" + p.tree.root() + "/|P|.EXE|"}));
}

// Never more compiles at once than QX_JOBS.
TEST(QxbldScript, CompilesRunAtMostJobsAtOnce) {
  ScriptProject p;
  write_three(p, "P.EXE A.C B.C C.C D.C ;\r\n");
  p.script("kit/qxcomp", compile_script("sleep 0.2\n"));
  ASSERT_EQ(p.run("/S").code, 0);
  QxbldRun built = p.run_script("QX_JOBS=2 " + env_var("STEPS", p.tree.path("steps")));
  EXPECT_EQ(built.code, 0) << built.out;
  int running = 0, most = 0;
  for (const std::string &line : steps(p)) {
    running += line.rfind("start", 0) == 0 ? 1 : -1;
    most = std::max(most, running);
  }
  EXPECT_EQ(most, 2);
}

struct FailingCase {
  const char *test_word;
  bool third_started;  // whether C.C ... A.C, the compile after the running two, starts
};

// C.C fails with status 7 once B.C runs too; B.C ends after that.  The
// script ends with 7 after B.C has ended, and links nothing; with TEST no
// compile starts after the failure.  Each step's output stays together.
TEST(QxbldScript, FailingCompileEndsTheScriptWithItsStatusOnceTheRunningOnesEnd) {
  const FailingCase cases[] = {{"/CN", true}, {"/CT", false}};
  for (const FailingCase &c : cases) {
    SCOPED_TRACE(c.test_word);
    ScriptProject p;
    write_three(p);
    p.script("kit/qxcomp", compile_script("case $1 in\n"
                                          "C) await started 2; echo 'C: first line'; echo 'C: second line'; "
                                          "echo \"end C\" >>\"$STEPS\"; exit 7 ;;\n"
                                          "B) await ended C; sleep 0.3 ;;\n"
                                          "esac\n"));
    ASSERT_EQ(p.run(std::string("/S ") + c.test_word).code, 0);
    QxbldRun built = p.run_script("QX_JOBS=2 " + env_var("STEPS", p.tree.path("steps")));
    EXPECT_EQ(built.code, 7) << built.out;
    std::vector<std::string> s = steps(p);
    EXPECT_NE(std::find(s.begin(), s.end(), "end B"), s.end());
    EXPECT_EQ(std::find(s.begin(), s.end(), "start A") != s.end(), c.third_started);
    EXPECT_NE(built.out.find("C: first line\nC: second line\n"), std::string::npos) << built.out;
    EXPECT_EQ(p.tree.read("calls"), "");
    // The last line names the failed compile, the other steps' lines
    // before it.
    EXPECT_EQ(built.out.substr(built.out.rfind('\n', built.out.size() - 2) + 1),
              "Failed: " + p.tree.root() + "/C.C (status 7)\n");
  }
}

// Every compile that fails is named, with its status, in the last line;
// the script ends with the status of the first.
TEST(QxbldScript, EveryFailedCompileIsNamedInTheLastLine) {
  ScriptProject p;
  write_three(p);
  p.script("kit/qxcomp", compile_script("case $1 in\n"
                                        "C) echo \"end C\" >>\"$STEPS\"; exit 7 ;;\n"
                                        "B) await ended C; sleep 0.2; exit 3 ;;\n"
                                        "esac\n"));
  ASSERT_EQ(p.run("/S").code, 0);
  QxbldRun built = p.run_script("QX_JOBS=3 " + env_var("STEPS", p.tree.path("steps")));
  EXPECT_EQ(built.code, 7) << built.out;
  const std::string &r = p.tree.root();
  EXPECT_EQ(built.out.substr(built.out.rfind('\n', built.out.size() - 2) + 1),
            "Failed: " + r + "/C.C (status 7), " + r + "/B.C (status 3)\n");
}

TEST(QxbldScript, FailingLibraryStepEndsTheScriptBeforeTheLinks) {
  ScriptProject p;
  write_program(p);
  p.script("kit/qxlib", std::string(kRecordingScript) + "echo 'no room' >&2\nexit 5\n");
  ASSERT_EQ(p.run("/S").code, 0);
  QxbldRun built = p.run_script();
  EXPECT_EQ(built.code, 5);
  EXPECT_NE(built.out.find("no room\nFailed: " + p.tree.root() + "/L.LIB (status 5)\n"), std::string::npos)
      << built.out;
  std::vector<std::string> calls = p.calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls.back().rfind("qxlib|", 0), 0u);
}

}  // namespace
