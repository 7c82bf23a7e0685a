// CardPrinting cards: pages of 55 lines under their "Printed at" header, heading
// runs and their repetition, button markers, the end of a card's text, and
// print.tmp reaching the printer or staying complete when it cannot.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hypertext/print.h"
#include "hypertext/state.h"
#include "machine/dos_path.h"
#include "machine/heap.h"
#include "support/files.h"
#include "support/messages.h"
#include "support/state.h"
#include "tests/hypertext/console_and_disk.h"
#include "tests/hypertext/test_keys_fixture.h"

namespace {

time_t march_fifth(time_t *) { return local_time(1996, 3, 5, 14, 7, 0); }

// The header that opens page n, at the clock above.
std::string header(int page) {
  return "\nPrinted at 3-5-1996, 14:07" + std::string(20, ' ') + " Page " + std::to_string(page);
}

// The printout expected for pages of printed lines.
std::string pages(const std::vector<std::vector<std::string>> &page_lines) {
  std::string out;
  for (size_t p = 0; p < page_lines.size(); ++p) {
    if (p > 0) out += "\f";
    out += header(static_cast<int>(p) + 1);
    for (const std::string &line : page_lines[p]) out += "\n" + line;
  }
  return out + "\n\f";
}

std::vector<std::string> numbered(int first, int last) {
  std::vector<std::string> lines;
  for (int i = first; i <= last; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Text-mode line ends as the program reads them back.
std::string without_cr(const std::string &bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
  return out;
}

std::string file_of(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\r\n";
  return text;
}

class CardPrinting : public KeysScreen {
 protected:
  void SetUp() override {
    engine_hooks.print_clock = march_fifth;
    setenv("QXPRINTER", tree.path("printer.out").c_str(), 1);
  }
  void TearDown() override {
    engine_hooks.print_clock = time;
    unsetenv("QXPRINTER");
    KeysScreen::TearDown();
  }

  // Prints the card text (as it follows a header) and returns print.tmp as read.
  std::string print_text(const std::vector<std::string> &lines) {
    tree.write("card.txt", file_of(lines));
    do_the_printing(open_read_file("card.txt"), 0);
    return without_cr(tree.read("print.tmp"));
  }
};

}  // namespace

TEST(PrintDateTime, MonthDayYearHourMinute) {
  engine_hooks.print_clock = march_fifth;
  char text[kDateTimeSize];
  print_date_time(text);
  EXPECT_STREQ(text, "3-5-1996, 14:07");
  engine_hooks.print_clock = [](time_t *) { return local_time(2026, 12, 25, 9, 5, 59); };
  print_date_time(text);
  EXPECT_STREQ(text, "12-25-2026, 09:05");
  engine_hooks.print_clock = time;
}

TEST_F(CardPrinting, PlainLinesFillPagesOf55) {
  EXPECT_EQ(print_text(numbered(1, 120)),
            pages({numbered(1, 55), numbered(56, 110), numbered(111, 120)}));
  EXPECT_EQ(print_text(numbered(1, 55)), pages({numbered(1, 55)}));
  EXPECT_EQ(print_text(numbered(1, 56)), pages({numbered(1, 55), {"line 56"}}));
  EXPECT_EQ(print_text({}), pages({{}}));
}

TEST_F(CardPrinting, HeadingRunsAreRepeatedOnEveryNewPage) {
  // Two headings and 100 lines: the headings open page 1 and again page 2.
  EXPECT_EQ(print_text(std::vector<std::string>{":Title", ":Sub"} + numbered(1, 100)),
            pages({std::vector<std::string>{" Title", " Sub"} + numbered(1, 53),
                   std::vector<std::string>{" Title", " Sub"} + numbered(54, 100)}));
  // A second run on page 1 stays on the page and replaces the first run.
  EXPECT_EQ(print_text(std::vector<std::string>{":A", "a1", ":B"} + numbered(1, 60)),
            pages({std::vector<std::string>{" A", "a1", " B"} + numbered(1, 52),
                   std::vector<std::string>{" B"} + numbered(53, 60)}));
  // A run met after page 2 has begun starts a page of its own.
  EXPECT_EQ(print_text(numbered(1, 60) + std::vector<std::string>{":Part two"} + numbered(61, 63)),
            pages({numbered(1, 55), numbered(56, 60),
                   std::vector<std::string>{" Part two"} + numbered(61, 63)}));
}

TEST_F(CardPrinting, ButtonMarkersAreRemoved) {
  EXPECT_EQ(print_text({"  see #*Other card*# and #*More*# now", "  open #*end", "a *# b #* c"}),
            pages({{"  see Other card and More now", "  open end", "a  b  c"}}));
}

TEST_F(CardPrinting, TheCardsTextEndsAtACommentHeaderOrKeyBlock) {
  EXPECT_EQ(print_text({"one", "two", "! a comment", "three"}), pages({{"one", "two"}}));
  EXPECT_EQ(print_text({"one", "#Next# HT 1 1 5 5 1 1", "three"}), pages({{"one"}}));
  EXPECT_EQ(print_text({"one", "BEGIN KEY", "F5 A HT a b"}), pages({{"one"}}));
  // A line that only starts with blanks before "!" is text.
  EXPECT_EQ(print_text({" !not a comment"}), pages({{" !not a comment"}}));
}

TEST_F(CardPrinting, PrintTmpIsADosTextFileCopiedToThePrinter) {
  print_text({"one", "two"});
  std::string bytes = tree.read("print.tmp");
  EXPECT_NE(bytes.find("\r\none\r\ntwo\r\n\f"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\r\n\f");
  EXPECT_EQ(tree.read("printer.out"), bytes);
}

TEST_F(CardPrinting, AnUnreachablePrinterLeavesPrintTmpCompleteAndSaysWhere) {
  setenv("QXPRINTER", tree.path("no such dir/printer").c_str(), 1);
  testing::internal::CaptureStdout();
  std::string printed = print_text(numbered(1, 120));
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, pages({numbered(1, 55), numbered(56, 110), numbered(111, 120)}));
  EXPECT_NE(said.find("Cannot access printer, see print.tmp in " + dos_current_directory()),
            std::string::npos)
      << said;
}

// True when the test directory holds a print job's own file.
bool job_file_left(const TempTree &tree) {
  for (const auto &entry : std::filesystem::directory_iterator(tree.root()))
    if (entry.path().filename().string().rfind("print.tmp.", 0) == 0) return true;
  return false;
}

TEST_F(CardPrinting, APrintTmpThatIsNoFileIsNeverReplaced) {
  // A link to the null device, and (as root) a device node of its own.
  std::vector<std::string> nodes{"link"};
  if (geteuid() == 0) nodes.push_back("device");
  for (const std::string &node : nodes) {
    SCOPED_TRACE(node);
    std::filesystem::remove(tree.path("print.tmp"));
    if (node == "link")
      symlink("/dev/null", tree.path("print.tmp").c_str());
    else
      mknod(tree.path("print.tmp").c_str(), S_IFCHR | 0666, makedev(1, 3));
    the_support.ORVscreen_state = 'T';
    std::string said = console_of([&] { print_text(numbered(1, 3)); });
    the_support.ORVscreen_state = 'U';
    EXPECT_NE(said.find("Cannot write print.tmp in " + dos_current_directory() + ", nothing printed"),
              std::string::npos)
        << said;
    struct stat st;
    ASSERT_EQ(stat(tree.path("print.tmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_FALSE(std::filesystem::exists(tree.path("printer.out")));
    EXPECT_FALSE(job_file_left(tree));
  }
}

TEST_F(CardPrinting, AFailedWriteOfThePrintoutPrintsNothingAndTheRunGoesOn) {
  // A write of the printout fails: nothing reaches the printer, the
  // print.tmp of an earlier print stays as it was, the user is told, and
  // the program goes on.
  struct Case {
    const char *what;
    int lines;
  };
  const Case cases[] = {
      {"its last write", 120},
      {"the first of the writer's own writes, for a printout larger than its buffer", 2000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    tree.write("print.tmp", "earlier");
    tree.write("card.txt", file_of(numbered(1, c.lines)));
    the_support.ORVscreen_state = 'T';
    std::string said;
    with_full_disk_at(1000, [&] {
      said = console_of([] { do_the_printing(open_read_file("card.txt"), 0); });
    });
    the_support.ORVscreen_state = 'U';
    EXPECT_NE(said.find("print.tmp could not be written in full, nothing printed"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("Termination"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(tree.path("printer.out")));
    EXPECT_EQ(tree.read("print.tmp"), "earlier");
    EXPECT_FALSE(job_file_left(tree));
    EXPECT_EQ(the_support.open_file_table, nullptr);
  }
}

TEST_F(CardPrinting, APrintTmpLinkedToAnotherFileLeavesThatFileAlone) {
  // A print.tmp planted as a link to a file of the user's: the printout
  // takes print.tmp's place, and the file it led to is as it was.
  tree.write("profile", "the user's own file");
  symlink(tree.path("profile").c_str(), tree.path("print.tmp").c_str());
  std::filesystem::path job = tree.path("print.tmp." + std::to_string(getpid()));
  symlink(tree.path("profile").c_str(), job.c_str());
  EXPECT_EQ(print_text({"one", "two"}), pages({{"one", "two"}}));
  EXPECT_EQ(tree.read("profile"), "the user's own file");
  EXPECT_FALSE(std::filesystem::is_symlink(tree.path("print.tmp")));
  EXPECT_FALSE(job_file_left(tree));
}

TEST_F(CardPrinting, WithNoPrinterAtAllPrintTmpStaysAndNothingElseIsMade) {
  // No spooler on the path and no printer device: the default device is
  // not made a file (the viewer runs as root here, who could make one).
  if (std::filesystem::exists("/dev/lp0")) GTEST_SKIP() << "this machine has a printer device";
  unsetenv("QXPRINTER");
  std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", tree.path("no programs").c_str(), 1);
  the_support.ORVscreen_state = 'T';
  std::string said = console_of([&] { print_text(numbered(1, 3)); });
  the_support.ORVscreen_state = 'U';
  setenv("PATH", path.c_str(), 1);
  EXPECT_NE(said.find("Cannot access printer, see print.tmp in " + dos_current_directory()),
            std::string::npos)
      << said;
  EXPECT_FALSE(std::filesystem::exists("/dev/lp0"));
  EXPECT_EQ(without_cr(tree.read("print.tmp")), pages({numbered(1, 3)}));
}

TEST_F(CardPrinting, PrintTheCardAsksFirstAndPrintsOnlyTextCards) {
  tree.write("cards.ht", file_of({"#Intro# HT 1 1 10 40 1 15", "intro text", "#Run# DOIT",
                                  "MESSAGE hello", "#Main# HT 1 1 10 40 1 15", ":Heading",
                                  "  go to #*Intro*#", "! end", "hidden"}));
  CardRecord card{};
  struct Case {
    const char *file;
    const char *card_name;
    const char *keys;  // the answer, then whatever the messages wait for
    int result;
    std::vector<std::string> printed;  // empty: nothing printed
    const char *message;
  } cases[] = {
      {"cards.ht", "Main", "n", 0, {}, nullptr},
      {"cards.ht", "Main  ", "y", 1, {" Heading", "  go to Intro"}, nullptr},
      {"cards.ht", "Run", "y Space", 0, {}, "error in print_the_card"},
      {"cards.ht", "Missing", "y Space", 0, {}, "cannot find card"},
      // The file has gone since the card was shown.
      {"gone.ht", "Main", "y Space", 0, {}, "HT error - Unable to open gone.ht"},
  };
  for (const Case &c : cases) {
    std::filesystem::remove(tree.path("print.tmp"));
    start(c.keys);
    card.file = const_cast<char *>(c.file);
    card.card_name = const_cast<char *>(c.card_name);
    EXPECT_EQ(print_the_card(&card), c.result) << c.card_name;
    EXPECT_EQ(headless_keys_left(), 0) << c.card_name;
    if (c.printed.empty())
      EXPECT_FALSE(file_exists("print.tmp")) << c.card_name;
    else
      EXPECT_EQ(without_cr(tree.read("print.tmp")), pages({c.printed})) << c.card_name;
    if (c.message) {
      EXPECT_NE(last_waiting_screen().find(c.message), std::string::npos) << c.card_name;
    }
    EXPECT_EQ(the_support.open_file_table, nullptr) << c.card_name;
    KeysScreen::TearDown();
    started = false;
  }
}

TEST_F(CardPrinting, TooLittleMemoryToPrintIsToldNotFatal) {
  tree.write("cards.ht", file_of({"#Main# HT 1 1 10 40 1 15", "text"}));
  start("Space");
  CardRecord card{};
  card.file = const_cast<char *>("cards.ht");
  card.card_name = const_cast<char *>("Main");
  const uint32_t budget = heap_budget();
  uint32_t used = budget - heap_free_bytes();
  heap_set_budget_kb((used + 12 * 1024) / 1024);
  int printed = print_the_card(&card);
  heap_set_budget_kb(budget / 1024);
  EXPECT_EQ(printed, 0);
  EXPECT_NE(last_waiting_screen().find("Insufficient memory to print Main"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("print.tmp"));
}

TEST_F(CardPrinting, AWholeFileIsPrintedLineForLine) {
  tree.write("cards.ht",
             file_of({"#Intro# HT 1 1 10 40 1 15", "  go to #*Main*#", "! note", "BEGIN KEY"}));
  start("y");
  CardRecord card{};
  card.file = const_cast<char *>("cards.ht");
  card.card_name = const_cast<char *>("WHOLEFILE");
  EXPECT_EQ(print_the_card(&card), 1);
  EXPECT_EQ(without_cr(tree.read("print.tmp")),
            pages({{"#Intro# HT 1 1 10 40 1 15", "  go to #*Main*#", "! note", "BEGIN KEY"}}));
}
