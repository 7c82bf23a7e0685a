// Finding card headers and the position cache, on small card files written by
// each test with CR LF or LF line ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hypertext/card_file.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "support/files.h"
#include "support/memory.h"
#include "support/messages.h"
#include "tests/machine/temp_tree.h"

namespace {

std::string with_line_ends(const std::string &lf_text, bool crlf) {
  if (!crlf) return lf_text;
  std::string out;
  for (char c : lf_text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The cache lives for the run; each test starts without it.
void forget_positions() {
  FilePosCell *&positions = the_engine.file_positions;
  while (positions) {
    FilePosCell *next = positions->next;
    Mfree(positions->card_name, static_cast<int32_t>(strlen(positions->card_name) + 1));
    Mfree(positions, static_cast<int32_t>(sizeof(FilePosCell)));
    positions = next;
  }
}

// What a search gave: the line count, the remainder and the line read next.
struct Search {
  int32_t lines;
  std::string remainder;
  std::string next_line;
};

Search find_in(const char *file, const char *search_text, long start = 0) {
  DosFile *stream = open_read_file(file);
  if (start) dos_seek(stream, start);
  char remainder[kRemainderSize];
  Search result{ORVfind_card(file, stream, search_text, remainder), remainder, ""};
  char line[kCardLineSize];
  if (dos_gets(stream, line, sizeof line)) result.next_line = line;
  finish_input_file(stream);
  return result;
}

// The engine's line reading written the plain way: 149-byte text-mode reads
// until a line begins with the search text.
Search find_by_reading_lines(const char *file, const char *search_text, long start = 0) {
  DosFile *stream = dos_open(file, "r");
  if (start) dos_seek(stream, start);
  Search result{0, "", ""};
  char line[kCardLineSize];
  size_t n = strlen(search_text);
  while (dos_gets(stream, line, sizeof line)) {
    ++result.lines;
    if (strncmp(line, search_text, n) == 0) {
      result.remainder = line + n;
      if (dos_gets(stream, line, sizeof line)) result.next_line = line;
      dos_close(stream);
      return result;
    }
  }
  dos_close(stream);
  return Search{0, "", ""};
}

class CardFile : public ::testing::Test {
 protected:
  void SetUp() override { forget_positions(); }
  void TearDown() override { forget_positions(); }
  TempTree tree;
  InDirectory here{tree.root()};
};

const char kCards[] =
    "Text before the first card\n"
    "#Intro# HT 2 1 10 40 1 15\n"
    "  See #*Index*#.\n"
    "#Intro Two# HT 3 3 5 20 2 14\n"
    "#Index#\tHT 0 0 10 40 9 14  \n"
    "  Row of the index\n"
    "#Index# HT 9 9 9 9 9 9\n"
    "#Last# FILE other.ht CARD Far\n";

TEST_F(CardFile, FindsTheFirstHeaderBeginningWithTheWholeSearchText) {
  struct Case {
    const char *search;
    int32_t lines;
    const char *remainder;  // "" when not found
    const char *next_line;
  } cases[] = {
      {"#Intro#", 2, " HT 2 1 10 40 1 15\n", "  See #*Index*#.\n"},
      // Trailing white space of the search text is not part of it.
      {"#Intro#  \t", 2, " HT 2 1 10 40 1 15\n", "  See #*Index*#.\n"},
      {"#Intro Two#", 4, " HT 3 3 5 20 2 14\n", "#Index#\tHT 0 0 10 40 9 14  \n"},
      // Of two cards of one name the first is found.
      {"#Index#", 5, "\tHT 0 0 10 40 9 14  \n", "  Row of the index\n"},
      {"#Last#", 8, " FILE other.ht CARD Far\n", ""},
      // Names are compared exactly.
      {"#intro#", 0, "", ""},
      {"#Intr#", 0, "", ""},
      {"#Index Row#", 0, "", ""},
  };
  for (bool crlf : {false, true}) {
    tree.write("cards.ht", with_line_ends(kCards, crlf));
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.search) + (crlf ? " CR LF" : " LF"));
      testing::internal::CaptureStdout();
      Search found = find_in("cards.ht", c.search);
      fflush(stdout);
      std::string said = testing::internal::GetCapturedStdout();
      EXPECT_EQ(found.lines, c.lines);
      EXPECT_EQ(found.remainder, c.remainder);
      EXPECT_EQ(found.next_line, c.next_line);
      if (c.lines == 0) {
        std::string trimmed = c.search;
        EXPECT_NE(said.find("cannot find card " + trimmed + " on file cards.ht"), std::string::npos)
            << said;
      } else {
        EXPECT_EQ(said, "");
      }
    }
  }
}

TEST_F(CardFile, WholeFileReadsNothingAndTakesTheDefaultHeader) {
  tree.write("cards.ht", kCards);
  Search found = find_in("cards.ht", "#WHOLEFILE#");
  EXPECT_EQ(found.lines, 1);
  EXPECT_EQ(found.remainder, " HT 2 1 23 80 -2 -2");
  EXPECT_EQ(found.next_line, "Text before the first card\n");
}

