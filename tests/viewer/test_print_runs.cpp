// Whole runs of qxview that print, on the headless face: a printer that
// never ends is cancelled with Esc or Ctrl-C and its command ended, and two
// viewers printing in one directory at the same time each print their own
// card.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/machine/processes.h"
#include "tests/machine/temp_tree.h"
#include "tests/viewer/run_qxview.h"

namespace {

std::string card_file(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\r\n";
  return text;
}

TEST(PrintRuns, APrinterThatNeverEndsIsCancelledWithEscOrCtrlC) {
  for (const char *key : {"Esc", "C-C"}) {
    SCOPED_TRACE(key);
    TempTree t;
    t.write("card.ht", card_file({"#QXBLD Documentation# HT 2 5 10 50 1 15", "  A card to print."}));
    std::vector<std::string> env{"QX_HEADLESS=1", "QX_SCREEN=" + t.path("screen"),
                                 "QXPRINTER=|echo $$ > printer.pid; exec sleep 30",
                                 std::string("QX_KEYS=F2 y ") + key};
    QxviewRun cancelled = run_qxview({"card.ht", "1"}, t.root(), env);
    std::string screen = t.read("screen");
    EXPECT_NE(screen.find("Printing cancelled, see print.tmp in "), std::string::npos) << screen;
    // The viewer went on: the script ran out on the message, not Ctrl-C.
    EXPECT_NE(cancelled.out.find("Termination:Keyboard input ended"), std::string::npos)
        << cancelled.out;
    pid_t printer = 0;
    std::ifstream(t.path("printer.pid")) >> printer;
    ASSERT_GT(printer, 0);
    EXPECT_TRUE(process_ended(printer));
    EXPECT_NE(t.read("print.tmp").find("A card to print."), std::string::npos);

    // After the message the card is used as before, up to the quit.
    env.back() = std::string("QX_KEYS=F2 y ") + key + " Space Esc y";
    QxviewRun after = run_qxview({"card.ht", "1"}, t.root(), env);
    EXPECT_NE(after.out.find("Completion of QXVIEW."), std::string::npos) << after.out;
  }
}

TEST(PrintRuns, ADeadPrinterCommandIsEndedWithTheViewer) {
  // The script runs out while the printer works: the viewer ends, and its
  // print job with it.
  TempTree t;
  t.write("card.ht", card_file({"#QXBLD Documentation# HT 2 5 10 50 1 15", "  A card to print."}));
  run_qxview({"card.ht", "1"}, t.root(),
             {"QX_HEADLESS=1", "QX_KEYS=F2 y", "QXPRINTER=|echo $$ > printer.pid; exec sleep 30"});
  pid_t printer = 0;
  std::ifstream(t.path("printer.pid")) >> printer;
  ASSERT_GT(printer, 0);
  EXPECT_TRUE(process_ended(printer));
}

TEST(PrintRuns, TwoViewersPrintingInOneDirectoryEachPrintTheirOwnCard) {
  // Two cards of many lines, each printed by a viewer of its own at the
  // same moment, through a printer that starts reading late; each print
  // job's pages land in a file of the printer command's own.
  TempTree t;
  for (const char *name : {"A", "B"}) {
    std::vector<std::string> lines{std::string("#QXBLD Documentation# HT 1 1 24 80 1 15")};
    for (int i = 0; i < 20000; ++i) lines.push_back(std::string(70, name[0]));
    t.write(std::string(name) + ".ht", card_file(lines));
  }
  std::vector<pid_t> viewers;
  for (const char *name : {"A", "B"}) {
    pid_t pid = fork();
    if (pid == 0) {
      QxviewRun run = run_qxview(
          {std::string(name) + ".ht", "1"}, t.root(),
          {"QX_HEADLESS=1", "QX_HEAP_KB=8192", "QX_KEYS=F2 y Space Space Space Space Space",
           std::string("QXPRINTER=|sleep 0.3; cat > job.") + name});
      _exit(run.status);
    }
    viewers.push_back(pid);
  }
  for (pid_t pid : viewers) waitpid(pid, nullptr, 0);
  for (const char *name : {"A", "B"}) {
    SCOPED_TRACE(name);
    std::string printed = t.read(std::string("job.") + name);
    ASSERT_GT(printed.size(), 20000u * 70);
    char other = name[0] == 'A' ? 'B' : 'A';
    EXPECT_EQ(printed.find(other), std::string::npos);
    EXPECT_EQ(printed.size(), t.read(std::string("job.") + other).size());
  }
}

}  // namespace
