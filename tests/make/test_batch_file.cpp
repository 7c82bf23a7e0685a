// The generated batch file, its calls, and the librarian and linker
// response files.
#include <gtest/gtest.h>

#include "tests/make/qxbld_run.h"

namespace {

// A finished run that has calls ends with these lines, followed by the type of the log. The empty
// second entry is a blank line in the batch file, so the log's text stands apart from the echo.
const std::string closing = crlf({"echo Processing Complete: Here follows the LOG:", ""});

// The dates decide the calls. MAIN.C is newer than its object, so it is compiled; UTIL.C is older
// than its object and is not. Of the library's members only B.C is newer than MYLIB.LIB, so it
// alone is compiled and replaced. PROG.EXE is then linked, after the library call, because the
// link reads the rebuilt library.
TEST(QxbldBatch, ProjectWithLibraryGetsItsCallsAndResponseFiles) {
  Project p;
  const std::string &d = p.d;
  const std::string &k = p.kit;
  // The option text after /C has '|' where the call gets a blank: -O|-G becomes "-O -G". It holds
  // from UTIL.C onwards, so B.C in the later target gets it, while MAIN.C, named before it, is
  // called with no options and its line ends in a blank.
  p.tree.write("qxbldin",
               "PROG.EXE MAIN.C UTIL.C/C-O|-G USING LIB\\MYLIB.LIB ;\r\nLIB\\MYLIB.LIB LIB\\*.C;\r\n");
  p.tree.write("qxlibsin", "GRAPHICS.LIB\r\n");
  p.tree.write("MAIN.C", "int main;\r\n", new_time());
  p.tree.write("OBJ/MAIN.OBJ", "o", old_time());
  p.tree.write("UTIL.C", "int u;\r\n", old_time());
  p.tree.write("OBJ/UTIL.OBJ", "o", new_time());
  p.tree.write("PROG.EXE", "e", mid_time());
  // Three members, one newer than the library.
  p.tree.write("LIB/A.C", "a\r\n", old_time());
  p.tree.write("LIB/B.C", "b\r\n", new_time());
  p.tree.write("LIB/C.C", "c\r\n", old_time());
  p.tree.write("LIB/MYLIB.LIB", "l", mid_time());
  QxbldRun run = p.run();
  EXPECT_EQ(run.out, banner);
  EXPECT_EQ(run.code, 0);
  // Lists hold their records newest mention first.
  EXPECT_EQ(p.batch(), p.header() + crlf({"call " + k + "qxcomp B .C NOTEST " + d + "\\LIB " + d + " -O -G",
                                          "call " + k + "qxcomp MAIN .C NOTEST " + d + " " + d + " ",
                                          "call " + k + "qxlib " + d + "\\LIB\\ MYLIB " + d + "\\",
                                          "call " + k + "qxlink " + d + "\\ PROG"}) +
                           closing + crlf({"type " + d + "\\makeoutg"}));
  // Only the recompiled member is named here, although the wildcard matches three; A and C stay in
  // the library as they are.
  EXPECT_EQ(p.tree.read("LIB/MYLIB.lbm"), "-+" + d + "\\LIB\\OBJ\\B");
  // Unlike the compile calls, the link list names every object of the target, UTIL's too, though
  // it was not recompiled. " +" continues a list on the next line, and the library from qxlibsin
  // comes after the target's own.
  EXPECT_EQ(p.tree.read("PROG.exm"), "" + d + "\\obj\\UTIL.obj +\r\n" + d + "\\obj\\MAIN.obj\r\n" + d +
                                         "\\PROG," + d + "\\PROG," + d + "\\LIB\\MYLIB.LIB +\r\nGRAPHICS.LIB\r\n");
  // The compiled source's object is gone until the compile makes it again.
  EXPECT_FALSE(std::filesystem::exists(p.tree.path("OBJ/MAIN.OBJ")));
  EXPECT_TRUE(std::filesystem::exists(p.tree.path("OBJ/UTIL.OBJ")));
}

TEST(QxbldBatch, TheObjectDeletedIsTheOneDated) {
  // Of two objects whose names differ only in case, the one whose name the
  // run dated (exactly as it writes it) is the one deleted before its
  // source is compiled.
  Project p;
  p.tree.write("qxbldin", "P.EXE S.C ;\r\n");
  p.tree.write("qxlibsin", "");
  // The source's date lies between those of the two objects, so the result tells which one was
  // dated: against S.OBJ the source is newer and must be compiled, against S.obj it would be up to
  // date. The test needs a file system that keeps names differing only in case apart.
  p.tree.write("S.C", "int s;\r\n", mid_time());
  p.tree.write("OBJ/S.OBJ", "o", old_time());
  p.tree.write("OBJ/S.obj", "o", new_time());
  QxbldRun run = p.run();
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(p.batch().find("qxcomp S .C"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(p.tree.path("OBJ/S.OBJ")));
  EXPECT_TRUE(std::filesystem::exists(p.tree.path("OBJ/S.obj")));
}

// One row of CallLines: the project's state before the run and the exact batch lines it must lead
// to.
struct CallCase {
  const char *what;
  std::string input;
  // Paths from the project's root with their dates; a target or object left out of the list does
  // not exist for that row, which makes it out of date.
  std::vector<std::pair<std::string, time_t>> files;
  std::string args;
  std::vector<std::string> lines;  // after the header
};

// Runs every row in the same project directory, so each row must leave nothing behind that could
// change the next row's dates. The whole batch file is compared, which also catches calls that are
// not wanted.
TEST(QxbldBatch, CallLines) {
  Project p;
  const std::string &d = p.d;
  const std::string &k = p.kit;
  const std::string log = "type " + d + "\\makeoutg";
  // Calls come out in the reverse of the order in which sources and targets are named: "P.EXE
  // A.C/C-ml B.C ; Q.EXE C.C ;" compiles C, B, A and then links Q before P. The wildcard row
  // writes B.C before A.C, yet expects B's call first, since the search finds A first and the list
  // is then reversed. In the listing row each text goes both to the screen and to the log, where
  // '>' starts the log afresh and '>>' adds to it.
  const CallCase cases[] = {
      {"source without extension: two blanks, one at the end",
       "P.EXE A ;",
       {{"A", old_time()}},
       "",
       {"call " + k + "qxcomp A  NOTEST " + d + " " + d + " ", "call " + k + "qxlink " + d + "\\ P",
        "echo Processing Complete: Here follows the LOG:", "", log}},
      {"option text carried into later targets, test word",
       "P.EXE A.C/C-ml B.C ;\r\nQ.EXE C.C ;\r\n",
       {{"A.C", old_time()}, {"B.C", old_time()}, {"C.C", old_time()}},
       "/CT",
       {"call " + k + "qxcomp C .C TEST " + d + " " + d + " -ml",
        "call " + k + "qxcomp B .C TEST " + d + " " + d + " -ml",
        "call " + k + "qxcomp A .C TEST " + d + " " + d + " -ml", "call " + k + "qxlink " + d + "\\ Q",
        "call " + k + "qxlink " + d + "\\ P", "echo Processing Complete: Here follows the LOG:", "", log}},
      {"wildcard sources in search order; semicolon glued to a source",
       "P.EXE *.C;L.LIB X.CPP;",
       {{"B.C", old_time()}, {"A.C", old_time()}, {"X.CPP", old_time()}},
       "",
       {"call " + k + "qxcomp X .CPP NOTEST " + d + " " + d + " ",
        "call " + k + "qxcomp B .C NOTEST " + d + " " + d + " ",
        "call " + k + "qxcomp A .C NOTEST " + d + " " + d + " ", "call " + k + "qxlib " + d + "\\ L " + d + "\\",
        "call " + k + "qxlink " + d + "\\ P", "echo Processing Complete: Here follows the LOG:", "", log}},
      {"nothing out of date",
       "P.EXE A.C ;",
       {{"A.C", old_time()}, {"OBJ/A.OBJ", mid_time()}, {"P.EXE", new_time()}},
       "",
       {"echo Nothing to Compile/Lib/Link"}},
      {"object newer than the EXE: link only",
       "P.EXE A.C ;",
       {{"A.C", old_time()}, {"OBJ/A.OBJ", new_time()}, {"P.EXE", mid_time()}},
       "",
       {"call " + k + "qxlink " + d + "\\ P", "echo Processing Complete: Here follows the LOG:", "", log}},
      {"sources up to date, library rebuilt: link without compiling them",
       "P.EXE A.C USING L.LIB ;\r\nL.LIB B.C ;",
       {{"A.C", old_time()}, {"OBJ/A.OBJ", mid_time()}, {"P.EXE", new_time()}, {"L.LIB", mid_time()},
        {"B.C", new_time()}},
       "",
       {"call " + k + "qxcomp B .C NOTEST " + d + " " + d + " ", "call " + k + "qxlib " + d + "\\ L " + d + "\\",
        "call " + k + "qxlink " + d + "\\ P", "echo Processing Complete: Here follows the LOG:", "", log}},
      {"listing of the input file",
       "P.EXE A.C ;",
       {{"A.C", old_time()}, {"OBJ/A.OBJ", mid_time()}, {"P.EXE", new_time()}},
       "/L",
       {"echo LISTING of " + d + "\\qxbldin", "echo LISTING of " + d + "\\qxbldin>" + d + "\\makeoutg",
        "type " + d + "\\qxbldin", "type " + d + "\\qxbldin>>" + d + "\\makeoutg",
        "echo Nothing to Compile/Lib/Link"}},
  };
  p.tree.write("qxlibsin", "");
  for (const CallCase &c : cases) {
    // An object from an earlier row would make a source look up to date. On the first row there is
    // no such directory, which remove_all accepts without an error.
    std::filesystem::remove_all(p.tree.path("OBJ"));
    for (const auto &[name, when] : c.files) p.tree.write(name, "x\r\n", when);
    p.tree.write("qxbldin", c.input);
    QxbldRun run = p.run(c.args);
    EXPECT_EQ(run.code, 0) << c.what << "\n" << run.out;
    std::string batch = p.header();
    for (const std::string &line : c.lines) batch += line + "\r\n";
    EXPECT_EQ(p.batch(), batch) << c.what;
    // Sources must go as well as targets: a leftover B.C, for instance, would be matched by the
    // *.C of a later row.
    for (const auto &f : c.files) std::filesystem::remove(p.tree.path(f.first));
  }
}

// Without a qxlibsin the response file stops right after the last comma; with one, the comma is
// followed by " +" and the names, a line each. The second run needs no new dates, as the batch
// file is only written, never carried out, so A.C still has no object and the link is still due.
TEST(QxbldBatch, LinkResponseFileEndsWithTheLibraryList) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("A.C", "x\r\n", old_time());
  p.tree.write("qxbldin", "P.EXE A.C ;");
  p.run();
  EXPECT_EQ(p.tree.read("P.exm"), d + "\\obj\\A.obj\r\n" + d + "\\P," + d + "\\P,");
  p.tree.write("qxlibsin", "LIBX\r\nLIBY\r\n");
  p.run();
  EXPECT_EQ(p.tree.read("P.exm"), d + "\\obj\\A.obj\r\n" + d + "\\P," + d + "\\P, +\r\nLIBX\r\nLIBY\r\n");
}

// Each master batch file is looked up by itself, so one build can call qxcomp from the project's
// directory and qxlink from the kit.
TEST(QxbldBatch, MasterBatchFilesFoundInDifferentPlaces) {
  Project p;
  const std::string &d = p.d;
  std::filesystem::remove(p.tree.path("kit/qxcomp.bat"));
  p.tree.write("qxcomp.bat", "rem\r\n");
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "x\r\n", old_time());
  p.tree.write("qxbldin", "P.EXE A.C ;");
  EXPECT_EQ(p.run().code, 0);
  EXPECT_EQ(p.batch(), p.header() + crlf({"call " + d + "\\qxcomp A .C NOTEST " + d + " " + d + " ",
                                          "call " + p.kit + "qxlink " + d + "\\ P"}) +
                           closing + crlf({"type " + d + "\\makeoutg"}));
  // Without qxlink anywhere the run ends after the compile lines.
  std::filesystem::remove(p.tree.path("kit/qxlink.bat"));
  QxbldRun run = p.run();
  // The screen gets the full explanation, but the batch file only the closing abort line. The
  // compile call written before the search for qxlink failed stays in it.
  EXPECT_EQ(run.out, banner + lf({"ERROR: Cannot find Master Batch file " + p.kit + "qxlink.bat",
                                  "Did you run QXINIT? Check environment variable QXKIT",
                                  "On this host qxbld /S also writes qxbldg.sh, a shell script that builds natively: sh qxbldg.sh",
                                  "Aborting due to errors above"}));
  EXPECT_EQ(run.code, 99);
  EXPECT_EQ(p.batch(), p.header() + crlf({"call " + d + "\\qxcomp A .C NOTEST " + d + " " + d + " ",
                                          "echo Aborting due to errors above"}));
}

