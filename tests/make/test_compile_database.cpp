// compile_commands.json (/S): the compile of every source of the run, as
// clangd reads it, written whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/make/qxbld_run.h"

namespace {

// One entry of the database, as it is written.
std::string entry(const std::string &dir, const std::string &file, const std::string &arguments) {
  return "  {\n    \"directory\": \"" + dir + "\",\n    \"file\": \"" + file + "\",\n    \"arguments\": [" + arguments +
         "]\n  }";
}

// Every source, compiled this time or not, with the compiler and flags of
// the environment, its options and the include directories.
TEST(QxbldCompileDatabase, ListsEverySourceWithWhatItsCompileGets) {
  Project p;
  const std::string &r = p.tree.root();
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE A.C B.C/C-O2|-DX USING L.LIB ;\r\nL.LIB M.C ;\r\n");
  for (const char *name : {"A.C", "B.C", "M.C"}) p.tree.write(name, "", old_time());
  p.tree.write("OBJ/A.OBJ", "o", new_time());
  p.tree.write("inc/.keep", "");
  QxbldRun run = run_qxbld(r, "/S '/Iinc;..'",
                           env_var("QXKIT", p.kit) + " CC='distcc cc' CFLAGS='-g  -Wall' CPPFLAGS=-DQX");
  ASSERT_EQ(run.code, 0) << run.out;
  const std::string above = std::filesystem::path(r).parent_path();
  auto arguments = [&](const std::string &options, const std::string &name) {
    return "\"distcc\", \"cc\", \"-g\", \"-Wall\", \"-DQX\", " + options + "\"-I" + r + "/inc\", \"-I" + above +
           "\", \"-c\", \"-o\", \"" + r + "/OBJ/" + name + ".OBJ\", \"" + r + "/" + name + ".C\"";
  };
  // The option text stays in force for the library's source read after B.C.
  EXPECT_EQ(p.tree.read("compile_commands.json"),
            "[\n" + entry(r, r + "/M.C", arguments("\"-O2\", \"-DX\", ", "M")) + ",\n" +
                entry(r, r + "/B.C", arguments("\"-O2\", \"-DX\", ", "B")) + ",\n" +
                entry(r, r + "/A.C", arguments("", "A")) + "\n]\n");
  // Without /S there is none.
  std::filesystem::remove(p.tree.path("compile_commands.json"));
  ASSERT_EQ(p.run().code, 0);
  EXPECT_FALSE(std::filesystem::exists(p.tree.path("compile_commands.json")));
}

// Every string is JSON: a quote and a backslash escaped, a character of
// UTF-8 kept, a byte that is none shown as U+FFFD.
TEST(QxbldCompileDatabase, NamesAreWrittenAsJsonStrings) {
  struct Case {
    std::string name, json;
  } cases[] = {
      {"q\"uote.c", "q\\\"uote.c"},
      {"caf\xc3\xa9.c", "caf\xc3\xa9.c"},
      {"\xe2\x82\xac.c", "\xe2\x82\xac.c"},
      {"bad\xff.c", "bad\\ufffd.c"},
      {"over\xc0\xaflong.c", "over\\ufffd\\ufffdlong.c"},
      {"cut\xe2\x82.c", "cut\\ufffd\\ufffd.c"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    Project p;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", "P.EXE " + c.name + " ;\r\n");
    p.tree.write(c.name, "", old_time());
    QxbldRun run = p.run("/S");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(p.tree.read("compile_commands.json").find("\"file\": \"" + p.tree.root() + "/" + c.json + "\""),
              std::string::npos)
        << p.tree.read("compile_commands.json");
  }
}

TEST(QxbldCompileDatabase, WrittenWholeOrNotAtAll) {
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE A.C ;\r\n");
  p.tree.write("A.C", "", old_time());
  // One that cannot be written ends the run with 25; the others are written.
  std::filesystem::create_directories(p.tree.path("compile_commands.json"));
  QxbldRun run = p.run("/S");
  EXPECT_EQ(run.out, banner + "QXBLD -  ABORT - Can't write " + p.d + "\\compile_commands.json\n");
  EXPECT_EQ(run.code, 25);
  EXPECT_TRUE(std::filesystem::exists(p.tree.path("qxbldg.sh")));
  // An aborted run leaves the old one as it was.
  std::filesystem::remove(p.tree.path("compile_commands.json"));
  p.tree.write("compile_commands.json", "old");
  p.tree.write("qxbldin", "P.EXE A.C MISSING.C ;\r\n");
  EXPECT_EQ(p.run("/S").code, 99);
  EXPECT_EQ(p.tree.read("compile_commands.json"), "old");
}

}  // namespace
