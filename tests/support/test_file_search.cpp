// Looking for files: existence, full paths, the search order of
// Mlook_for_path_to and the archive fallback.
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "machine/dos_path.h"
#include "support/files.h"
#include "support_fixture.h"

namespace {

// Sets an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the literals used
  // here do. The old value is copied, since changing the variable may invalidate what getenv
  // returned. A null value removes the variable for the object's lifetime.
  ScopedEnv(const char *name, const char *value) : name_(name) {
    if (const char *old = getenv(name)) old_ = old, had_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // had_ tells a variable that was set to an empty string from one that was not set at all,
    // which old_ alone could not.
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char *name_;
  std::string old_;
  bool had_ = false;
};

// Adds DOS paths and a search that returns a string to the common fixture. An empty string from
// look means that Mlook_for_path_to found nothing.
class FileSearch : public SupportTest {
 protected:
  // The DOS form of a path in the tree.
  std::string dos(const std::string &rel) { return dos_from_host(tree.path(rel)); }
  std::string look(const char *name, const char *directory) {
    char result[kPathSize];
    Mlook_for_path_to(name, result, sizeof result, directory);
    return result;
  }
};

// A full path starts with a separator, or with a letter, a colon and a separator; both kinds of
// slash count. "c:a.ht" has a drive but no separator after it and "1:\a" has no drive letter, so
// neither is full.
TEST_F(FileSearch, FullPaths) {
  struct Case {
    const char *name;
    int full;
  } cases[] = {{"\\kit\\a.ht", 1}, {"c:\\a.ht", 1}, {"Z:\\a", 1}, {"c:a.ht", 0},
               {"a.ht", 0},        {"1:\\a", 0},    {"", 0},      {"sub\\a.ht", 0},
               {"/srv/a.ht", 1},   {"c:/a.ht", 1},  {"sub/a.ht", 0}};
  for (const Case &c : cases) EXPECT_EQ(is_full_path(c.name), c.full) << c.name;
}

TEST_F(FileSearch, OnlyNormalFilesExist) {
  tree.write("dir/a.ht", "x");
  tree.write("dir/.hidden", "x");
  EXPECT_EQ(file_exists(dos("dir/a.ht").c_str()), 1);
  EXPECT_EQ(file_exists(dos("dir/A.HT").c_str()), 1);  // DOS names ignore case
  EXPECT_EQ(file_exists(dos("dir").c_str()), 0);
  EXPECT_EQ(file_exists(dos("dir/.hidden").c_str()), 0);
  EXPECT_EQ(file_exists(dos("dir/*.ht").c_str()), 0);  // a pattern names no one file
  EXPECT_EQ(file_exists(dos("dir/b.ht").c_str()), 0);
}

TEST_F(FileSearch, CurrentDirectoryThenGivenDirectoryThenHome) {
  // both.dat is in all three places, prog.dat in the last two and kit.dat only in the last. Each
  // lookup thus has to pass over exactly the places before the one it should stop at.
  tree.write("work/both.dat", "");
  tree.write("prog/both.dat", "");
  tree.write("prog/prog.dat", "");
  tree.write("kit/both.dat", "");
  tree.write("kit/prog.dat", "");
  tree.write("kit/kit.dat", "");
  InDirectory here(tree.path("work"));
  ScopedEnv home("QXKIT", dos("kit").c_str());
  std::string prog = dos("prog");
  EXPECT_EQ(look("both.dat", prog.c_str()), dos("work") + "\\both.dat");
  EXPECT_EQ(look("prog.dat", prog.c_str()), prog + "\\prog.dat");
  EXPECT_EQ(look("prog.dat", (prog + "\\").c_str()), prog + "\\prog.dat");  // one separator
  EXPECT_EQ(look("kit.dat", prog.c_str()), dos("kit") + "\\kit.dat");
  EXPECT_EQ(look("kit.dat", nullptr), dos("kit") + "\\kit.dat");
  EXPECT_EQ(look("none.dat", prog.c_str()), "");
  // A full path is looked for where it points, nowhere else.
  EXPECT_EQ(look((prog + "\\prog.dat").c_str(), nullptr), prog + "\\prog.dat");
  // kit.dat does exist in the QXKIT directory, so the empty answer shows that a full path which
  // fails is not tried again there under its bare name.
  EXPECT_EQ(look((prog + "\\kit.dat").c_str(), nullptr), "");
}

TEST_F(FileSearch, HomeWithOrWithoutItsBackslash) {
  tree.write("kit/k.dat", "");
  // The tree's root holds no k.dat, which forces the search on to the QXKIT directory.
  InDirectory here(tree.root());
  for (const std::string &value : {dos("kit"), dos("kit") + "\\"}) {
    // Made inside the loop, so that each value is taken back before the next one is set.
    ScopedEnv home("QXKIT", value.c_str());
    EXPECT_EQ(look("k.dat", nullptr), dos("kit") + "\\k.dat") << value;
  }
}

TEST_F(FileSearch, APathTooLongForTheResultIsNotGiven) {
  // The names of 61 and 60 characters with their separator make 122, and "/k.dat" brings it to 128
  // before the root is even counted, twice what the 64 bytes of result can hold. The file is there
  // in the current directory, but the answer is an empty string and not a path cut short.
  std::string deep = "d" + std::string(60, 'x') + "/" + std::string(60, 'y');
  tree.write(deep + "/k.dat", "");
  InDirectory here(tree.path(deep));
  ScopedEnv home("QXKIT", nullptr);
  char result[64];
  Mlook_for_path_to("k.dat", result, sizeof result, nullptr);
  EXPECT_STREQ(result, "");
}

// Puts a small script in place of the extractor. Its log in the current directory records the
// arguments of each run, each followed by a bar, so the tests can tell which archive was chosen
// and whether anything was run at all.
class Unarchive : public FileSearch {
 protected:
  void SetUp() override {
    FileSearch::SetUp();
    // A stand-in extractor: notes its arguments and makes the named file.
    tree.write("bin/pkxarc", "#!/bin/sh\nprintf '%s|' \"$@\" >> args.log\n: > \"$2\"\n");
    // The file must be executable to be started by its name through PATH.
    chmod(tree.path("bin/pkxarc").c_str(), 0755);
    // The tree's bin directory goes in front so that the script is found first, and the old PATH
    // stays behind it for the shell's other needs. The change is held by pointer so that it can
    // begin in SetUp and end in TearDown.
    path_ = std::make_unique<ScopedEnv>(
        "PATH", (tree.path("bin") + ":" + std::string(getenv("PATH"))).c_str());
    comspec_ = std::make_unique<ScopedEnv>("COMSPEC", nullptr);
  }
  void TearDown() override {
    // Given up here and not left to the fixture's destructor, so that the environment is back
    // before the base TearDown runs.
    path_.reset();
    comspec_.reset();
    FileSearch::TearDown();
  }
  std::unique_ptr<ScopedEnv> path_, comspec_;
};

TEST_F(Unarchive, ChoosesTheArchiveByTheExtension) {
  tree.write("w/data.cra", "");
  tree.write("w/ht.cra", "");
  InDirectory here(tree.path("w"));
  // The first run asks data.cra for base.dat. The upper-case CARDS.DAT and cards.ht are both asked
  // of ht.cra, and "noext" leaves no entry in the log.
  try_to_unarchive("base.dat");
  try_to_unarchive("CARDS.DAT");
  try_to_unarchive("cards.ht");
  try_to_unarchive("noext");
  EXPECT_EQ(tree.read("w/args.log"), "data.cra|base.dat|ht.cra|CARDS.DAT|ht.cra|cards.ht|");
  EXPECT_EQ(file_exists("base.dat"), 1);
  // Present files are left alone.
  try_to_unarchive("base.dat");
  // The log has not grown: the script made base.dat in the first run, so the second request finds
  // it present and starts nothing.
  EXPECT_EQ(tree.read("w/args.log"), "data.cra|base.dat|ht.cra|CARDS.DAT|ht.cra|cards.ht|");
}

TEST_F(Unarchive, NothingWithoutTheArchive) {
  tree.write("w/ht.cra", "");
  InDirectory here(tree.path("w"));
  // base.dat would come from data.cra. The archive that is there is the other one, so the
  // extractor is not started and there is no log to read.
  try_to_unarchive("base.dat");
  EXPECT_EQ(tree.read("w/args.log"), "");
}

TEST_F(Unarchive, TheNameCannotChangeTheCommand) {
  tree.write("w/ht.cra", "");
  InDirectory here(tree.path("w"));
  // Blanks, semicolons, quotes and backquotes all have to arrive inside one argument: the log
  // shows "x.ht; touch hacked" unbroken between two bars. The name that begins with a dash leaves
  // no entry.
  try_to_unarchive("x.ht; touch hacked");
  try_to_unarchive("y.ht$(touch hacked2)'`touch hacked3`'");
  try_to_unarchive("-o.ht");  // would be an option of the extractor
  EXPECT_EQ(file_exists("hacked") + file_exists("hacked2") + file_exists("hacked3"), 0);
  EXPECT_EQ(tree.read("w/args.log"),
            "ht.cra|x.ht; touch hacked|ht.cra|y.ht$(touch hacked2)'`touch hacked3`'|");
}

}  // namespace