// In a batch file a blank, a comma or '=' separates arguments and '&' starts another command, so a
// home holding one of them would break up the call line.
TEST(QxbldBatch, ToolkitHomeThatWouldSplitTheCallsIsRefused) {
  // The home stands in every call; one that cannot stand there is refused
  // and the default home is looked in instead.
  for (const char *name : {"my kit", "kit,2", "kit=2", "kit&2"}) {
    SCOPED_TRACE(name);
    Project p;
    const std::string kit = dos(p.tree.path(name)) + "\\";
    // The refused home does hold all three master files, so the failure to find qxcomp.bat can
    // only come from the refusal. The test also relies on there being none in the default home.
    for (const char *master : {"qxcomp.bat", "qxlib.bat", "qxlink.bat"})
      p.tree.write(std::string(name) + "/" + master, "rem\r\n");
    p.tree.write("qxlibsin", "");
    p.tree.write("A.C", "x\r\n", old_time());
    p.tree.write("qxbldin", "P.EXE A.C ;");
    QxbldRun run = run_qxbld(p.tree.root(), "", env_var("QXKIT", kit));
    EXPECT_EQ(run.out, banner + lf({"QXBLD ERROR - QXKIT refused (too long or special character)= " + kit,
                                    "ERROR: Cannot find Master Batch file c:\\qxkit\\qxcomp.bat",
                                    "Did you run QXINIT? Check environment variable QXKIT",
                                    "On this host qxbld /S also writes qxbldg.sh, a shell script that builds natively: sh qxbldg.sh",
                                    "Aborting due to errors above"}));
    EXPECT_EQ(run.code, 99);
  }
}

