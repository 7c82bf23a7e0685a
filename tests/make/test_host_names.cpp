// Names as the host has them (/S): any length and case, several dots,
// blanks and commas; looked up exactly first, then without regard to case;
// every call and card names its file as it stands on disk.  Without /S the
// names stay those of DOS.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/make/card_check.h"
#include "tests/make/script_project.h"

namespace {

// A compile of qxbldg.sh: the source's name, extension and directory, and
// its options.
std::vector<std::string> compiles(const Project &p) {
  std::vector<std::string> found;
  for (const std::vector<std::string> &call : script_calls(p.tree.read("qxbldg.sh"), "qx_compile")) {
    std::string compile = call[1] + "|" + call[2] + "|" + call[4].substr(p.tree.root().size());
    for (size_t i = 6; i < call.size(); ++i) compile += "|" + call[i];
    found.push_back(compile);
  }
  return found;
}

TEST(QxbldHostNames, CallsNameTheSourcesAsTheyStandOnDisk) {
  struct Case {
    const char *what;
    std::string sources;              // the words after P.EXE
    std::vector<std::string> files;   // on disk
    std::vector<std::string> compiles;  // name|ext|directory below the root|options, last source first
  } cases[] = {
      {"a long name with underscores", "lz4frame_static.c", {"lz4frame_static.c"}, {"lz4frame_static|.c|"}},
      {"a word in another case", "CJSON_UTILS.C", {"cJSON_Utils.c"}, {"cJSON_Utils|.c|"}},
      {"the name as written first", "A.c", {"a.c", "A.c"}, {"A|.c|"}},
      {"several dots, the extension from the last", "parse.tab.c 2d.view.c", {"parse.tab.c", "2d.view.c"},
       {"2d.view|.c|", "parse.tab|.c|"}},
      {"a directory in another case", "SRC/Cbor.c", {"src/cbor.c"}, {"cbor|.c|/src"}},
      {"a directory above", "src/../lib/util.c", {"lib/util.c", "src/x.h"}, {"util|.c|/lib"}},
      {"a wildcard's matches", "lib/*.c", {"lib/one.two.c", "lib/Zed.c", "lib/.hidden.c", "lib/x.h"},
       {"one.two|.c|/lib", "Zed|.c|/lib"}},
      {"a directory's name beginning with c", "src/c-parser.c main.c/C-O2", {"src/c-parser.c", "main.c"},
       {"main|.c||-O2", "c-parser|.c|/src"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScriptProject p;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", "P.EXE " + c.sources + " ;\n");
    for (const std::string &file : c.files) p.tree.write(file, "", old_time());
    QxbldRun run = p.run("/S");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(compiles(p), c.compiles);
  }
}

TEST(QxbldHostNames, WithoutTheScriptNamesAreThoseOfDos) {
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE lz4frame_static.c ;\n");
  p.tree.write("lz4frame_static.c", "", old_time());
  QxbldRun run = p.run();
  EXPECT_EQ(run.out, banner + lf({"QXBLD ERROR - Name field truncated=LZ4FRAME_STATIC",
                                  "Source file not found= " + p.d + "\\LZ4FRAME.C", "Aborting due to errors above"}));
  EXPECT_EQ(run.code, 99);
}

// Two sources would share an object file; today one was dropped unsaid.
TEST(QxbldHostNames, SourcesThatDifferOnlyInCaseAreRefused) {
  for (const char *sources : {"a.c A.c", "*.c"}) {
    SCOPED_TRACE(sources);
    Project p;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", std::string("P.EXE ") + sources + " ;\n");
    p.tree.write("a.c", "", old_time());
    p.tree.write("A.c", "", old_time());
    QxbldRun run = p.run("/S");
    // A wildcard meets the names in their order, upper case first.
    std::string first = sources[0] == 'a' ? "a.c" : "A.c";
    std::string second = sources[0] == 'a' ? "A.c" : "a.c";
    EXPECT_EQ(run.out, banner + lf({"QXBLD ERROR - Names differ only in case= " + p.d + "\\" + first + " and " + p.d +
                                        "\\" + second,
                                    "Aborting due to errors above"}));
    EXPECT_EQ(run.code, 99);
  }
}

// qxbldg.bat does not pretend: where DOS cannot carry a name of the run it
// makes no calls and says why, while qxbldg.sh and the response files build.
TEST(QxbldHostNames, BatchFileOfARunDosCannotCarrySaysSoInPlaceOfItsCalls) {
  struct Case {
    const char *what;
    std::string dir;     // the project's directory below the root
    std::string source;  // the source's name
    std::string named;   // the name the batch file names, below the root
  } cases[] = {
      {"a name longer than 8", "", "lz4frame1.c", "\\lz4frame1.c"},
      {"an extension longer than 3", "", "main.cpp2", "\\main.cpp2"},
      {"two dots", "", "a.b.c", "\\a.b.c"},
      {"a blank in the directory", "my proj", "main.c", "\\my proj\\"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScriptProject p;
    std::string rel = c.dir.empty() ? "" : c.dir + "/";
    p.tree.write(rel + "qxlibsin", "");
    p.tree.write(rel + "qxbldin", "P.EXE " + c.source + " ;\n");
    p.tree.write(rel + c.source, "", old_time());
    std::string dir = p.tree.path(c.dir);
    QxbldRun run = run_qxbld(dir, "/S", env_var("QXKIT", p.kit));
    ASSERT_EQ(run.code, 0) << run.out;
    std::string d = dos(c.dir.empty() ? p.tree.root() : dir);
    EXPECT_EQ(p.tree.read(rel + "qxbldg.bat"),
              crlf({"@echo off", "echo " + d + "\\QXBLDG.BAT:QX Toolkit make utility for C programs", "set QXERR=NO",
                    "if exist " + d + "\\makeoutg del " + d + "\\makeoutg",
                    "echo QXBLDG.BAT makes no calls: DOS cannot carry the name " + p.d + c.named,
                    "echo Build on this host with QXBLDG.SH: sh qxbldg.sh"}));
    EXPECT_EQ(script_calls(p.tree.read(rel + "qxbldg.sh"), "qx_compile").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(p.tree.path(rel + "P.exm")));
  }
}

// A project directory whose path holds a blank, a comma, ';' or '=' builds:
// every name is quoted in qxbldg.sh, and the include directories reach the
// compile one a line (here shown joined by '+').
TEST(QxbldHostNames, ProjectDirectoryWithBlanksCommasSemicolonsOrEqualsBuilds) {
  ScriptProject p;
  const std::string odd = "my proj, v2;x=y";
  p.tree.write(odd + "/qxlibsin", "");
  p.tree.write(odd + "/qxbldin", "P.EXE A.C USING L.LIB ;\nL.LIB M.C ;\n");
  p.tree.write(odd + "/A.C", "#include \"H.H\"\n", old_time());
  p.tree.write(odd + "/M.C", "", old_time());
  p.tree.write(odd + "/inc/H.H", "", old_time());
  p.script("kit/qxcomp",
           "#!/bin/sh\nprintf '%s|' \"${0##*/}\" \"$@\" \"$(printf '%s' \"$QXINCLUDE\" | tr '\\n' '+')\" >>\"$CALLS\"\n"
           "printf '\\n' >>\"$CALLS\"\n");
  const std::string dir = p.tree.path(odd);
  QxbldRun run = run_qxbld(dir, "/S '/I.;inc'", env_var("QXKIT", p.kit));
  ASSERT_EQ(run.code, 0) << run.out;
  QxbldRun built = run_qxbld(dir, "qxbldg.sh", "QX_JOBS=1 " + env_var("CALLS", p.tree.path("calls")), "/bin/sh");
  EXPECT_EQ(built.code, 0) << built.out;
  const std::string includes = dir + "+" + dir + "/inc|";
  EXPECT_EQ(p.calls(), std::vector<std::string>({"qxcomp|M|.C|NOTEST|" + dir + "|" + dir + "|" + includes,
                                                 "qxcomp|A|.C|NOTEST|" + dir + "|" + dir + "|" + includes,
                                                 "qxlib|" + dir + "/|L|" + dir + "/|.LIB|",
                                                 "qxlink|" + dir + "/|P|.EXE|"}));
  // Without /S the directory stays refused.
  run = run_qxbld(dir, "", env_var("QXKIT", p.kit));
  EXPECT_EQ(run.code, 100);
  EXPECT_NE(run.out.find("QXBLD ERROR - Name refused (special character)= " + dos(dir) + "\\\n"), std::string::npos);
}

// inc\x.h named as "inc/x.h", as "..\INC\x.h", as "x.h" through /I and as
// ".\x.h" beside it is one file, one card, one list of what includes it.
TEST(QxbldHostNames, EveryPathToAFileLeadsToOneCard) {
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE a.c src/b.c src/c.c ;\n");
  p.tree.write("a.c", "#include \"inc/x.h\"\n#include \"inc/y.h\"\n", old_time());
  p.tree.write("src/b.c", "#include \"..\\INC\\x.h\"\n", old_time());
  p.tree.write("src/c.c", "#include \"x.h\"\n", old_time());
  p.tree.write("inc/x.h", "", old_time());
  p.tree.write("inc/y.h", "#include \".\\x.h\"\n", old_time());
  QxbldRun run = p.run("/S /Iinc /RN /HD /W");
  ASSERT_EQ(run.code, 0) << run.out;
  std::string cards = p.tree.read("qxbldg.ht");
  EXPECT_EQ(card_faults(cards, "QXBLD Analysis"), std::vector<std::string>{});
  const std::string x = p.d + "\\inc\\x.h";
  EXPECT_EQ(cards.find("#" + x + "# HT"), cards.rfind("#" + x + "# HT"));
  EXPECT_EQ(card_lines(cards, "#" + x + "# HT"),
            std::vector<std::string>({"#" + x + "# HT 3 1 22 80 8 11", "", " Includes:", "", "     NONE", "",
                                      " Included by:", "  #*" + p.d + "\\src\\c.c*#", "  #*" + p.d + "\\src\\b.c*#",
                                      "  #*" + p.d + "\\a.c*#", "  #*" + p.d + "\\inc\\y.h*#"}));
}

// The viewer follows the buttons of a /S analysis down to a header that a
// relative directory names, whose card bears its name as it stands on disk.
TEST(QxbldHostNames, ViewerWalksDownToTheCardOfAHeaderNamedAsOnDisk) {
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "Prog.exe src/main_program.c ;\n");
  p.tree.write("src/main_program.c", "#include \"../Include/Lib_Header.h\"\n", old_time());
  p.tree.write("include/lib_header.h", "", old_time());
  ASSERT_EQ(p.run("/S /RN /HD").code, 0);
  // Down to the EXE's button, then the first button of each card: the
  // source and its include.
  std::vector<std::string> rows = view_analysis(p, "Down Enter Enter Enter");
  ASSERT_GT(rows.size(), 6u);
  EXPECT_EQ(rows[2], p.d + "\\include\\lib_header.h");
  EXPECT_EQ(rows[4], " Includes:");
}

}  // namespace
