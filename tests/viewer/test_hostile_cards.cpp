// Card files from elsewhere in whole headless runs: every way into a command
// (opening a file, a button, a card's key, a redirect to another file, the
// card index, the quit question's "n" that opens the first card again) asks
// before a command of a file that is not trusted runs, and the answer holds:
// Y runs the file's commands until the viewer ends, A also on later runs
// until the file's content changes, N and Esc run none of them and say so;
// with QX_SECURE=1 nothing runs and nothing is asked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/machine/temp_tree.h"
#include "tests/viewer/run_qxview.h"

namespace {

// One way into the command "echo x >> ran" of a file not trusted.
struct Way {
  const char *name;
  std::map<std::string, std::string> files;  // the card files of the run
  const char *judged;  // the file whose command it is
  const char *reach;   // keys that lead to the command
  const char *again;   // keys that lead to it once more, after the first
                       // (for a first card: the quit question's "n")
};

const char kAction[] = "#Act# DOIT\nBAT echo x >> ran\n";
const std::string kCardWithButton =
    "#QXBLD Documentation# HT 2 5 10 50 1 15\n  Run #*Act*# now, or press F5.\n"
    "BEGIN KEY\nF5 Run HT hostile.ht Act\n" + std::string(kAction);

const Way kWays[] = {
    {"opening", {{"hostile.ht", "#QXBLD Documentation# DOIT\nBAT echo x >> ran\n"}},
     "hostile.ht", "", "n"},
    {"button", {{"hostile.ht", kCardWithButton}}, "hostile.ht", "Enter", "Enter"},
    {"key", {{"hostile.ht", kCardWithButton}}, "hostile.ht", "F5", "F5"},
    {"redirect",
     {{"hostile.ht", "#QXBLD Documentation# FILE other.ht CARD Act\n"}, {"other.ht", kAction}},
     "other.ht", "", "n"},
    {"card index", {{"hostile.ht", kCardWithButton}}, "hostile.ht", "g Down Enter", "Enter"},
};

class HostileCards : public ::testing::TestWithParam<Way> {
 protected:
  void SetUp() override {
    for (const auto &[name, text] : GetParam().files) t.write(name, text);
  }

  // Runs the viewer with the keys; returns the last screen that waited.
  std::string run(const std::string &keys, bool secure = false) {
    std::vector<std::string> env{"QX_HEADLESS=1", "QX_KEYS=" + keys,
                                 "QX_SCREEN=" + t.path("screen"),
                                 "XDG_DATA_HOME=" + t.path("data")};
    if (secure) env.push_back("QX_SECURE=1");
    run_qxview({"hostile.ht", "1"}, t.root(), env);
    return t.read("screen");
  }
  // Times the command ran.
  int runs() const {
    std::string ran = t.read("ran");
    return static_cast<int>(std::count(ran.begin(), ran.end(), '\n'));
  }
  std::string reach(const std::string &then) const {
    return std::string(GetParam().reach) + " " + then;
  }
  std::string again() const { return GetParam().again; }