TEST_F(CardFile, NameTooLongForAnyHeaderIsNotFound) {
  std::string name(400, 'N');
  tree.write("cards.ht", "#" + name + "# HT 1 1 1 1 1 1\n");
  testing::internal::CaptureStdout();
  Search found = find_in("cards.ht", ("#" + name + "#").c_str());
  fflush(stdout);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(found.lines, 0);
}

// Lines longer than the line buffer, CRs at and around the buffer's end, a
// lone CR, a zero byte, a last line without its line end and files larger
// than one read: the search must agree with reading the lines one by one.
TEST_F(CardFile, HeaderSearchAgreesWithReadingLineByLine) {
  const std::string header = "#Target# HT 1 1 5 5 1 1";
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string bytes;
    const bool big = round % 10 == 9;
    const size_t target_size = big ? (size_t{3} << 20) : 4000;
    const int placements = 1 + static_cast<int>(next(3));
    while (bytes.size() < target_size) {
      static const size_t lengths[] = {0, 1, 20, 146, 147, 148, 149, 150, 295, 296, 297, 600};
      size_t length = lengths[next(12)];
      std::string line(length, 'x');
      for (char &ch : line) ch = static_cast<char>('a' + next(26));
      if (length > 3 && next(5) == 0) line[next(static_cast<uint32_t>(length))] = '\r';
      if (length > 3 && next(9) == 0) line[next(static_cast<uint32_t>(length))] = '\0';
      if (next(20) == 0) {
        // A header at the start of a line or where the rest of a cut line begins.
        size_t at = next(2) == 0 ? 0 : 148 * (1 + next(2));
        if (line.size() < at) line.resize(at, 'y');
        line.replace(at, std::min(header.size(), line.size() - at), header);
      }
      bytes += line;
      bytes += next(2) ? "\r\n" : "\n";
    }
    for (int i = 0; i < placements && big; ++i) {
      size_t at = (size_t{1} << 20) - 200 + next(400);
      bytes.replace(at, header.size(), header);
    }
    if (next(2)) bytes.pop_back();
    tree.write("random.ht", bytes);
    for (long start : {0L, static_cast<long>(next(static_cast<uint32_t>(bytes.size())))}) {
      Search expected = find_by_reading_lines("random.ht", "#Target#", start);
      testing::internal::CaptureStdout();
      Search found = find_in("random.ht", "#Target#", start);
      fflush(stdout);
      testing::internal::GetCapturedStdout();
      if (expected.lines == 0 && start > 0) expected = find_by_reading_lines("random.ht", "#Target#");
      EXPECT_EQ(found.lines, expected.lines) << "from " << start;
      EXPECT_EQ(found.remainder, expected.remainder.substr(0, expected.remainder.find('\0')));
      EXPECT_EQ(found.next_line, expected.next_line);
    }
  }
}

// A line longer than any read: its pieces are lines of their own, and only
// a header where a piece begins is found.
TEST_F(CardFile, HeaderSearchAgreesWithReadingLineByLineInAHugeLine) {
  const std::string header = "#Target# HT 1 1 5 5 1 1";
  for (size_t at : {size_t{148} * 4000, size_t{148} * 4000 + 1, size_t{148} * 9999}) {
    SCOPED_TRACE(at);
    std::string bytes(size_t{148} * 10000 + 7, 'x');
    bytes.replace(at, header.size(), header);
    bytes += "\r\nrow\r\n" + header + " later\r\nlast\r\n";
    tree.write("huge.ht", bytes);
    Search expected = find_by_reading_lines("huge.ht", "#Target#");
    Search found = find_in("huge.ht", "#Target#");
    EXPECT_EQ(found.lines, expected.lines);
    EXPECT_EQ(found.remainder, expected.remainder);
    EXPECT_EQ(found.next_line, expected.next_line);
  }
}

// Long lines ending at every offset of a stretch where the search's reads
// of the file (chunks of 128 KB) end, after a first line of a few bytes.
TEST_F(CardFile, HeaderSearchAgreesWithReadingLineByLineAfterLongLines) {
  const std::string header = "#Target# HT 1 1 5 5 1 1";
  for (size_t length : {size_t{65536}, size_t{131072}, size_t{261860}}) {
    for (size_t delta = 0; delta < 80; ++delta) {
      SCOPED_TRACE(length + delta);
      std::string bytes = "first\n" + std::string(length + delta, 'x');
      if (delta % 2) bytes.replace(6 + (length - 200) / 148 * 148, header.size(), header);
      bytes += (delta % 3 ? "\r\n" : "\n") + std::string("row\n") + header + " later\r\n";
      tree.write("long.ht", bytes);
      Search expected = find_by_reading_lines("long.ht", "#Target#");
      Search found = find_in("long.ht", "#Target#");
      EXPECT_EQ(found.lines, expected.lines);
      EXPECT_EQ(found.remainder, expected.remainder);
      EXPECT_EQ(found.next_line, expected.next_line);
    }
  }
}

