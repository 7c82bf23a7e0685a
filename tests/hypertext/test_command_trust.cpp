// Judging a card file before its commands run, in process on the headless
// screen: which directories are trusted (real paths, whole components),
// the answer holding for a file with its content, the record of files
// allowed always and the lines it ignores, and the commands that are not
// BAT lines: generated EDIT and REPORT code and a program that a C function
// starts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "hypertext/actions.h"
#include "hypertext/keys.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "support/files.h"
#include "support/messages.h"
#include "support/sha256.h"
#include "support/state.h"
#include "support/system.h"
#include "tests/entry/headless_screen.h"

namespace {

class CommandTrust : public HeadlessScreen {
 protected:
  void SetUp() override {
    for (const char *name : {"QX_TRUST", "QX_SECURE", "QXKIT", "COMSPEC"}) unsetenv(name);
    setenv("XDG_DATA_HOME", tree_.path("data").c_str(), 1);
  }

  // Runs the action card "Act" whose body is given, of the card file at the
  // path (made with its directories), with the keys, in the test's
  // directory, and takes the screen down; a trace file the test keeps stays
  // open.  Returns the keys left over.
  int run_card(const std::string &file, const std::string &body, const std::string &keys) {
    if (!std::filesystem::exists(tree_.path(file))) tree_.write(file, "#Act# DOIT\n" + body);
    start(keys);
    InDirectory here(tree_.root());
    DosFile *cards = open_read_file(file.c_str());
    char header[150];
    Mgets(header, 148, cards, nullptr, nullptr);
    do_the_card(cards, "Act");
    int left = headless_keys_left();
    DosFile *trace = the_support.Mtrace_file;
    the_support.Mtrace_file = nullptr;
    TearDown();
    the_support.Mtrace_file = trace;
    return left;
  }
  // Runs "echo x >> ran" as the card of the file; true when it ran.
  bool ran_after(const std::string &file, const std::string &keys, int *left = nullptr) {
    std::filesystem::remove(tree_.path("ran"));
    int keys_left = run_card(file, "BAT echo x >> ran\n", keys);
    if (left) *left = keys_left;
    return std::filesystem::exists(tree_.path("ran"));
  }
  std::string dos(const std::string &relative) const { return dos_from_host(tree_.path(relative)); }
  std::string digest_of(const std::string &relative) const {
    std::string bytes = tree_.read(relative);
    Sha256 sha;
    sha256_begin(&sha);
    sha256_add(&sha, bytes.data(), bytes.size());
    return sha256_end(&sha);
  }
  std::string allowed() const { return tree_.read("data/qxview/allowed"); }
};

TEST_F(CommandTrust, TrustedDirectoriesAreRealPathsMatchedOnWholeComponents) {
  // "n Space" answers the question and takes the message that nothing ran;
  // a trusted file runs its command and leaves both keys.  (Each file not
  // trusted is a file of its own: an answer holds for the rest of the run.)
  std::filesystem::create_directories(tree_.path("real"));
  std::filesystem::create_directory_symlink(tree_.path("real"), tree_.path("link"));
  tree_.write("elsewhere/card.ht", "#Act# DOIT\nBAT echo x >> ran\n");
  std::filesystem::create_directories(tree_.path("trusted"));
  std::filesystem::create_symlink(tree_.path("elsewhere/card.ht"), tree_.path("trusted/out.ht"));
  tree_.write("prog/qxkit.hlp", "#HT Help# HT 1 1 3 20 1 15\n");
  std::filesystem::create_directories(tree_.path("bare"));
  struct Case {
    const char *what, *setting, *file;
    bool trusted;
  } cases[] = {
      {"QX_TRUST", "QX_TRUST=trusted", "trusted/card.ht", true},
      {"deeper down", "QX_TRUST=trusted", "trusted/a/b/card.ht", true},
      {"among others", "QX_TRUST=/nonexistent::trusted", "trusted/card.ht", true},
      {"a name that only begins the same", "QX_TRUST=trust", "trusted/card.ht", false},
      {"the directory by a link", "QX_TRUST=link", "real/card.ht", true},
      {"the file by a link", "QX_TRUST=real", "link/card.ht", true},
      {"a link out of the directory", "QX_TRUST=trusted", "trusted/out.ht", false},
      {"a relative directory", "QX_TRUST=.", "card.ht", false},
      {"QXKIT", "QXKIT=kit", "kit/card.ht", true},
      {"the kit beside the program", "PROGRAM=prog", "prog/card.ht", true},
      {"a program directory without the kit", "PROGRAM=bare", "bare/card.ht", false},
      {"nothing", "", "plain.ht", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string setting = c.setting;
    std::string name = setting.substr(0, setting.find('='));
    std::string value = setting.empty() ? "" : setting.substr(setting.find('=') + 1);
    char *program_directory = the_support.ORVprogram_directory;
    if (name == "QX_TRUST") {
      // Absolute directories are given as such; "." stays relative.
      std::string listed;
      for (size_t at = 0; at <= value.size();) {
        size_t end = value.find(':', at);
        if (end == std::string::npos) end = value.size();
        std::string entry = value.substr(at, end - at);
        if (!listed.empty() || at > 0) listed += ":";
        listed += entry.empty() || entry[0] == '/' || entry == "." ? entry : tree_.path(entry);
        at = end + 1;
      }
      setenv("QX_TRUST", listed.c_str(), 1);
    }
    if (name == "QXKIT") setenv("QXKIT", (dos(value) + "\\").c_str(), 1);
    std::string program = dos(value);
    if (name == "PROGRAM") the_support.ORVprogram_directory = program.data();
    if (std::string(c.file) != "trusted/out.ht")
      tree_.write(c.file, "#Act# DOIT\nBAT echo x >> ran\n");
    int left = 0;
    EXPECT_EQ(ran_after(c.file, "n Space", &left), c.trusted);
    EXPECT_EQ(left, c.trusted ? 2 : 0);
    the_support.ORVprogram_directory = program_directory;
    unsetenv("QX_TRUST");
    unsetenv("QXKIT");
  }
}

TEST_F(CommandTrust, AnAnswerHoldsForTheFileWithItsContent) {
  int left = 0;
  EXPECT_TRUE(ran_after("card.ht", "y", &left));
  EXPECT_TRUE(ran_after("card.ht", "n Space", &left));
  EXPECT_EQ(left, 2) << "asked again";
  tree_.write("card.ht", "#Act# DOIT\nBAT echo x >> ran\nMESSAGE changed\n");
  EXPECT_FALSE(ran_after("card.ht", "n Space Space", &left));
  EXPECT_EQ(left, 0);
  EXPECT_FALSE(ran_after("card.ht", "Space Space", &left)) << "a no holds as well";
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(waited_screen_shows("changed"));
  EXPECT_EQ(allowed(), "");
}

TEST_F(CommandTrust, OnlyAWellFormedLineOfTheUsersOwnRecordAllowsAFile) {
  struct Case {
    const char *what;
    std::function<std::string(const std::string &path, const std::string &digest)> record;
    mode_t mode;
    bool allowed;
  } cases[] = {
      {"its line", [](auto p, auto d) { return "# my files\n" + p + " " + d + "\n"; }, 0600, true},
      {"its line with DOS line ends", [](auto p, auto d) { return p + " " + d + "\r\n"; }, 0600,
       true},
      {"another content's digest", [](auto p, auto) { return p + " " + std::string(64, '0'); },
       0600, false},
      {"a digest in capitals",
       [](auto p, std::string d) {
         for (char &c : d) c = static_cast<char>(toupper(c));
         return p + " " + d + "\n";
       },
       0600, false},
      {"a digest cut short", [](auto p, auto d) { return p + " " + d.substr(1) + "\n"; }, 0600,
       false},
      {"two blanks", [](auto p, auto d) { return p + "  " + d + "\n"; }, 0600, false},
      {"a relative path",
       [](const std::string &p, auto d) { return p.substr(p.rfind('/') + 1) + " " + d + "\n"; },
       0600, false},
      {"another file", [](auto p, auto d) { return p + ".old " + d + "\n"; }, 0600, false},
      {"a record others may write", [](auto p, auto d) { return p + " " + d + "\n"; }, 0620, false},
  };
  int number = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = "card" + std::to_string(++number) + ".ht";
    tree_.write(file, "#Act# DOIT\nBAT echo x >> ran\n");
    tree_.write("data/qxview/allowed", c.record(tree_.path(file), digest_of(file)));
    chmod(tree_.path("data/qxview/allowed").c_str(), c.mode);
    int left = 0;
    EXPECT_EQ(ran_after(file, "n Space", &left), c.allowed);
    EXPECT_EQ(left, c.allowed ? 2 : 0);
  }
}

TEST_F(CommandTrust, AlwaysRecordsTheFileWholeKeepingTheOtherLines) {
  tree_.write("card.ht", "#Act# DOIT\nBAT echo x >> ran\n");
  std::string path = tree_.path("card.ht");
  std::string others = "# my own note\n/elsewhere/other.ht " + std::string(64, 'a') + "\ngarbage\n";
  tree_.write("data/qxview/allowed", others + path + " " + std::string(64, '0') + "\n");
  chmod(tree_.path("data/qxview/allowed").c_str(), 0644);
  EXPECT_TRUE(ran_after("card.ht", "a"));
  EXPECT_EQ(allowed(), others + path + " " + digest_of("card.ht") + "\n");
  struct stat st;
  ASSERT_EQ(stat(tree_.path("data/qxview/allowed").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(CommandTrust, ARecordThatCannotBeWrittenIsToldAndTheCommandsRunThisTime) {
  // The data directory's place is taken by a file.
  tree_.write("data", "not a directory");
  EXPECT_TRUE(ran_after("card.ht", "a Space"));
  EXPECT_TRUE(waited_screen_shows("Could not record " + tree_.path("card.ht")));
  EXPECT_TRUE(waited_screen_shows("in " + tree_.path("data/qxview/allowed") + ";"));
  EXPECT_TRUE(waited_screen_shows("its commands run this time only"));
}

std::string edited;
void record_edit(const char *text) { edited += std::string("edit:") + text; }
void record_report(const char *text) { edited += std::string(" report:") + text; }

TEST_F(CommandTrust, GeneratedEditAndReportCodeIsOneOfTheFilesCommands) {
  engine_hooks.execute_data_edit = record_edit;
  engine_hooks.execute_report = record_report;
  the_support.Mtrace_file = dos_open(tree_.path("trace.txt").c_str(), "w");
  run_card("card.ht", "EDIT customers\nREPORT totals\nMESSAGE done\n", "n Space Space");
  dos_close(the_support.Mtrace_file);
  the_support.Mtrace_file = nullptr;
  engine_hooks.execute_data_edit = nullptr;
  engine_hooks.execute_report = nullptr;
  EXPECT_EQ(edited, "");
  std::string trace = tree_.read("trace.txt");
  // Asked once, naming the line; told once; the message still shows.
  EXPECT_NE(trace.find("T:Mget_run_answer " + tree_.path("card.ht") + ", EDIT customers"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("USER: Commands of this card file are off: EDIT customers was not run\r\n"
                       "USER: done"),
            std::string::npos)
      << trace;
}

// A C function that starts a program, as an application's table may hold.
void starter(char *) { Msystem("echo x >> ran", 0); }

TEST_F(CommandTrust, AProgramThatACFunctionStartsIsOneOfTheCallingFilesCommands) {
  CFunctionRow rows[] = {{"starter", starter}};
  const CFunctionRow *saved_rows = engine_hooks.ORVc_functions;
  int16_t saved_count = engine_hooks.ORVc_function_count;
  engine_hooks.ORVc_functions = rows;
  engine_hooks.ORVc_function_count = 1;
  // From an action card's C line, and from a card's key.
  EXPECT_FALSE(std::filesystem::exists(tree_.path("ran")));
  run_card("card.ht", "C starter\n", "n Space");
  EXPECT_FALSE(std::filesystem::exists(tree_.path("ran")));
  EXPECT_TRUE(waited_screen_shows("Commands of this card file are off: echo x >> ran was not run"));
  tree_.write("keys.ht", "#Keys# HT 2 2 4 30 1 15\n");
  start("y");
  {
    InDirectory here(tree_.root());
    KeyDefinition key{nullptr, 63, nullptr, const_cast<char *>("C starter"), nullptr};
    char card_name[] = "Keys";
    do_function_for_key(&key, card_name, "keys.ht", false);
    EXPECT_TRUE(waited_screen_shows("Command:   echo x >> ran"));
    EXPECT_EQ(tree_.read("ran"), "x\n");
    // The viewer's own commands, outside any card file's actions, run
    // unasked, except with QX_SECURE=1, which runs none.
    Msystem("echo y >> ran", 0);
    setenv("QX_SECURE", "1", 1);
    Msystem("echo z >> ran", 0);
    unsetenv("QX_SECURE");
    EXPECT_EQ(tree_.read("ran"), "x\ny\n");
  }
  EXPECT_EQ(headless_keys_left(), 0);
  engine_hooks.ORVc_functions = saved_rows;
  engine_hooks.ORVc_function_count = saved_count;
}

}  // namespace
