// Date-time stamps, include scanning and the rebuild decisions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "make/dts.h"
#include "make/run_state.h"
#include "tests/make/qxbld_run.h"

namespace {

TEST(QxbldDts, PackedDateAndTimeReadAsOneNumber) {
  struct Case {
    uint16_t date, time;
    uint32_t dts;
  };
  const Case cases[] = {
      {7308, 29642, 730829642},   // 12 April 1994 14:30:20
      {10273, 0, 1027300000},     // 1 January 2000 00:00:00
      {33, 0, 3300000},           // 1 January 1980
      {32767, 65535, 3276765535u},
      {32768, 0, 0},              // 2044 on: the text begins with a minus sign
      {65535, 65535, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(dts_of(c.date, c.time), c.dts) << c.date << " " << c.time;
}

TEST(QxbldDts, FilesAreStampedByTheirModificationTime) {
  reset_run();
  TempTree tree;
  struct Case {
    time_t mtime;
    uint32_t dts;
  };
  const Case cases[] = {
      {local_time(1994, 4, 12, 14, 30, 20), 730829642},
      {local_time(2000, 1, 1, 0, 0, 0), 1027300000},
      {local_time(2044, 1, 1, 0, 0, 0), 0},
  };
  // A run reads each directory once: the files are there before the first stamp.
  for (size_t i = 0; i < std::size(cases); ++i) tree.write("F" + std::to_string(i) + ".C", "x", cases[i].mtime);
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string name = "F" + std::to_string(i) + ".C";
    EXPECT_EQ(make_dts(dos(tree.path(name)).c_str(), true), cases[i].dts) << name;
    EXPECT_EQ(the_run.dts.match_name, name);
  }
  EXPECT_EQ(make_dts(dos(tree.path("NONE.C")).c_str(), true), 0u);
  EXPECT_EQ(the_run.dts.match_name, "");
}

// A file time as the why lines show it: local time, and the fraction of a
// second only when there is one, counted up from the second before.
TEST(QxbldDts, FileTimesReadWithTheirFraction) {
  constexpr FileTime s = 1000000000;
  struct Case {
    FileTime time;
    const char *text;
  };
  const Case cases[] = {
      {local_time(1995, 1, 2, 8, 0, 0) * s, "1995-01-02 08:00:00"},
      {local_time(1995, 1, 2, 8, 0, 0) * s + 1000000, "1995-01-02 08:00:00.001"},
      {local_time(1995, 1, 2, 8, 0, 0) * s + 1, "1995-01-02 08:00:00.000000001"},
      {local_time(1995, 1, 2, 8, 0, 0) * s + 500000000, "1995-01-02 08:00:00.5"},
      {local_time(1969, 12, 31, 12, 0, 0) * s + 250000000, "1969-12-31 12:00:00.25"},
  };
  for (const Case &c : cases) EXPECT_EQ(file_time_text(c.time), c.text);
}

// The batch file of "P.EXE S.C ;" in the project: S compiled and P linked,
// or nothing to do.
std::string one_source_batch(const Project &p, bool compiled) {
  const std::string &d = p.d;
  return p.header() + (compiled ? crlf({"call " + p.kit + "qxcomp S .C NOTEST " + d + " " + d + " ",
                                        "call " + p.kit + "qxlink " + d + "\\ P",
                                        "echo Processing Complete: Here follows the LOG:", "",
                                        "type " + d + "\\makeoutg"})
                                 : crlf({"echo Nothing to Compile/Lib/Link"}));
}

struct IncludeCase {
  const char *what;
  std::vector<std::pair<std::string, std::string>> headers;  // name, content
  std::string newer;                                         // the header changed after the object
  bool compiled;
};

TEST(QxbldIncludes, ChangedHeaderAtAnyDepthMakesTheSourceOutOfDate) {
  const IncludeCase cases[] = {
      {"direct include", {{"A.H", ""}}, "A.H", true},
      {"nothing changed", {{"A.H", "#include \"B.H\"\r\n"}, {"B.H", ""}}, "", false},
      {"one level below", {{"A.H", "#include \"B.H\"\r\n"}, {"B.H", ""}}, "B.H", true},
      {"two levels below",
       {{"A.H", "#include \"B.H\"\r\n"}, {"B.H", "#include \"C.H\"\r\n"}, {"C.H", ""}},
       "C.H",
       true},
      {"in a cycle", {{"A.H", "#include \"B.H\"\r\n"}, {"B.H", "#include \"A.H\"\r\n"}}, "B.H", true},
      {"cycle below the change",
       {{"A.H", "#include \"B.H\"\r\n"}, {"B.H", "#include \"C.H\"\r\n#include \"A.H\"\r\n"}, {"C.H", ""}},
       "C.H",
       true},
      {"not included", {{"A.H", ""}, {"Z.H", ""}}, "Z.H", false},
      {"lines that are not include lines",
       {{"A.H", "#include <Z.H>\r\n#include \"Z.H\r\n"}, {"Z.H", ""}},
       "Z.H",
       false},
      {"directory as written", {{"A.H", "#include \"INC\\B.H\"\r\n"}, {"INC/B.H", ""}}, "INC/B.H", true},
  };
  for (const IncludeCase &c : cases) {
    Project p;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", "P.EXE S.C ;");
    p.tree.write("S.C", "#include \"A.H\"\r\nint s;\r\n", old_time());
    p.tree.write("OBJ/S.OBJ", "o", mid_time());
    p.tree.write("P.EXE", "e", new_time());
    for (const auto &[name, text] : c.headers)
      p.tree.write(name, text, name == c.newer ? new_time() : old_time());
    QxbldRun run = p.run();
    EXPECT_EQ(run.code, 0) << c.what << "\n" << run.out;
    EXPECT_EQ(p.batch(), one_source_batch(p, c.compiled)) << c.what;
  }
}

TEST(QxbldIncludes, IncludeLinesCountAsCWritesThem) {
  // The source names Z.H only in the line of the case; Z.H is newer than
  // the object.
  struct Case {
    const char *what;
    std::string text;
    bool compiled;
  } cases[] = {
      {"at the start of the line", "#include \"Z.H\"\r\n", true},
      {"blanks after the '#'", "#  include \"Z.H\"\r\n", true},
      {"indented", "  #include \"Z.H\"\r\n", true},
      {"tabs everywhere", "\t#\tinclude\t\"Z.H\"\r\n", true},
      {"no blank before the name", "#include\"Z.H\"\r\n", true},
      {"behind #if 0: a rebuild too many", "#if 0\r\n#  include \"Z.H\"\r\n#endif\r\n", true},
      {"LF line ends", "int a;\n  #include \"Z.H\"\nint b;\n", true},
      {"lone CR line ends", "int a;\r  #include \"Z.H\"\rint b;\r", true},
      {"the last line, without a line end", "int a;\r#include \"Z.H\"", true},
      {"angle brackets", "#include <Z.H>\r\n", false},
      {"a quoted name after angle brackets", "#include <stdio.h> /* \"Z.H\" */\r\n", false},
      {"no closing quote", "#include \"Z.H\r\n", false},
      {"another directive", "#define NAME \"Z.H\"\r\n", false},
      {"a longer word", "#included \"Z.H\"\r\n", false},
      {"in a comment", "// #include \"Z.H\"\r\n", false},
      // A Ctrl-Z ends the text only where nothing but its trail follows;
      // elsewhere it is a character (the arrow), also at a line's start.
      {"after a Ctrl-Z with text after it", "int a; \x1a\r\n#include \"Z.H\"\r\n", true},
      {"behind a Ctrl-Z at a line's start", "int a;\r\n\x1a#include \"Z.H\"\r\n", false},
      {"inside a comment of several lines", "/*\r\n#include \"Z.H\"\r\n*/\r\n", false},
      {"inside a comment opened after code", "int a; /* old:\r\n  #include \"Z.H\"\r\n */\r\n", false},
      {"after a comment closed before it", "/* a\r\n b */ #include \"Z.H\"\r\n", true},
      {"after the comment that ends above", "/* a */\r\n#include \"Z.H\"\r\n", true},
      {"a comment between # and include", "# /* x */ include \"Z.H\"\r\n", true},
      {"after a comment opener in a string", "char *s = \"/*\";\r\n#include \"Z.H\"\r\n", true},
      {"after a comment opener in a character", "int c = '/', d = '*';\r\n#include \"Z.H\"\r\n", true},
      {"after a comment opener in a // comment", "// see /* here\r\n#include \"Z.H\"\r\n", true},
      {"after a comment opener in a long string",
       "char *s = \"" + std::string(150, 'x') + "/*\";\r\n#include \"Z.H\"\r\n", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Project p;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", "P.EXE S.C ;");
    p.tree.write("S.C", c.text, old_time());
    p.tree.write("Z.H", "", new_time());
    p.tree.write("OBJ/S.OBJ", "o", mid_time());
    p.tree.write("P.EXE", "e", new_time());
    QxbldRun run = p.run_here();
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(p.batch(), one_source_batch(p, c.compiled));
  }
}

// Sets a file's modification time to the second and nanosecond.
void set_mtime_ns(const TempTree &tree, const std::string &rel, time_t seconds, long nanoseconds) {
  struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, tree.path(rel).c_str(), times, 0), 0) << rel;
}

TEST(QxbldDecisions, NewerIsJudgedAtTheHostsPrecision) {
  // The Dts steps by two seconds: a file saved within them after another
  // has the same Dts and must still count as newer.  P.EXE links S.C (which
  // includes A.H) and the library L.LIB of M.C.
  constexpr long ms = 1000000;
  struct Case {
    const char *what;
    const char *file;  // the file whose time is moved from its place below
    time_t seconds;    // its time: that of the object O (an even second) plus these
    long nanoseconds;
    std::vector<std::string> calls;  // "S", "M": compiled; "L": library; "P": linked
  } cases[] = {
      {"header 1 s newer than the object", "A.H", 1, 0, {"S", "P"}},
      {"header 1 ms newer than the object", "A.H", 0, ms, {"S", "P"}},
      {"header 1 ns newer than the object", "A.H", 0, 1, {"S", "P"}},
      {"header as old as the object", "A.H", 0, 0, {}},
      {"header 1 ms older than the object", "A.H", -1, 999 * ms, {}},
      {"source 1 ms newer than its object", "S.C", 0, ms, {"S", "P"}},
      {"object 1 ms newer than the EXE", "P.EXE", -1, 999 * ms, {"P"}},
      {"member 1 ms newer than its library", "M.C", 30, ms, {"M", "L", "P"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Project p;
    const std::string &d = p.d;
    const std::string &k = p.kit;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", "P.EXE S.C USING L.LIB ;\r\nL.LIB M.C ;\r\n");
    p.tree.write("S.C", "#include \"A.H\"\r\n");
    p.tree.write("A.H", "");
    p.tree.write("M.C", "");
    for (const char *object : {"OBJ/S.OBJ", "OBJ/M.OBJ", "L.LIB", "P.EXE"}) p.tree.write(object, "o");
    const time_t o = local_time(1995, 1, 2, 8, 0, 0);
    for (const auto &[name, seconds] : std::vector<std::pair<std::string, time_t>>{
             {"S.C", -3600}, {"A.H", -3600}, {"M.C", -3600}, {"OBJ/S.OBJ", 0}, {"OBJ/M.OBJ", 0},
             {"L.LIB", 30}, {"P.EXE", 60}})
      set_mtime_ns(p.tree, name, o + seconds, 0);
    set_mtime_ns(p.tree, c.file, o + c.seconds, c.nanoseconds);
    std::map<std::string, std::string> call = {
        {"S", "call " + k + "qxcomp S .C NOTEST " + d + " " + d + " "},
        {"M", "call " + k + "qxcomp M .C NOTEST " + d + " " + d + " "},
        {"L", "call " + k + "qxlib " + d + "\\ L " + d + "\\"},
        {"P", "call " + k + "qxlink " + d + "\\ P"},
    };
    std::string expected;
    for (const std::string &which : c.calls) expected += call[which] + "\r\n";
    expected += c.calls.empty() ? crlf({"echo Nothing to Compile/Lib/Link"})
                                : crlf({"echo Processing Complete: Here follows the LOG:", "",
                                        "type " + d + "\\makeoutg"});
    QxbldRun run = p.run_here();
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(p.batch(), p.header() + expected);
  }
}

TEST(QxbldDecisions, DtsShownStayThoseOfTheDirectoryEntry) {
  // A header 1 s newer than the object makes the source out of date, while
  // the trace still shows the two the same Dts, as the directory entry has
  // them.
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE S.C ;");
  p.tree.write("S.C", "#include \"A.H\"\r\n", old_time());
  p.tree.write("A.H", "");
  p.tree.write("OBJ/S.OBJ", "o");
  p.tree.write("P.EXE", "e", new_time());
  const time_t o = local_time(1995, 1, 2, 8, 0, 0);
  set_mtime_ns(p.tree, "OBJ/S.OBJ", o, 0);
  set_mtime_ns(p.tree, "A.H", o + 1, 500000000);
  QxbldRun run = p.run_here("/D");
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("      Dts for " + d + "\\OBJ\\S.OBJ=771416384\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("      Dts for " + d + "\\A.H=771416384\n"), std::string::npos) << run.out;
  EXPECT_NE(p.batch().find("qxcomp S .C"), std::string::npos);
}

TEST(QxbldIncludes, EveryHeaderOfACycleIsReadOnce) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE S.C ;");
  p.tree.write("S.C", "#include \"A.H\"\r\n", old_time());
  p.tree.write("A.H", "#include \"B.H\"\r\n", old_time());
  p.tree.write("B.H", "#include \"A.H\"\r\n#include \"B.H\"\r\n", old_time());
  QxbldRun run = p.run("/RN /HD /D");
  EXPECT_EQ(run.out, banner + lf({"Processing " + d + "\\P.EXE", "      Dts for " + d + "\\P.EXE=0",
                                  " from source " + d + "\\S.C", "      Dts for " + d + "\\S.C=730829642",
                                  "      Dts for " + d + "\\OBJ\\S.OBJ=0", "  Scanning " + d + "\\S.C",
                                  "   Adding Inc= " + d + "\\A.H", "      Dts for " + d + "\\A.H=730829642",
                                  "  Scanning " + d + "\\A.H", "   Adding Inc= " + d + "\\B.H",
                                  "      Dts for " + d + "\\B.H=730829642", "  Scanning " + d + "\\B.H",
                                  "Use QXVIEWG.bat to Display Include Analysis (" + d + "\\qxbldg.ht)", ""}));
  EXPECT_EQ(run.code, 0);
  std::string card = p.tree.read("qxbldg.ht");
  EXPECT_NE(card.find("#" + d + "\\A.H# HT 3 1 22 80 8 11\r\n\r\n Includes:\r\n  #*" + d + "\\B.H*#\r\n"),
            std::string::npos);
  EXPECT_NE(card.find("#" + d + "\\B.H# HT 3 1 22 80 8 11\r\n\r\n Includes:\r\n  #*" + d + "\\B.H*#\r\n  #*" + d +
                      "\\A.H*#\r\n"),
            std::string::npos);
}

TEST(QxbldIncludes, MissingHeaderEndsTheRunUnlessItsSourceIsNotRead) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE S.C ;");
  p.tree.write("S.C", "#include \"MISSING.H\"\r\n", old_time());
  QxbldRun run = p.run("/HD");
  EXPECT_EQ(run.out, banner + lf({"QXBLD - ERROR - Can't read " + d + "\\MISSING.H for " + d + "\\S.C",
                                  "Include Text parsing errors", "Aborting due to errors above"}));
  EXPECT_EQ(run.code, 99);
  EXPECT_EQ(p.tree.read("qxbldg.ht"), "");
  EXPECT_EQ(p.batch(), p.header() + crlf({"echo QXBLD - ERROR - Can't read " + d + "\\MISSING.H for " + d + "\\S.C",
                                          "echo Include Text parsing errors", "echo Aborting due to errors above"}));
  // Without an analysis, a source that is compiled anyway is not read.
  run = p.run();
  EXPECT_EQ(run.out, banner);
  EXPECT_EQ(run.code, 0);
}

// A header found nowhere that only include lines indented or with blanks
// after the '#' name may stand behind an #ifdef the compiler skips: the run
// warns (console and card) and goes on.  One that a line beginning with
// "#include" names stays an error, whichever line comes first.
TEST(QxbldIncludes, HeaderFoundNowhereThatCannotMatterStopsNothing) {
  struct Case {
    const char *what;
    std::string source, header;  // S.C and A.H, which S.C includes
    std::string warned;          // the include warned about, "error" for an error, empty for neither
  } cases[] = {
      {"inside a comment", "#include \"A.H\"\r\n/*\r\n#include \"W.H\"\r\n*/\r\n", "", ""},
      {"behind #ifdef, with blanks after #", "#include \"A.H\"\r\n#ifdef _WIN32\r\n#  include \"W.H\"\r\n#endif\r\n",
       "", "W.H"},
      {"indented", "#include \"A.H\"\r\n  #include \"W.H\"\r\n", "", "W.H"},
      {"in a header", "#include \"A.H\"\r\n", "#if 0\r\n# include \"W.H\"\r\n#endif\r\n", "W.H"},
      {"flush in the source too", "#include \"A.H\"\r\n  #include \"W.H\"\r\n#include \"W.H\"\r\n", "",
       "error"},
      {"flush in a header read first", "#include \"A.H\"\r\n  #include \"W.H\"\r\n",
       "#include \"W.H\"\r\n", "error"},
      {"flush in a header read after it", "  #include \"W.H\"\r\n#include \"A.H\"\r\n",
       "#include \"W.H\"\r\n", "error"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Project p;
    const std::string &d = p.d;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", "P.EXE S.C ;");
    p.tree.write("S.C", c.source, old_time());
    p.tree.write("A.H", c.header, old_time());
    QxbldRun run = p.run("/HD");
    if (c.warned == "error") {
      EXPECT_EQ(run.code, 99);
      EXPECT_NE(run.out.find("QXBLD - ERROR - Can't read " + d + "\\W.H for "), std::string::npos) << run.out;
      continue;
    }
    if (c.warned.empty()) {
      EXPECT_EQ(run.out, banner + lf({"Use QXVIEWG.bat to Display Include Analysis (" + d + "\\qxbldg.ht)", ""}));
      EXPECT_EQ(run.code, 0);
      continue;
    }
    std::string includer = c.header.empty() ? "S.C" : "A.H";
    EXPECT_EQ(run.out, banner + lf({"Warning:Cannot find include " + d + "\\W.H for " + d + "\\" + includer,
                                    "Use QXVIEWG.bat to Display Include Analysis (" + d + "\\qxbldg.ht)", ""}));
    EXPECT_EQ(run.code, 0);
    std::string card = p.tree.read("qxbldg.ht");
    EXPECT_NE(card.find("#" + d + "\\W.H# HT 3 1 22 80 8 11\r\n\r\n Includes:\r\n\r\n     NONE\r\n\r\n"
                        " Warning:Cannot find this file."),
              std::string::npos)
        << card;
    EXPECT_EQ(p.batch().find("W.H"), std::string::npos);
  }
}

TEST(QxbldIncludes, IncludeThatIsNotAFileIsNotRead) {
  // A device was read as a file: /dev/zero never ended and CON waited for
  // the terminal.  A directory gave nothing and no error.
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE S.C ;");
  p.tree.write("SUB/X.H", "");
  struct Case {
    const char *include;  // as written in the include line
    std::string named;    // as the error names it
  } cases[] = {
      {"\\dev\\zero", "\\dev\\zero"},
      {"CON", d + "\\CON"},
      {"SUB", d + "\\SUB"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.include);
    p.tree.write("S.C", std::string("#include \"") + c.include + "\"\r\n", old_time());
    QxbldRun run = p.run("/HD");
    EXPECT_EQ(run.out, banner + lf({"QXBLD - ERROR - Can't read " + c.named + " for " + d + "\\S.C",
                                    "Include Text parsing errors", "Aborting due to errors above"}));
    EXPECT_EQ(run.code, 99);
  }
}

}  // namespace