// A.C has no object and P.EXE does not exist, so a normal run would compile and link. Here even
// the lines that set QXERR and delete the old log are missing, which is why the two opening lines
// are spelled out instead of taken from p.header().
TEST(QxbldBatch, RunModeNoWritesNoCalls) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "x\r\n", old_time());
  p.tree.write("qxbldin", "P.EXE A.C ;");
  QxbldRun run = p.run("/RN /HD");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(p.batch(), crlf({"@echo off", "echo " + d + "\\QXBLDG.BAT:QX Toolkit make utility for C programs",
                             "echo Use QXVIEW to display analysis in Hypertext"}));
  EXPECT_FALSE(std::filesystem::exists(p.tree.path("P.exm")));
}

}  // namespace

namespace {

// The run starts in OUT and is pointed at its sibling SRC. The batch file and the log belong to
// OUT, while the target and its response file belong to SRC, because target names are taken from
// the input directory. The compile call shows both: first the source's directory, then the output
// directory.
TEST(QxbldBatch, InputDirectoryElsewhereKeepsTheGeneratedFilesHere) {
  Project p;
  const std::string src = dos(p.tree.path("SRC"));
  const std::string out = dos(p.tree.path("OUT"));
  std::filesystem::create_directories(p.tree.path("OUT"));
  p.tree.write("SRC/qxbldin", "P.EXE A.C ;\r\n");
  p.tree.write("SRC/qxlibsin", "");
  p.tree.write("SRC/A.C", "a\r\n", old_time());
  // The kit has a qxlink.bat too; the expected call shows that the one in the input directory is
  // preferred.
  p.tree.write("SRC/qxlink.bat", "rem\r\n");
  QxbldRun run = run_qxbld(p.tree.path("OUT"), "/P..\\\\SRC", env_var("QXKIT", p.kit));
  EXPECT_EQ(run.out, banner + lf({"Output path is " + out + "\\", "Input path is " + src + "\\"}));
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(p.tree.read("OUT/qxbldg.bat"),
            crlf({"@echo off", "echo " + out + "\\QXBLDG.BAT:QX Toolkit make utility for C programs",
                  "set QXERR=NO", "if exist " + out + "\\makeoutg del " + out + "\\makeoutg",
                  "call " + p.kit + "qxcomp A .C NOTEST " + src + " " + out + " ",
                  "call " + src + "\\qxlink " + src + "\\ P", "echo Processing Complete: Here follows the LOG:", "",
                  "type " + out + "\\makeoutg"}));
  EXPECT_TRUE(std::filesystem::exists(p.tree.path("SRC/P.exm")));
}

}  // namespace