  TempTree t;
};

bool asks(const std::string &screen) {
  return screen.find("Run the commands of this card file?") != std::string::npos;
}
bool shows(const std::string &screen, const std::string &text) {
  return screen.find(text) != std::string::npos;
}

const char kRefused[] = "Commands of this card file are off: echo x >> ran was not run";
const char kOff[] = "Commands are off (QX_SECURE=1): echo x >> ran was not run";

TEST_P(HostileCards, TheQuestionNamesTheFileAndTheCommandBeforeAnythingRuns) {
  std::string screen = run(GetParam().reach);
  EXPECT_TRUE(asks(screen)) << screen;
  EXPECT_TRUE(shows(screen, "Card file: " + t.path(GetParam().judged))) << screen;
  EXPECT_TRUE(shows(screen, "Command:   echo x >> ran")) << screen;
  EXPECT_TRUE(shows(screen, "Y = yes, this time; A = always (this file with this content); N = no"))
      << screen;
  EXPECT_EQ(runs(), 0);
}

TEST_P(HostileCards, YesRunsTheFilesCommandsUntilTheViewerEnds) {
  std::string screen = run(reach("y " + again()));
  EXPECT_FALSE(asks(screen)) << screen;
  EXPECT_EQ(runs(), 2);
  // A new run asks again.
  EXPECT_TRUE(asks(run(GetParam().reach)));
  EXPECT_EQ(runs(), 2);
}

TEST_P(HostileCards, NoAndEscRunNoneOfThemAndSaySo) {
  for (const char *answer : {"n", "N", "Esc", "Enter"}) {
    SCOPED_TRACE(answer);
    std::string screen = run(reach(answer));
    EXPECT_TRUE(shows(screen, kRefused)) << screen;
    // Asked once: the next way in runs nothing and says so again.
    screen = run(reach(std::string(answer) + " Space " + again()));
    EXPECT_FALSE(asks(screen)) << screen;
    EXPECT_TRUE(shows(screen, kRefused)) << screen;
    EXPECT_EQ(runs(), 0);
  }
}

TEST_P(HostileCards, AlwaysRunsThemNowAndLaterUntilTheContentChanges) {
  std::string screen = run(reach("a " + again()));
  EXPECT_FALSE(asks(screen)) << screen;
  EXPECT_EQ(runs(), 2);
  std::string allowed = t.read("data/qxview/allowed");
  EXPECT_EQ(allowed.rfind(t.path(GetParam().judged) + " ", 0), 0u) << allowed;
  struct stat st;
  ASSERT_EQ(stat(t.path("data/qxview/allowed").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  screen = run(GetParam().reach);
  EXPECT_FALSE(asks(screen)) << screen;
  EXPECT_EQ(runs(), 3);
  // Even an allowed file runs nothing with QX_SECURE=1.
  EXPECT_TRUE(shows(run(GetParam().reach, true), kOff));
  EXPECT_EQ(runs(), 3);

  t.write(GetParam().judged, GetParam().files.at(GetParam().judged) + "#Later# HT 2 5 4 40 1 15\n");
  EXPECT_TRUE(asks(run(GetParam().reach)));
  EXPECT_EQ(runs(), 3);
}

TEST_P(HostileCards, SecureRunsNothingAndAsksNothing) {
  std::string screen = run(GetParam().reach, true);
  EXPECT_FALSE(asks(screen)) << screen;
  EXPECT_TRUE(shows(screen, kOff)) << screen;
  screen = run(reach("Space " + again()), true);
  EXPECT_TRUE(shows(screen, kOff)) << screen;
  EXPECT_EQ(runs(), 0);
}

TEST_P(HostileCards, FilesUnderQxTrustRunAsBefore) {
  run_qxview({"hostile.ht", "1"}, t.root(),
             {"QX_HEADLESS=1", "QX_KEYS=" + reach(again()), "QX_SCREEN=" + t.path("screen"),
              "XDG_DATA_HOME=" + t.path("data"), "QX_TRUST=/nonexistent:" + t.root()});
  EXPECT_FALSE(asks(t.read("screen"))) << t.read("screen");
  EXPECT_EQ(runs(), 2);
}

// The toolkit home that is trusted is the kit the viewer uses: the one
// beside the program, and the one QXKIT names.  A copy of the program away
// from the kit, without QXKIT, asks before the kit demo's commands run.
TEST(ToolkitHome, TheKitsOwnActionCardRunsUnaskedFromTheHomeInUse) {
  const std::string kit = QX_BIN_DIR;
  struct Case {
    const char *what;
    bool copy_of_the_program, qxkit;
    const char *keys;  // the card's first message (and the missing colour file's)
    bool asks;
  } cases[] = {
      {"the kit beside the program", false, false, "Space", false},
      {"QXKIT", true, true, "Space", false},
      {"neither", true, false, "Space Space", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempTree t;
    std::string demo = "C:" + kit + "/demo.ht";
    t.write("start.ht", "#QXBLD Documentation# FILE " + demo + " CARD Actions\n");
    std::string program = kit + "/qxview";
    if (c.copy_of_the_program) {
      std::filesystem::copy_file(program, t.path("qxview"));
      std::filesystem::permissions(t.path("qxview"), std::filesystem::perms::owner_all);
      program = t.path("qxview");
    }
    std::vector<std::string> env{"QX_HEADLESS=1", std::string("QX_KEYS=") + c.keys,
                                 "QX_SCREEN=" + t.path("screen"),
                                 "XDG_DATA_HOME=" + t.path("data")};
    if (c.qxkit) env.push_back("QXKIT=" + kit + "/");
    run_qxview({"start.ht", "1"}, t.root(), env, program);
    std::string screen = t.read("screen");
    EXPECT_EQ(asks(screen), c.asks) << screen;
    if (!c.asks) {
      EXPECT_TRUE(shows(screen, "The commands ran; the card behind is back")) << screen;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWayIn, HostileCards, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way> &info) {
                           std::string name = info.param.name;
                           for (char &c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