// A card file saved by a DOS editor ends at its Ctrl-Z: a card after it is
// not there, for the search as for reading line by line, also where the
// Ctrl-Z lies beyond the search's first read of the file.
TEST_F(CardFile, CtrlZEndsTheCardFile) {
  const std::string rows = "  row\r\n";
  struct Case {
    const char *what;
    size_t before;  // rows before the Ctrl-Z
  } cases[] = {{"at once", 0}, {"after a few rows", 3}, {"past the first read", 40000}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = "#Before# HT 1 1 5 5 1 1\r\n";
    for (size_t i = 0; i < c.before; ++i) bytes += rows;
    bytes += "\x1a#After# HT 1 1 5 5 1 1\r\n  not text\r\n";
    tree.write("dos.ht", bytes);
    for (const char *search : {"#Before#", "#After#"}) {
      SCOPED_TRACE(search);
      Search expected = find_by_reading_lines("dos.ht", search);
      testing::internal::CaptureStdout();
      Search found = find_in("dos.ht", search);
      fflush(stdout);
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(found.lines, expected.lines);
      EXPECT_EQ(found.remainder, expected.remainder);
      EXPECT_EQ(found.next_line, expected.next_line);
      EXPECT_EQ(found.lines == 0, strcmp(search, "#After#") == 0);
    }
  }
}

TEST_F(CardFile, HaveCardTellsTheHeaderStartAndRemembersIt) {
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    forget_positions();
    std::string bytes = with_line_ends(kCards, crlf);
    tree.write("cards.ht", bytes);
    const long start = static_cast<long>(bytes.find("#Intro Two#"));
    EXPECT_EQ(Mhave_card("cards.ht", "Intro Two  ", nullptr), start);
    // The remembered position starts the next search at that header.
    DosFile *stream = open_read_file("cards.ht");
    EXPECT_EQ(position_file(stream, "Intro Two "), 1);
    EXPECT_EQ(dos_tell(stream), start);
    char remainder[kRemainderSize];
    EXPECT_EQ(ORVfind_card("cards.ht", stream, "#Intro Two#", remainder), 1);
    finish_input_file(stream);
    EXPECT_EQ(Mhave_card("cards.ht", "Nowhere", nullptr), -1);
    EXPECT_EQ(Mhave_card("missing.ht", "Intro", nullptr), -1);
  }
}

TEST_F(CardFile, HintStartsTheSearchAtAnotherCard) {
  const std::string bytes = "#Twin# HT 1 1 1 1 1 1\n#Hint# HT 1 1 1 1 1 1\n#Twin# HT 2 2 2 2 2 2\n";
  tree.write("cards.ht", bytes);
  add_read_filepos(static_cast<int32_t>(bytes.find("#Hint#")), "Hint");
  EXPECT_EQ(Mhave_card("cards.ht", "Twin", "Hint"), static_cast<long>(bytes.rfind("#Twin#")));
  forget_positions();
  EXPECT_EQ(Mhave_card("cards.ht", "Twin", nullptr), 0);
}

TEST_F(CardFile, PositionsAreKeyedByCardNameAlone) {
  const std::string one = "#A# HT 1 1 1 1 1 1\nrow\nrow\n#B# HT 1 1 1 1 1 1\n";
  tree.write("one.ht", one);
  const std::string two = "#B# HT 2 2 2 2 2 2\n#C# HT 1 1 1 1 1 1\nrow\n#B# HT 3 3 3 3 3 3\n";
  tree.write("two.ht", two);
  const std::string three = "#B# HT 4 4 4 4 4 4\n";
  tree.write("three.ht", three);
  ASSERT_EQ(Mhave_card("one.ht", "B", nullptr), static_cast<long>(one.find("#B#")));

  DosFile *stream = open_read_file("two.ht");
  ASSERT_EQ(position_file(stream, "B"), 1);
  char remainder[kRemainderSize];
  // The position remembered from one.ht is used for two.ht: the search goes
  // on from there and finds its second card B.
  ORVfind_card("two.ht", stream, "#B#", remainder);
  EXPECT_STREQ(remainder, " HT 3 3 3 3 3 3\n");
  finish_input_file(stream);

  // Where nothing follows the remembered position, the card is still found.
  stream = open_read_file("three.ht");
  ASSERT_EQ(position_file(stream, "B"), 1);
  EXPECT_EQ(ORVfind_card("three.ht", stream, "#B#", remainder), 1);
  EXPECT_STREQ(remainder, " HT 4 4 4 4 4 4\n");
  finish_input_file(stream);
}

TEST_F(CardFile, NewerPositionReplacesTheOlder) {
  add_read_filepos(10, "Card");
  add_read_filepos(20, "Other");
  add_read_filepos(30, "Card");
  tree.write("cards.ht", std::string(40, 'x'));
  DosFile *stream = open_read_file("cards.ht");
  EXPECT_EQ(position_file(stream, "Card"), 1);
  EXPECT_EQ(dos_tell(stream), 30);
  EXPECT_EQ(position_file(stream, "Unknown"), 0);
  EXPECT_EQ(dos_tell(stream), 30);
  finish_input_file(stream);
}

}  // namespace
