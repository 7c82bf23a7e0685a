// Include directories (/I): a quoted include that is not found where its
// directory says is looked for in them, in their order.
#include <gtest/gtest.h>

#include "tests/make/card_check.h"
#include "tests/make/qxbld_run.h"

namespace {

struct IncludeDirCase {
  const char *what;
  std::string args;
  std::string source;                                      // the text of APP\S.C
  std::vector<std::pair<std::string, std::string>> files;  // below the tree's root: name, text
  std::string card;     // the card whose includes are checked, below the root
  std::string include;  // its first include, below the root; empty when the run fails
};

// The program lies in APP, the headers it needs elsewhere in the tree (the
// arguments are quoted for the shell).
TEST(QxbldIncludeDirs, QuotedIncludesNotFoundBesideTheirIncluderAreLookedForInTheDirectories) {
  const IncludeDirCase cases[] = {
      {"found in the include directory", "'/I..\\ZLIB'", "#include \"Z.H\"\r\n", {{"ZLIB/Z.H", ""}}, "APP\\S.C",
       "ZLIB\\Z.H"},
      {"the includer's own directory first", "'/I..\\ZLIB'", "#include \"Z.H\"\r\n",
       {{"ZLIB/Z.H", ""}, {"APP/Z.H", ""}}, "APP\\S.C", "APP\\Z.H"},
      {"the first directory that has it", "'/I..\\A;..\\B;..\\C'", "#include \"Z.H\"\r\n",
       {{"B/Z.H", ""}, {"C/Z.H", ""}}, "APP\\S.C", "B\\Z.H"},
      {"a second /I adds directories after the first's", "'/I..\\A' '/I..\\B'", "#include \"Z.H\"\r\n",
       {{"B/Z.H", ""}}, "APP\\S.C", "B\\Z.H"},
      {"a directory as written is looked for below each", "'/I..\\ZLIB'", "#include \"SYS\\Z.H\"\r\n",
       {{"ZLIB/SYS/Z.H", ""}}, "APP\\S.C", "ZLIB\\SYS\\Z.H"},
      {"a header found there looks beside itself first", "'/I..\\ZLIB'", "#include \"Z.H\"\r\n",
       {{"ZLIB/Z.H", "#include \"ZCONF.H\"\r\n"}, {"ZLIB/ZCONF.H", ""}, {"APP/ZCONF.H", ""}}, "ZLIB\\Z.H",
       "ZLIB\\ZCONF.H"},
      {"and then in the directories", "'/I..\\ZLIB;..\\CONF'", "#include \"Z.H\"\r\n",
       {{"ZLIB/Z.H", "#include \"ZCONF.H\"\r\n"}, {"CONF/ZCONF.H", ""}}, "ZLIB\\Z.H", "CONF\\ZCONF.H"},
      {"found nowhere", "'/I..\\ZLIB'", "#include \"Z.H\"\r\n", {}, "", ""},
      {"a directory written from the root is not looked for below them", "'/I..\\ZLIB'",
       "#include \"\\NOWHERE\\Z.H\"\r\n", {{"ZLIB/NOWHERE/Z.H", ""}}, "", ""},
  };
  for (const IncludeDirCase &c : cases) {
    SCOPED_TRACE(c.what);
    Project p;
    p.tree.write("APP/qxlibsin", "");
    p.tree.write("APP/qxbldin", "P.EXE S.C ;\r\n");
    p.tree.write("APP/S.C", c.source, old_time());
    for (const auto &[name, text] : c.files) p.tree.write(name, text, old_time());
    QxbldRun run = run_qxbld(p.tree.path("APP"), "/RN /HD " + c.args, env_var("QXKIT", p.kit));
    if (c.include.empty()) {
      EXPECT_NE(run.out.find("QXBLD - ERROR - Can't read "), std::string::npos) << run.out;
      EXPECT_EQ(run.code, 99);
      continue;
    }
    ASSERT_EQ(run.code, 0) << run.out;
    std::string ht = p.tree.read("APP/qxbldg.ht");
    EXPECT_EQ(card_faults(ht, "QXBLD Analysis"), std::vector<std::string>{});
    std::vector<std::string> lines = card_lines(ht, "#" + p.d + "\\" + c.card + "# HT");
    ASSERT_GT(lines.size(), 3u) << ht;
    EXPECT_EQ(lines[3], "  #*" + p.d + "\\" + c.include + "*#");
  }
}

// The decisions take the header found in an include directory: today a
// program that needs one aborted with "Can't read".
TEST(QxbldIncludeDirs, HeaderFoundInADirectoryDecidesTheCompile) {
  Project p;
  const std::string app = p.d + "\\APP";
  p.tree.write("APP/qxlibsin", "");
  p.tree.write("APP/qxbldin", "P.EXE S.C ;\r\n");
  p.tree.write("APP/S.C", "#include \"Z.H\"\r\n", old_time());
  p.tree.write("APP/OBJ/S.OBJ", "o", mid_time());
  p.tree.write("APP/P.EXE", "e", new_time());
  p.tree.write("ZLIB/Z.H", "", new_time());
  QxbldRun run = run_qxbld(p.tree.path("APP"), "'/i..\\zlib'", env_var("QXKIT", p.kit));
  EXPECT_EQ(run.out, banner);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(p.tree.read("APP/qxbldg.bat"),
            crlf({"@echo off", "echo " + app + "\\QXBLDG.BAT:QX Toolkit make utility for C programs", "set QXERR=NO",
                  "if exist " + app + "\\makeoutg del " + app + "\\makeoutg",
                  "call " + p.kit + "qxcomp S .C NOTEST " + app + " " + app + " ",
                  "call " + p.kit + "qxlink " + app + "\\ P", "echo Processing Complete: Here follows the LOG:", "",
                  "type " + app + "\\makeoutg"}));
  // Without the directory the header is not found (the object is made
  // again, so that the source is read).
  p.tree.write("APP/OBJ/S.OBJ", "o", mid_time());
  run = run_qxbld(p.tree.path("APP"), "", env_var("QXKIT", p.kit));
  EXPECT_EQ(run.code, 99);
  EXPECT_NE(run.out.find("QXBLD - ERROR - Can't read " + app + "\\Z.H for " + app + "\\S.C"), std::string::npos);
}

}  // namespace