namespace {

// NODIR is never created, so the response file cannot be opened there. The compile call is already
// in the batch file by then, but no qxlib or qxlink call follows, so the librarian or linker is
// never called without its response file. Here the batch file echoes the error message as well as
// the abort line.
TEST(QxbldBatch, ResponseFileThatCannotBeWrittenEndsTheRun) {
  struct Case {
    std::string input;
    std::string message;
    std::vector<std::string> calls;  // written before the failure
  };
  Project p;
  const std::string &d = p.d;
  const Case cases[] = {
      {"NODIR\\L.LIB A.C ;",
       "IO ERROR - Can't write .lbm in " + d + "\\NODIR\\ for L",
       {"call " + p.kit + "qxcomp A .C NOTEST " + d + " " + d + " "}},
      {"NODIR\\P.EXE A.C ;",
       "IO ERROR - Can't write .exm in " + d + "\\NODIR\\ for P",
       {"call " + p.kit + "qxcomp A .C NOTEST " + d + " " + d + " "}},
  };
  p.tree.write("qxlibsin", "");
  p.tree.write("A.C", "a\r\n", old_time());
  for (const Case &c : cases) {
    p.tree.write("qxbldin", c.input);
    QxbldRun run = p.run();
    EXPECT_EQ(run.out, banner + lf({c.message, "Aborting due to errors above"})) << c.input;
    EXPECT_EQ(run.code, 99) << c.input;
    std::string batch = p.header();
    for (const std::string &line : c.calls) batch += line + "\r\n";
    EXPECT_EQ(p.batch(), batch + crlf({"echo " + c.message, "echo Aborting due to errors above"})) << c.input;
  }
}

}  // namespace
