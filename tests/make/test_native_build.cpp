// Building real C programs on this host: qxbld /S, then sh qxbldg.sh with
// the kit's qxcomp, qxlib and qxlink (beside qxbld, with no setting) and
// the host's C compiler, on our own program qxcalc (tests/make/realcode).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "tests/make/card_check.h"
#include "tests/make/qxbld_run.h"
#include "tests/make/script_project.h"

namespace {

namespace fs = std::filesystem;

// A copy of the fixture with every file of one old time.
struct RealCode {
  TempTree tree;
  std::string dir = tree.path("realcode");
  RealCode() {
    fs::copy(QX_SOURCE_DIR "/tests/make/realcode", dir, fs::copy_options::recursive);
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) set_time(e.path(), local_time(2024, 3, 4, 9, 0, 0));
  }
  static void set_time(const fs::path &file, time_t t) {
    struct timeval tv[2] = {{t, 0}, {t, 0}};
    utimes(file.c_str(), tv);
  }
  QxbldRun qxbld(const std::string &args, const std::string &where = "") const {
    return run_qxbld(dir + where, args);
  }
  QxbldRun build(const std::string &where = "") const {
    return run_qxbld(dir + where, "qxbldg.sh", "", "/bin/sh");
  }
  // What a command line prints, run in the fixture's directory.
  std::string output(const std::string &command) const { return shell(dir, command).out; }
};

// The sources whose quoted includes, at any depth, hold the header, as
// gcc -MM finds them (reference.sh).
std::set<std::string> sources_including(const RealCode &code, const std::string &header) {
  QxbldRun closure = shell(code.dir, "sh reference.sh closure .");
  EXPECT_EQ(closure.code, 0) << closure.out;
  std::set<std::string> sources;
  std::istringstream in(closure.out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(line.find(':') + 1));
    for (std::string word; words >> word;)
      if (word == header) sources.insert(line.substr(0, line.find(':')));
  }
  return sources;
}

// The sources the generated script compiles, as NAME.EXT in upper case
// (the script names them as they stand on disk).
std::set<std::string> compiled(const RealCode &code) {
  std::set<std::string> sources;
  for (const std::vector<std::string> &call : script_calls(code.tree.read("realcode/qxbldg.sh"), "qx_compile")) {
    std::string source = call[1] + call[2];
    for (char &c : source) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    sources.insert(source);
  }
  return sources;
}

TEST(QxbldNativeBuild, BuildsTheProgramAndRebuildsWhatAHeaderReaches) {
  if (!have_compiler()) GTEST_SKIP() << "no C compiler cc on this host";
  RealCode code;
  QxbldRun run = code.qxbld("/S");
  ASSERT_EQ(run.code, 0) << run.out;
  QxbldRun built = code.build();
  ASSERT_EQ(built.code, 0) << built.out;
  std::string expected = code.tree.read("realcode/sample.out");
  EXPECT_EQ(code.output("./QXCALC.EXE sample.txt"), expected);
  // Everything is up to date.
  run = code.qxbld("/S");
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("Nothing to Compile/Lib/Link\n"), std::string::npos) << run.out;
  EXPECT_EQ(compiled(code), std::set<std::string>{});
  // The build products at fixed times, then a header four includes deep
  // from main.c made newer.
  for (const fs::directory_entry &e : fs::directory_iterator(code.dir + "/OBJ"))
    RealCode::set_time(e.path(), local_time(2024, 3, 4, 10, 0, 0));
  RealCode::set_time(code.dir + "/CALC.LIB", local_time(2024, 3, 4, 10, 1, 0));
  RealCode::set_time(code.dir + "/QXCALC.EXE", local_time(2024, 3, 4, 10, 2, 0));
  RealCode::set_time(code.dir + "/vlimits.h", local_time(2024, 3, 4, 10, 10, 0));
  run = code.qxbld("/S");
  ASSERT_EQ(run.code, 0) << run.out;
  std::set<std::string> reached = sources_including(code, "VLIMITS.H");
  EXPECT_TRUE(reached.count("MAIN.C"));
  EXPECT_LT(reached.size(), 16u);
  EXPECT_EQ(compiled(code), reached);
  std::string script = code.tree.read("realcode/qxbldg.sh");
  EXPECT_NE(script.find("qx_library '" QX_BIN_DIR "/qxlib' '" + code.dir + "/' 'CALC'"), std::string::npos);
  EXPECT_NE(script.find("qx_link '" QX_BIN_DIR "/qxlink' '" + code.dir + "/' 'QXCALC'"), std::string::npos);
  built = code.build();
  ASSERT_EQ(built.code, 0) << built.out;
  EXPECT_EQ(code.output("./QXCALC.EXE sample.txt"), expected);
  // The analysis of the whole program, with its reasons, reads as it should.
  RealCode::set_time(code.dir + "/cdefs.h", time(nullptr) + 60);
  ASSERT_EQ(code.qxbld("/S /W /HD").code, 0);
  EXPECT_EQ(card_faults(code.tree.read("realcode/qxbldg.ht"), "QXBLD Analysis"), std::vector<std::string>{});
}

