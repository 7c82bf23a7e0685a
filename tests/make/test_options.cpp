// The command line of qxbld: option errors, usage, exit codes, directories.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "make/path_lookup.h"
#include "make/run_state.h"
#include "tests/make/qxbld_run.h"

namespace {

// Most of these tests start the built qxbld in a scratch directory and compare its console text
// and exit code with the expected ones. The arguments pass through a shell, so a case quotes or
// escapes what the shell would otherwise interpret. Option and name errors end with 100, requested
// usage with 101, and a make input file that cannot be opened with 21. The viewer tests run a copy
// of qxbld, so that what stands beside the program is under their control. ResolvePath instead
// calls the path code in this process and must therefore look after the shared the_run itself.
struct OptionCase {
  // The single quotes in some cases keep the shell from ending the command at ; or & and from
  // eating a backslash.
  const char *args;
  std::string after_banner;
  int code;
};

// Parameter errors are collected before the run ends: /X /y gives one message each, in the order
// typed and in upper case, then a single abort line, usage and 100. A question mark gives 101
// without the abort line, even when an error message has already been printed.
TEST(QxbldOptions, ErrorsAndUsageEndWithTheirCodes) {
  TempTree tree;
  // The table is built after the tree because the /I case expects the directory resolved against
  // the tree's root, while the /F case expects its name as typed.
  const OptionCase cases[] = {
      {"/RN /HN", "QXBLD ERROR - ABORT - NO run AND NO ht\n" + usage, 110},
      {"/FVERYLONGNAME.TXT",
       "QXBLD ERROR - Input file name truncated\nQXBLD ERROR - ABORT due to parameter errors\n" + usage,
       100},
      {"/X /y",
       "QXBLD ERROR - Unknown Param /X\nQXBLD ERROR - Unknown Param /Y\n"
       "QXBLD ERROR - ABORT due to parameter errors\n" +
           usage,
       100},
      {"/DX", "QXBLD ERROR - Unknown Param /DX\nQXBLD ERROR - ABORT due to parameter errors\n" + usage,
       100},
      {"/R /HZ /C /CX /F /P",
       lf({"QXBLD ERROR - /R parameter with no value", "QXBLD ERROR - /H parameter with UNKNOWN value",
           "QXBLD ERROR - /C parameter with no value", "QXBLD ERROR - /C parameter with UNKNOWN value",
           "QXBLD ERROR - /F parameter with no value", "QXBLD ERROR - /P parameter with no value",
           "QXBLD ERROR - ABORT due to parameter errors"}) +
           usage,
       100},
      {"'/I' '/I;'",
       "QXBLD ERROR - /I parameter with no value\nQXBLD ERROR - /I parameter with no value\n"
       "QXBLD ERROR - ABORT due to parameter errors\n" +
           usage,
       100},
      {"'/I..\\INC;A&B'",
       "QXBLD ERROR - Name refused (special character)= " + dos(tree.root()) + "\\A&B\\\n"
           "QXBLD ERROR - ABORT due to parameter errors\n" +
           usage,
       100},
      // The question mark wins over the rest of the argument.
      {"/F?", usage, 101},
      {"/X ?", "QXBLD ERROR - Unknown Param /X\n" + usage, 101},
      // A name that would reach the batch file's command lines.
      {"'/FA&B'",
       "QXBLD ERROR - Name refused (special character)= A&B\n"
       "QXBLD ERROR - ABORT due to parameter errors\n" +
           usage,
       100},
  };
  for (const OptionCase &c : cases) {
    QxbldRun run = run_qxbld(tree.root(), c.args);
    EXPECT_EQ(run.out, banner + c.after_banner) << c.args;
    EXPECT_EQ(run.code, c.code) << c.args;
  }
}

// QXBLD in the environment holds options that every run takes before its
// command line's, as LESS and MAKEFLAGS work; blanks and tabs separate them.
TEST(QxbldOptions, OptionsOfTheEnvironmentComeBeforeTheCommandLines) {
  // The fourth case proves the order: /RN /HN alone ends with 110, but /RY from the command line
  // comes later and overrides /RN, so the run ends with 0. In the third, one option from each
  // place adds up to the same 110.
  struct Case {
    const char *qxbld, *args;
    int code;
    // This is independent of the exit code: the second case fails with 99 and still leaves the
    // script, the fourth succeeds without one because /S is not given.
    bool script;  // qxbldg.sh is written
  } cases[] = {
      {"/S /Iinc", "/RN /HD", 0, true},
      // Without the include directory the analysis cannot read A.C's header.
      {"/S", "/RN /HD", 99, true},
      {"\t/RN ", "/HN", 110, false},
      {"/RN /HN", "/RY", 0, false},
      {"/X", "", 100, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.qxbld);
    // A new project for each case keeps a qxbldg.sh written by one case from satisfying the check
    // of the next.
    Project p;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", "P.EXE A.C ;\r\n");
    p.tree.write("A.C", "#include \"I.H\"\r\n", old_time());
    p.tree.write("inc/I.H", "", old_time());
    QxbldRun run = run_qxbld(p.tree.root(), c.args, env_var("QXKIT", p.kit) + " " + env_var("QXBLD", c.qxbld));
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_EQ(std::filesystem::exists(p.tree.path("qxbldg.sh")), c.script);
    if (c.code == 100) {
      // Finding the message at banner.size() means that nothing stands between the banner and it;
      // a missing message gives npos and fails as well.
      EXPECT_EQ(run.out.find("QXBLD ERROR - Unknown Param /X\n"), banner.size());
    }
  }
}

// --help and --version answer on standard output with status 0 and nothing
// else; any other argument keeps its meaning.
TEST(QxbldOptions, HelpAndVersionFollowTheLinuxConventions) {
  TempTree tree;
  QxbldRun help = run_qxbld(tree.root(), "--help");
  // Comparing the whole output also proves that the banner is not printed here.
  EXPECT_EQ(help.out, usage);
  EXPECT_EQ(help.code, 0);
  QxbldRun version = run_qxbld(tree.root(), "/RN --version");
  EXPECT_EQ(version.out, "qxbld (QX toolkit) 1.0\n");
  EXPECT_EQ(version.code, 0);
  // The long options are case sensitive: in capitals this one is an ordinary parameter error.
  EXPECT_EQ(run_qxbld(tree.root(), "--HELP").code, 100);
}

TEST(QxbldOptions, DirectoryThatWouldSplitTheCallsIsRefused) {
  // The current directory reaches every call of qxbldg.bat and the line of
  // qxviewg.bat: a blank in it gave qxcomp eight arguments instead of six.
  for (const char *name : {"blank in_directory", "tab\tin", "comma,in", "semicolon;in", "equals=in", "a&b"}) {
    SCOPED_TRACE(name);
    TempTree tree;
    std::filesystem::create_directories(tree.path(name));
    // No arguments are given, so the refusal can come from the current directory alone.
    QxbldRun run = run_qxbld(tree.path(name), "");
    EXPECT_EQ(run.out, banner + "QXBLD ERROR - Name refused (special character)= " + dos(tree.path(name)) +
                           "\\\nQXBLD ERROR - ABORT due to parameter errors\n" + usage);
    EXPECT_EQ(run.code, 100);
    // The refusal has to come before the batch file is created, not merely before it is completed.
    EXPECT_FALSE(std::filesystem::exists(tree.path(std::string(name) + "/qxbldg.bat")));
  }
  TempTree tree;
  // The equals sign is refused in a file name too, and here the message shows the name without a
  // directory.
  QxbldRun run = run_qxbld(tree.root(), "/FA=B");
  EXPECT_EQ(run.out, banner + "QXBLD ERROR - Name refused (special character)= A=B\n"
                              "QXBLD ERROR - ABORT due to parameter errors\n" + usage);
  EXPECT_EQ(run.code, 100);
}

TEST(QxbldOptions, HelpAndVersionThatCannotBeWrittenFail) {
  for (const char *option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    // The order of the redirections matters: standard error is first joined to the pipe, then
    // standard output alone goes to /dev/full. The other way round both would go to /dev/full and
    // the message would be lost.
    std::string command = std::string("'") + QX_BIN_DIR + "/qxbld' " + option + " 2>&1 >/dev/full";
    FILE *pipe = popen(command.c_str(), "r");
    std::string said;
    char buf[256];
    // fread returns 0 at the end of the pipe, so the loop has taken everything before pclose
    // collects the status.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) said.append(buf, n);
    int status = pclose(pipe);
    EXPECT_EQ(said, "qxbld: write error: No space left on device\n");
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}

TEST(QxbldOptions, ParentPathAtTheRootCannotBeInterpreted) {
  QxbldRun run = run_qxbld("/", "/P..\\\\SRC");
  EXPECT_EQ(run.out, banner +
                         "QXBLD ERROR - Cannot interpret .. ..\\SRC\\\n"
                         "QXBLD ERROR - ABORT due to parameter errors\n" +
                         usage);
  EXPECT_EQ(run.code, 100);
}

TEST(QxbldOptions, ParentPathGivesSiblingInputDirectory) {
  TempTree tree;
  // SRC is not created, so the run gets as far as printing both paths and then ends with 21 when
  // it opens the input file there. The output path stays the current directory.
  std::filesystem::create_directories(tree.path("WORK/MAKE"));
  std::string work = dos(tree.path("WORK"));
  QxbldRun run = run_qxbld(tree.path("WORK/MAKE"), "/P..\\\\SRC");
  EXPECT_EQ(run.out, banner + lf({"Output path is " + work + "\\MAKE\\", "Input path is " + work + "\\SRC\\",
                                  "QXBLD -  ABORT - Can't open " + work + "\\SRC\\qxbldin",
                                  "CHECK for missing ; at end of target definitions"}));
  EXPECT_EQ(run.code, 21);
}

TEST(QxbldOptions, MakeInputFileThatIsNoRegularFileCannotBeOpened) {
  // /dev/zero as the make input file ran on and filled the disk with echo
  // lines; PRN read the printer.  Within ten seconds: a FIFO must not be
  // waited on.
  TempTree tree;
  std::filesystem::create_directories(tree.path("dir"));
  // These are ASSERTs because a missing file also ends with 21: without the FIFO or the link the
  // cases would pass and test nothing.
  ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", tree.path("zero").c_str()), 0);
  const std::string d = dos(tree.root());
  struct Case {
    const char *args;
    // The names are in upper case although the files are not: /Ffifo is reported as FIFO.
    std::string named;  // as the message names it
  } cases[] = {
      {"/Ffifo", d + "\\FIFO"},
      {"/Fdir", d + "\\DIR"},
      {"/Fzero", d + "\\ZERO"},
      {"/P\\\\dev /Fzero", "C:\\DEV\\ZERO"},
      {"/FPRN", d + "\\PRN"},
      {"/FNUL", d + "\\NUL"},
      {"/FCON", d + "\\CON"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args);
    // timeout ends with 124 when the ten seconds are over, so a run that hangs fails the check for
    // 21. With QXPRINTER set to /dev/zero, reading PRN as the printer would not come to an end.
    QxbldRun run = run_qxbld(tree.root(), c.args, "QXPRINTER=/dev/zero timeout 10");
    EXPECT_EQ(run.code, 21) << run.out;
    EXPECT_NE(run.out.find(lf({"QXBLD -  ABORT - Can't open " + c.named,
                               "CHECK for missing ; at end of target definitions"})),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(tree.path("qxbldg.bat")));
  }
}

TEST(QxbldOptions, DocumentationWithoutViewerFallsBackToUsage) {
  TempTree tree;
  std::filesystem::create_directories(tree.path("bin"));
  std::filesystem::create_directories(tree.path("kit"));
  std::filesystem::copy_file(QX_BIN_DIR "/qxbld", tree.path("bin/qxbld"));
  tree.write("kit/qxbld.doc", "#QXBLD Documentation# HT 1 1 24 80 1 15\r\n");
  // The kit directory holds the documentation but no viewer, and neither does the directory of the
  // copied qxbld. Setting PATH keeps a viewer on the caller's own PATH out of the test.
  QxbldRun run = run_qxbld(tree.root(), "??", env_var("QXKIT", dos(tree.path("kit"))) + " PATH=/usr/bin:/bin",
                           tree.path("bin/qxbld"));
  EXPECT_EQ(run.out, banner + lf({"Unable to find program qxview.exe",
                                  "in current directory or from environment variable QXKIT"}) +
                         usage);
  EXPECT_EQ(run.code, 101);
}

TEST(QxbldOptions, DocumentationRunsTheViewerAndEndsWithItsStatus) {
  TempTree tree;
  std::filesystem::create_directories(tree.path("bin"));
  std::filesystem::copy_file(QX_BIN_DIR "/qxbld", tree.path("bin/qxbld"));
  tree.write("bin/qxbld.doc", "#QXBLD Documentation# HT 1 1 24 80 1 15\r\n");
  // printf repeats its format for every argument, so each word is followed by a blank; that is
  // where the blank before the line end in the expected output comes from.
  tree.write("bin/qxview", "#!/bin/sh\nprintf '%s ' viewer \"$@\"; echo\nexit 7\n");
  std::filesystem::permissions(tree.path("bin/qxview"), std::filesystem::perms::owner_all);
  QxbldRun run = run_qxbld(tree.root(), "??", "", tree.path("bin/qxbld"));
  EXPECT_EQ(run.out, banner + "viewer " + dos(tree.path("bin")) + "\\qxbld.doc 1 \n");
  EXPECT_EQ(run.code, 7);
}

struct ViewerCase {
  const char *what;
  const char *viewer_in;  // where a viewer stands besides the planted one: "bin", "kit", "path" or ""
  std::string path;       // PATH, "<here>" for the current directory, "<path>" for the directory "path"
  bool planted_runs;      // the viewer planted in the current directory runs
};

// An empty PATH entry means the current directory to a shell, but here neither it nor a relative
// entry may lead to the planted viewer; only the full path does. A viewer beside qxbld wins even
// when PATH names the current directory, and of two full entries the first wins.
TEST(QxbldOptions, DocumentationNeverRunsAViewerOfTheCurrentDirectoryUnlessPathNamesIt) {
  // A downloaded directory holding an executable qxview: qxbld ?? there.
  const ViewerCase cases[] = {
      {"nowhere else", "", "/usr/bin:/bin", false},
      {"empty entries of PATH", "", ":/usr/bin::/bin:", false},
      {"relative entries of PATH", "", ".:./:bin/..", false},
      {"PATH names the current directory", "", "/usr/bin:<here>", true},
      {"beside qxbld", "bin", "<here>", false},
      {"in the toolkit home", "kit", "/usr/bin:/bin", false},
      {"on PATH", "path", ".:<path>:<here>", false},
  };
  for (const ViewerCase &c : cases) {
    SCOPED_TRACE(c.what);
    TempTree tree;
    std::filesystem::create_directories(tree.path("bin"));
    std::filesystem::copy_file(QX_BIN_DIR "/qxbld", tree.path("bin/qxbld"));
    tree.write("kit/qxbld.doc", "#QXBLD Documentation# HT 1 1 24 80 1 15\r\n");
    std::string here = tree.path("here");
    // Each viewer says which it is and ends with a status of its own.
    auto viewer = [&](const std::string &rel, const char *says, int status) {
      // "$*" joins the arguments with single blanks, so this output has no blank at its end,
      // unlike that of the viewer in the test above.
      tree.write(rel, "#!/bin/sh\nprintf '%s\\n' \"" + std::string(says) + " $*\"\nexit " + std::to_string(status) + "\n");
      std::filesystem::permissions(tree.path(rel), std::filesystem::perms::owner_all);
    };
    viewer("here/qxview", "planted", 9);
    // An empty viewer_in plants no second viewer; then either the planted one runs or the run
    // falls back to usage with 101.
    if (*c.viewer_in) viewer(std::string(c.viewer_in) + "/qxview", "trusted", 7);
    std::string path = c.path;
    // The markers are filled in here because the tree, and with it the full path, is new for each
    // case.
    for (size_t at; (at = path.find("<here>")) != std::string::npos;) path.replace(at, 6, here);
    for (size_t at; (at = path.find("<path>")) != std::string::npos;) path.replace(at, 6, tree.path("path"));
    QxbldRun run = run_qxbld(here, "??", env_var("QXKIT", dos(tree.path("kit"))) + " " + env_var("PATH", path),
                             tree.path("bin/qxbld"));
    std::string doc = dos(tree.path("kit")) + "\\qxbld.doc 1\n";
    if (c.planted_runs) {
      EXPECT_EQ(run.out, banner + "planted " + doc);
      EXPECT_EQ(run.code, 9);
    } else if (*c.viewer_in) {
      EXPECT_EQ(run.out, banner + "trusted " + doc);
      EXPECT_EQ(run.code, 7);
    } else {
      EXPECT_EQ(run.out, banner + lf({"Unable to find program qxview.exe",
                                      "in current directory or from environment variable QXKIT"}) +
                             usage);
      EXPECT_EQ(run.code, 101);
    }
  }
}

struct PathCase {
  const char *path;
  const char *reference;
  const char *result;
  bool error;
};

TEST(QxbldOptions, ResolvePath) {
  reset_run();
  std::string long_sub(90, 'X');
  const PathCase cases[] = {
      {"SUB\\", "C:\\A\\", "C:\\A\\SUB\\", false},
      {"..\\X\\", "C:\\A\\B\\", "C:\\A\\X\\", false},
      {"..\\..\\X\\", "C:\\A\\B\\", "C:\\A\\..\\X\\", false},
      {"..\\SRC\\", "C:\\", "..\\SRC\\", true},
      {"\\X\\", "D:\\WORK\\", "D:\\X\\", false},
      {"D:\\X\\", "C:\\A\\", "D:\\X\\", false},
  };
  for (const PathCase &c : cases) {
    the_run.abort_flag = false;
    std::string path = c.path;
    resolve_path(path, c.reference);
    EXPECT_EQ(path, c.result) << c.path;
    EXPECT_EQ(the_run.abort_flag, c.error) << c.path;
  }
  the_run.abort_flag = false;
  std::string path = long_sub + "\\";
  resolve_path(path, "C:\\A\\");
  EXPECT_EQ(path, ("C:\\A\\" + long_sub).substr(0, 92));
  EXPECT_TRUE(the_run.abort_flag);
  // the_run outlives this test, so the error is not left behind for other tests in the same
  // process.
  the_run.abort_flag = false;
}

}  // namespace
