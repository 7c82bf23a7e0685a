// The line reader: lines, true byte offsets over CR LF, LF and mixed line
// ends, long lines in 149-character pieces, the end of the data, and the one
// stream that may use the reader at a time.
#include <string>
#include <vector>

#include "support/files.h"
#include "support/memory.h"
#include "support/state.h"
#include "support_fixture.h"

using namespace std::string_literals;

namespace {

// What one call of Mgets delivers. The position is the offset just behind the line, line end
// included, and too_long is 1 for a piece that filled the maximum without reaching the end of its
// line. The defaulted comparison lets whole vectors of lines be checked at once.
struct Line {
  std::string text;
  int32_t position;
  int16_t too_long;
  bool operator==(const Line &) const = default;
};

// Found by GoogleTest when a comparison fails, so that it prints the fields and not raw bytes.
std::ostream &operator<<(std::ostream &os, const Line &l) {
  return os << "{\"" << l.text << "\", " << l.position << ", " << l.too_long << "}";
}

class LineReader : public SupportTest {
 protected:
  // Every line Mgets delivers from a file holding the bytes, then releases.
  std::vector<Line> read_all(const std::string &bytes, int max = 149) {
    tree.write("f.txt", bytes);
    DosFile *in = open_read_file(tree.path("f.txt").c_str());
    std::vector<Line> lines;
    char line[5000];
    Line l;
    // A return of 0 ends the data, and it has to stay 0 when asked again. The null line then
    // releases the reader, so that the next file can use it.
    while (Mgets(line, max, in, &l.position, &l.too_long)) {
      l.text = line;
      lines.push_back(l);
    }
    EXPECT_EQ(Mgets(line, max, in, nullptr, nullptr), 0);  // still the end
    EXPECT_EQ(Mgets(nullptr, 0, in, nullptr, nullptr), 0);
    finish_input_file(in);
    return lines;
  }
};

// The expected lines are those of the data with one more line feed behind it. "A\r\nB\r\n" is 6
// bytes, so an empty line at 7 follows; in "A\r\nB\nC" that line feed ends the open line, so C
// stands at 7 and no empty line follows. An empty file gives a single empty line at 1.
TEST_F(LineReader, PositionsAreTrueByteOffsets) {
  struct Case {
    const char *name;
    std::string bytes;
    std::vector<Line> lines;
  } cases[] = {
      {"CR LF", "A\r\nB\r\n", {{"A\n", 3, 0}, {"B\n", 6, 0}, {"\n", 7, 0}}},
      {"LF", "A\nBB\n", {{"A\n", 2, 0}, {"BB\n", 5, 0}, {"\n", 6, 0}}},
      {"mixed, last line open", "A\r\nB\nC", {{"A\n", 3, 0}, {"B\n", 5, 0}, {"C\n", 7, 0}}},
      {"empty lines", "\r\n\n", {{"\n", 2, 0}, {"\n", 3, 0}, {"\n", 4, 0}}},
      {"lone CR is data", "a\rb\r\n", {{"a\rb\n", 5, 0}, {"\n", 6, 0}}},
      {"empty file", "", {{"\n", 1, 0}}},
  };
  for (const Case &c : cases) EXPECT_EQ(read_all(c.bytes), c.lines) << c.name;
}

TEST_F(LineReader, LongLinesComeInPiecesOfTheMaximum) {
  the_support.ORVscreen_state = 'T';  // the serious message goes to the console
  std::string a149(149, 'a'), b51(51, 'b'), c148(148, 'c');
  testing::internal::CaptureStdout();
  // The maximum includes the line feed: 148 c's and "\n" fit exactly, while 149 a's fill a piece
  // and their line feed arrives as a line of its own. The offsets run 149, then 149 + 51 + 2 =
  // 202, then 202 + 148 + 2 = 352, 501 and 502, with the closing empty line at 503.
  std::vector<Line> lines = read_all(a149 + b51 + "\r\n" + c148 + "\r\n" + a149 + "\n");
  std::string console = testing::internal::GetCapturedStdout();
  std::vector<Line> expected = {
      {a149, 149, 1}, {b51 + "\n", 202, 0}, {c148 + "\n", 352, 0},
      {a149, 501, 1}, {"\n", 502, 0},       {"\n", 503, 0},
  };
  EXPECT_EQ(lines, expected);
  // One message for each full piece, quoting its first 30 characters; the short remainders are
  // silent.
  EXPECT_EQ(console, "\nSERIOUS:Line too long to handle " + std::string(30, 'a') +
                         "\nSERIOUS:Line too long to handle " + std::string(30, 'a'));
}

TEST_F(LineReader, TheBufferIsAccountedWhileAFileIsRead) {
  tree.write("f.txt", "one\r\ntwo\r\n");
  int32_t before = the_support.Mbytes_used;
  DosFile *in = open_read_file(tree.path("f.txt").c_str());
  int32_t opened = the_support.Mbytes_used;
  char line[150];
  // The third line is the empty one that follows the last line end, so the buffer of 5000 bytes is
  // still held then. Only the call that returns 0 gives it back.
  for (int i = 0; i < 3; ++i) {  // two lines and the end of the data
    ASSERT_EQ(Mgets(line, 149, in, nullptr, nullptr), 1);
    EXPECT_EQ(the_support.Mbytes_used, opened + 5000);
  }
  EXPECT_EQ(Mgets(line, 149, in, nullptr, nullptr), 0);
  EXPECT_EQ(the_support.Mbytes_used, opened);
  Mgets(nullptr, 0, in, nullptr, nullptr);
  finish_input_file(in);
  EXPECT_EQ(the_support.Mbytes_used, before);
}

TEST_F(LineReader, OneStreamAtATime) {
  tree.write("a.txt", "a\r\n");
  tree.write("b.txt", "b\r\n");
  DosFile *a = open_read_file(tree.path("a.txt").c_str());
  DosFile *b = open_read_file(tree.path("b.txt").c_str());
  char line[150];
  ASSERT_EQ(Mgets(line, 149, a, nullptr, nullptr), 1);
  // The refusal comes before anything is read from b, as its first line is still delivered once a
  // has released the reader.
  EXPECT_FATAL(Mgets(line, 149, b, nullptr, nullptr),
               "Attempt for two files to use Mgets: using 0x[0-9a-f]+, fin 0x[0-9a-f]+\n");
  EXPECT_EQ(Mgets(nullptr, 0, a, nullptr, nullptr), 0);
  ASSERT_EQ(Mgets(line, 149, b, nullptr, nullptr), 1);
  EXPECT_STREQ(line, "b\n");
  // Closing the stream that owns the reader releases it.
  finish_input_file(b);
  ASSERT_EQ(Mgets(line, 149, a, nullptr, nullptr), 1);
  Mgets(nullptr, 0, a, nullptr, nullptr);
  finish_input_file(a);
}

TEST_F(LineReader, UnregisteredStreamsAndZeroBytesAreFatal) {
  // The s suffix builds the string with its full length. As a plain literal it would end at the
  // zero byte, and the case under test would be lost.
  tree.write("f.txt", "a\r\nb\0c\r\n"s);
  DosFile *raw = dos_open(tree.path("f.txt").c_str(), "r");
  char line[150];
  EXPECT_FATAL(Mgets(line, 149, raw, nullptr, nullptr),
               "QX:Mgets file 0x[0-9a-f]+ not open for read\n");
  dos_close(raw);
  DosFile *in = open_read_file(tree.path("f.txt").c_str());
  // Both calls belong to one statement: the first takes the sound line "a", and the second meets
  // the zero byte in the next line and ends the program.
  EXPECT_FATAL(
      {
        Mgets(line, 149, in, nullptr, nullptr);
        Mgets(line, 149, in, nullptr, nullptr);
      },
      "QX:EOF problem\n");
  Mgets(nullptr, 0, in, nullptr, nullptr);
  // The stream was opened before the statement, so fatal_end did not close it and it is finished
  // here.
  finish_input_file(in);
}

}  // namespace