TEST(QxbldNativeBuild, SyntaxErrorStopsTheBuildWithTheCompilersMessage) {
  if (!have_compiler()) GTEST_SKIP() << "no C compiler cc on this host";
  RealCode code;
  std::ofstream(code.dir + "/report.c", std::ios::app) << "int broken = ;\n";
  ASSERT_EQ(code.qxbld("/S").code, 0);
  QxbldRun built = code.build();
  EXPECT_NE(built.code, 0);
  EXPECT_NE(built.out.find("report.c:"), std::string::npos) << built.out;
  EXPECT_NE(built.out.find("error"), std::string::npos) << built.out;
  // The last line names the source that failed, after the other compiles'
  // lines.
  EXPECT_EQ(built.out.substr(built.out.rfind('\n', built.out.size() - 2) + 1),
            "Failed: " + code.dir + "/report.c (status " + std::to_string(built.code) + ")\n");
  // Nothing was linked.
  EXPECT_FALSE(fs::exists(code.dir + "/QXCALC.EXE"));
}

// tools/ holds a program whose sources include the library's headers from
// the directory above by plain name: /I.. finds them, for the decisions and
// for the compiler.
TEST(QxbldNativeBuild, ProgramInASubdirectoryFindsTheLibraryHeadersThroughAnIncludeDirectory) {
  if (!have_compiler()) GTEST_SKIP() << "no C compiler cc on this host";
  RealCode code;
  ASSERT_EQ(code.qxbld("/S").code, 0);
  ASSERT_EQ(code.build().code, 0);
  // Without the directory the headers are not found.
  QxbldRun run = code.qxbld("/RN /HD", "/tools");
  EXPECT_EQ(run.code, 99);
  EXPECT_NE(run.out.find("Can't read"), std::string::npos);
  run = code.qxbld("/S '/I..'", "/tools");
  ASSERT_EQ(run.code, 0) << run.out;
  QxbldRun built = code.build("/tools");
  ASSERT_EQ(built.code, 0) << built.out;
  EXPECT_EQ(code.output("tools/CALCSUM.EXE <tools/sample.txt"), code.tree.read("realcode/tools/sample.out"));
  // A header of the directory above made newer rebuilds both sources.
  RealCode::set_time(code.dir + "/value.h", time(nullptr) + 60);
  ASSERT_EQ(code.qxbld("/S '/I..'", "/tools").code, 0);
  std::ifstream in(code.dir + "/tools/qxbldg.sh");
  std::string script((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(script.find("'calcsum' '.c'"), std::string::npos);
  EXPECT_NE(script.find("'total' '.c'"), std::string::npos);
}

// The kit's scripts find the names that the response files spell without
// regard to case (the object directory lib/obj for OBJ), and hand a
// qxlibsin line that begins with '-' to the linker.
TEST(QxbldNativeBuild, KitScriptsFindDosNamesWithoutRegardToCase) {
  if (!have_compiler()) GTEST_SKIP() << "no C compiler cc on this host";
  TempTree tree;
  tree.write("hello.c", "#include <math.h>\n#include <stdio.h>\n#include \"util.h\"\n"
                        "int main(void) { printf(\"%d\\n\", twice((int) sqrt(16.0))); return 0; }\n");
  tree.write("util.h", "int twice(int);\n");
  tree.write("lib/util.c", "int twice(int n) { return 2 * n; }\n");
  tree.write("lib/obj/.keep", "");
  tree.write("qxlibsin", "-lm\r\n");
  tree.write("qxbldin", "hello.exe hello.c using lib\\util.lib ;\r\nlib\\util.lib lib\\util.c ;\r\n");
  QxbldRun run = run_qxbld(tree.root(), "/S");
  ASSERT_EQ(run.code, 0) << run.out;
  QxbldRun built = run_qxbld(tree.root(), "qxbldg.sh", "", "/bin/sh");
  ASSERT_EQ(built.code, 0) << built.out;
  EXPECT_TRUE(fs::exists(tree.path("lib/obj/util.OBJ")));
  EXPECT_FALSE(fs::exists(tree.path("lib/OBJ")));
  EXPECT_EQ(shell(tree.root(), "./hello.exe").out, "8\n");
  EXPECT_NE(run_qxbld(tree.root(), "/S").out.find("Nothing to Compile/Lib/Link"), std::string::npos);
}

// The flags of the environment reach the compiler (CFLAGS, CPPFLAGS) and the
// linker (LDFLAGS, LDLIBS), as make's built-in rules take them; a line of
// qxlibsin with two words gives the linker two; and the project's
// directory may hold a blank and a comma.
TEST(QxbldNativeBuild, FlagsOfTheEnvironmentAndEachWordOfTheLibraryListReachTheTools) {
  if (!have_compiler()) GTEST_SKIP() << "no C compiler cc on this host";
  TempTree tree;
  const std::string dir = tree.path("my proj, 2");
  tree.write("my proj, 2/main.c",
             "#include <stdio.h>\n#include <extra.h>\n#include \"util.h\"\nint one(void);\nint two(void);\n"
             "int main(void) { printf(\"%d %d %d %d\\n\", ANSWER, EXTRA, one() + two(), twice(3)); return 0; }\n");
  tree.write("my proj, 2/util.h", "int twice(int);\n");
  tree.write("my proj, 2/util.c", "#include \"util.h\"\nint twice(int n) { return 2 * n; }\n");
  tree.write("my proj, 2/qxbldin", "prog.exe main.c util.c ;\n");
  tree.write("my proj, 2/qxlibsin", "-lqxone -lm\n");
  tree.write("extra/extra.h", "#define EXTRA 5\n");
  tree.write("libs/one.c", "int one(void) { return 1; }\n");
  tree.write("libs/two.c", "int two(void) { return 2; }\n");
  ASSERT_EQ(shell(tree.path("libs"), "cc -c one.c two.c && ar rcs libqxone.a one.o && ar rcs libqxtwo.a two.o").code,
            0);
  QxbldRun run = run_qxbld(dir, "/S");
  ASSERT_EQ(run.code, 0) << run.out;
  std::string flags = env_var("CFLAGS", "-DANSWER=42 -O1") + " " + env_var("CPPFLAGS", "-I" + tree.path("extra")) +
                      " " + env_var("LDFLAGS", "-L" + tree.path("libs")) + " " + env_var("LDLIBS", "-lqxtwo");
  QxbldRun built = run_qxbld(dir, "qxbldg.sh", flags, "/bin/sh");
  ASSERT_EQ(built.code, 0) << built.out;
  QxbldRun program = run_qxbld(dir, "", "", dir + "/prog.exe");
  EXPECT_EQ(program.out, "42 5 3 6\n");
}

// A library of members in several directories, as real code keeps them
// (lib/*.c and lib/x86/*.c): each member's object is in OBJ beside it, and
// the library response file names it there.
TEST(QxbldNativeBuild, LibraryOfMembersInSeveralDirectoriesBuilds) {
  if (!have_compiler()) GTEST_SKIP() << "no C compiler cc on this host";
  TempTree tree;
  tree.write("lib/common.c", "int arch(void);\nint common(void) { return 10 * arch(); }\n");
  tree.write("lib/x86/arch_impl.c", "int arch(void) { return 4; }\n");
  tree.write("app/main.c", "#include <stdio.h>\nint common(void);\nint main(void) { printf(\"%d\\n\", common()); }\n");
  tree.write("qxbldin", "app/main.exe app/main.c USING lib/libparts.lib ;\nlib/libparts.lib lib/*.c lib/x86/*.c ;\n");
  tree.write("qxlibsin", "");
  ASSERT_EQ(run_qxbld(tree.root(), "/S").code, 0);
  EXPECT_EQ(tree.read("lib/libparts.lbm"), "-+" + dos(tree.path("lib/x86/")) + "OBJ\\arch_impl &\r\n-+" +
                                               dos(tree.path("lib/")) + "OBJ\\common");
  QxbldRun built = run_qxbld(tree.root(), "qxbldg.sh", "", "/bin/sh");
  ASSERT_EQ(built.code, 0) << built.out;
  EXPECT_EQ(shell(tree.root(), "app/main.exe").out, "40\n");
}

// The words a kit script ran its tool with, run in dir with the tool set to
// true; the first three (tool, its option or -o, the target) left off.
std::vector<std::string> tool_paths(const QxbldRun &run) {
  std::istringstream in(run.out.substr(0, run.out.find('\n')));
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words.size() > 3 ? std::vector<std::string>(words.begin() + 3, words.end())
                          : std::vector<std::string>{};
}

// qxlib and qxlink take the DOS paths of their response files as qxbld
// does: a leading separator is the root, C: without one the current
// directory, another drive the directory QX_DRIVE_<letter> names.
TEST(QxbldNativeBuild, KitScriptsTakeDosPathsAsTheHostDoes) {
  TempTree tree;
  const std::string r = tree.root();
  const std::string root_dos = dos(r).substr(2);  // \tmp\qxtest.XXXXXX
  tree.write("lib/OBJ/X.OBJ", "");
  tree.write("work/obj/y.obj", "");
  const std::string x = r + "/lib/OBJ/X.OBJ";
  struct Case {
    std::string dos, host;
  } cases[] = {
      {root_dos + "\\lib\\obj\\x", x},
      {r + "/LIB/obj/x", x},
      {"C:" + root_dos + "\\lib\\OBJ\\X", x},
      {"c:" + root_dos + "\\lib\\obj\\x", x},
      {"C:OBJ\\Y", "./obj/y.obj"},
      {"obj\\y", "./obj/y.obj"},
      {"D:OBJ\\X", x},
      {"d:\\obj\\x", x},
      {"NEW\\Z", "./NEW/Z.OBJ"},
  };
  std::string lbm, exm = "obj\\y.obj\r\nT,T,";
  std::vector<std::string> hosts;
  for (const Case &c : cases) {
    lbm += "-+" + c.dos + "\r\n";
    exm += c.dos + ".OBJ+\r\n";
    hosts.push_back(c.host);
  }
  exm += "-lm\r\n";
  tree.write("work/T.lbm", lbm);
  tree.write("work/T.exm", exm);
  const std::string work = tree.path("work");
  const std::string drive = env_var("QX_DRIVE_D", r + "/lib");
  QxbldRun lib = run_qxbld(work, "'" + work + "/' T '" + work + "/'", "AR=true " + drive,
                           QX_BIN_DIR "/qxlib");
  EXPECT_EQ(lib.code, 0) << lib.out;
  EXPECT_EQ(tool_paths(lib), hosts) << lib.out;
  QxbldRun link = run_qxbld(work, "'" + work + "/' T", "CC=true " + drive, QX_BIN_DIR "/qxlink");
  EXPECT_EQ(link.code, 0) << link.out;
  hosts.insert(hosts.begin(), "./obj/y.obj");
  hosts.push_back("-lm");
  EXPECT_EQ(tool_paths(link), hosts) << link.out;

  // A drive that names no directory is an error.
  tree.write("work/T.lbm", "-+E:X\r\n");
  lib = run_qxbld(work, "'" + work + "/' T '" + work + "/'", "AR=true", QX_BIN_DIR "/qxlib");
  EXPECT_EQ(lib.code, 1);
  EXPECT_EQ(lib.out, "qxlib: no drive E: for E:X.OBJ\n");
  tree.write("work/T.exm", "e:\\X.OBJ\r\nT,T,\r\n");
  link = run_qxbld(work, "'" + work + "/' T", "CC=true", QX_BIN_DIR "/qxlink");
  EXPECT_EQ(link.code, 1);
  EXPECT_EQ(link.out, "qxlink: no drive e: for e:\\X.OBJ\n");
}

// Each kit script wants the arguments its usage names, as the batch file
// passes them.
TEST(QxbldNativeBuild, KitScriptsWantEveryArgumentOfTheirUsage) {
  TempTree tree;
  const struct {
    const char *script, *arguments, *usage;
  } cases[] = {
      {"qxcomp", "A .C NOTEST .", "usage: qxcomp NAME EXT TEST SOURCE-DIR CURRENT-DIR [OPTION...]\n"},
      {"qxlib", "./ L", "usage: qxlib LIBRARY-DIR NAME CURRENT-DIR [EXT]\n"},
      {"qxlink", "./", "usage: qxlink EXE-DIR NAME [EXT]\n"},
  };
  for (const auto &c : cases) {
    QxbldRun run = run_qxbld(tree.root(), c.arguments, "", std::string(QX_BIN_DIR "/") + c.script);
    EXPECT_EQ(run.code, 2) << c.script;
    EXPECT_EQ(run.out, c.usage) << c.script;
  }
}

}  // namespace
