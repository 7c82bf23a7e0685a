#include "machine/dos_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "tests/machine/temp_tree.h"

namespace {

struct Line {
  std::string text;
  long next;  // position after reading it
};

// The lines of a file; with utf8_text, read as card files are, UTF-8 text
// taken as such.
std::vector<Line> read_lines(const std::string &path, size_t size = 150, bool utf8_text = false) {
  std::vector<Line> lines;
  DosFile *f = dos_open(path.c_str(), "r");
  EXPECT_NE(f, nullptr);
  if (utf8_text) dos_read_utf8_text(f);
  std::vector<char> buf(size);
  while (size_t n = dos_gets(f, buf.data(), size)) lines.push_back({std::string(buf.data(), n), dos_tell(f)});
  dos_close(f);
  return lines;
}

struct LinesCase {
  const char *name;
  std::string bytes;
  std::vector<Line> lines;
};

// Each case's file read line by line gives its lines and positions.
void expect_lines(std::span<const LinesCase> cases) {
  TempTree t;
  for (const LinesCase &c : cases) {
    t.write(c.name, c.bytes);
    std::vector<Line> got = read_lines(t.path(c.name));
    ASSERT_EQ(got.size(), c.lines.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.lines[i].text) << c.name << " line " << i;
      EXPECT_EQ(got[i].next, c.lines[i].next) << c.name << " line " << i;
    }
  }
}

TEST(DosFile, TextModeReadsEveryLineEndWithTrueOffsets) {
  const LinesCase cases[] = {
      {"crlf", "A\r\nBC\r\n", {{"A\n", 3}, {"BC\n", 7}}},
      {"lf", "A\nBC\n", {{"A\n", 2}, {"BC\n", 5}}},
      {"mixed", "A\r\nB\nC", {{"A\n", 3}, {"B\n", 5}, {"C", 6}}},
      {"lone cr", "A\rB\r\n", {{"A\rB\n", 5}}},
      {"empty lines", "\r\n\n", {{"\n", 2}, {"\n", 3}}},
  };
  expect_lines(cases);
}

// A Ctrl-Z ends a text file where only further Ctrl-Z, blanks and line
// ends follow it, as DOS editors wrote it; anywhere else it is the arrow of
// code page 437 and a character of the text.
TEST(DosFile, CtrlZEndsATextFileOnlyWhereNothingButItsTrailFollows) {
  const LinesCase cases[] = {
      {"after the last line", "A\r\nB\r\n\x1a", {{"A\n", 3}, {"B\n", 6}}},
      {"then blanks, line ends and more", "A\r\n\x1a \t\r\n\x1a\x1a", {{"A\n", 3}}},
      {"between CR and LF", "A\r\x1a\n", {{"A\r", 2}}},
      {"inside a line", "AB\x1a" "C\r\nD\r\n", {{"AB\x1a" "C\n", 6}, {"D\n", 9}}},
      {"first, with a header after", "\x1a#card# HT\r\n", {{"\x1a#card# HT\n", 12}}},
      {"ending a line, with lines after", "to \x1a\r\nnext\r\n", {{"to \x1a\n", 6}, {"next\n", 12}}},
  };
  expect_lines(cases);
  TempTree t;
  t.write("z", "AB\x1a\r\n\x1a");
  DosFile *f = dos_open(t.path("z").c_str(), "r");
  char buf[16];
  EXPECT_EQ(dos_read(f, buf, sizeof buf), 2u);
  EXPECT_TRUE(dos_eof(f));
  // The end stands where the Ctrl-Z does; a seek past it reads on.
  EXPECT_EQ(dos_tell(f), 2);
  ASSERT_EQ(dos_seek(f, 3), 0);
  EXPECT_EQ(dos_gets(f, buf, sizeof buf), 1u);
  EXPECT_EQ(std::string(buf), "\n");
  dos_close(f);
  f = dos_open(t.path("z").c_str(), "rb");
  EXPECT_EQ(dos_read(f, buf, sizeof buf), 6u);
  dos_close(f);
}

// Whether a Ctrl-Z at the end of what one read brings (the stream reads
// 64 KB at a time) ends the text is decided by what the file holds after it.
TEST(DosFile, ACtrlZAtTheEndOfAReadEndsTheTextOnlyWhereTheFileHoldsNoMoreText) {
  constexpr size_t kRead = 65536;
  std::string lead(kRead - 3, 'a');
  for (size_t at = 99; at < lead.size(); at += 100) lead[at] = '\n';
  lead.back() = '\n';
  const std::string lead_last = lead.substr(lead.rfind('\n', lead.size() - 2) + 1);
  struct Case {
    const char *name;
    std::string after;     // the file after the lead and a Ctrl-Z, CR, LF
    std::string last;      // the last line read
    size_t text_in_read;   // what dos_text_length_in_file gives for the first read
  } cases[] = {
      {"text follows", "more\r\n", "more\n", kRead},
      {"only its trail follows", " \r\n\x1a", lead_last, kRead - 3},
  };
  TempTree t;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = lead + "\x1a\r\n" + c.after;
    t.write("f", bytes);
    std::vector<Line> got = read_lines(t.path("f"));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().text, c.last);
    int fd = open(t.path("f").c_str(), O_RDONLY);
    EXPECT_EQ(dos_text_length_in_file(fd, 0, bytes.data(), kRead), c.text_in_read);
    close(fd);
  }
}

TEST(DosFile, LongLineComesInPiecesAndCrLfAcrossTheCut) {
  TempTree t;
  t.write("long", std::string(10, 'x') + "\r\nyy\r\n");
  std::vector<Line> got = read_lines(t.path("long"), 6);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].text, "xxxxx");
  EXPECT_EQ(got[1].text, "xxxxx");
  EXPECT_EQ(got[2].text, "\n");
  EXPECT_EQ(got[2].next, 12);
  EXPECT_EQ(got[3].text, "yy\n");
  // A CR that ends one piece still pairs with the LF that starts the next.
  t.write("cut", "abcd\r\n");
  got = read_lines(t.path("cut"), 6);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "abcd\n");
}

TEST(DosFile, AUtf8TextFileReadsInCodePage437OneByteACharacter) {
  TempTree t;
  struct Case {
    const char *name;
    std::string bytes;
    std::vector<Line> lines;
  } cases[] = {
      // Frames and accents are the code page 437 characters they are.
      {"frame and accent", "\xE2\x94\x8C\xE2\x94\x80 caf\xC3\xA9\r\nok\r\n",
       {{"\xDA\xC4 caf\x82\n", 14}, {"ok\n", 18}}},
      // A character code page 437 lacks is '?'; so is one whose code would
      // end the line (the symbol of 0Ah).
      {"missing", "\xE6\x97\xA5x\xE2\x97\x99y\n", {{"?x?y\n", 9}}},
      {"symbol", "\xE2\x98\xBA\n", {{"\x01\n", 4}}},
      // Every other file reads as it is: code page 437, ASCII, and a file
      // whose UTF-8 goes wrong anywhere.
      {"code page 437", "\xDA\xC4 caf\x82\r\n", {{"\xDA\xC4 caf\x82\n", 9}}},
      {"ascii", "plain\n", {{"plain\n", 6}}},
      {"broken late", "caf\xC3\xA9\n\xFF\n", {{"caf\xC3\xA9\n", 6}, {"\xFF\n", 8}}},
      {"overlong", "\xC0\xAF\n", {{"\xC0\xAF\n", 3}}},
  };
  for (const Case &c : cases) {
    t.write(c.name, c.bytes);
    std::vector<Line> got = read_lines(t.path(c.name), 150, true);
    ASSERT_EQ(got.size(), c.lines.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.lines[i].text) << c.name << " line " << i;
      EXPECT_EQ(got[i].next, c.lines[i].next) << c.name << " line " << i;
    }
  }
  // Without being asked, a stream reads every file as it is.
  EXPECT_EQ(read_lines(t.path("frame and accent")).front().text,
            "\xE2\x94\x8C\xE2\x94\x80 caf\xC3\xA9\n");
}

TEST(DosFile, AUtf8LineComesInPiecesOfCharactersAndWritesGoOutInUtf8) {
  TempTree t;
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
  t.write("long", accents + "\r\n");
  std::vector<Line> got = read_lines(t.path("long"), 150, true);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text, std::string(149, '\x82'));
  EXPECT_EQ(got[0].next, 298);
  EXPECT_EQ(got[1].text, std::string(51, '\x82') + "\n");

  DosFile *f = dos_open(t.path("out").c_str(), "w");
  dos_write_utf8_text(f);
  dos_puts(f, "\xC4\x82 ok\n");
  dos_close(f);
  EXPECT_EQ(t.read("out"), "\xE2\x94\x80\xC3\xA9 ok\r\n");
}

// A copy written in UTF-8 reads back as it was written: the symbols a UTF-8
// read makes below 80h (an arrow is 1Ah, a Ctrl-Z) go out as their UTF-8
// characters too, while ASCII, tabs and line ends stay bytes.
TEST(DosFile, AUtf8CopyReadsBackAsWritten) {
  TempTree t;
  struct Case {
    const char *name;
    std::string text, file;
  } cases[] = {
      {"arrow", "caf\x82 \x1A next\nafter\n",
       "caf\xC3\xA9 \xE2\x86\x92 next\r\nafter\r\n"},
      {"symbols alone", "\x01\x18\x1B\x7F\n",
       "\xE2\x98\xBA\xE2\x86\x91\xE2\x86\x90\xE2\x8C\x82\r\n"},
      {"ascii", "a\tb ~\r\n\nc\n", "a\tb ~\r\r\n\r\nc\r\n"},
  };
  for (const Case &c : cases) {
    DosFile *f = dos_open(t.path(c.name).c_str(), "w");
    dos_write_utf8_text(f);
    dos_puts(f, c.text.c_str());
    ASSERT_EQ(dos_close(f), 0) << c.name;
    EXPECT_EQ(t.read(c.name), c.file) << c.name;
    std::string back;
    for (const Line &line : read_lines(t.path(c.name), 150, true)) back += line.text;
    EXPECT_EQ(back, c.text) << c.name;
  }
}

TEST(DosFile, ZeroBytesAreDeliveredAndCounted) {
  TempTree t;
  t.write("zero", std::string("a\0b\n", 4));
  DosFile *f = dos_open(t.path("zero").c_str(), "r");
  char buf[16];
  EXPECT_EQ(dos_gets(f, buf, sizeof buf), 4u);
  dos_close(f);
}

TEST(DosFile, TextWritesCrLfAndBinaryWritesBytes) {
  TempTree t;
  DosFile *f = dos_open(t.path("out.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  dos_printf(f, "%s\n%d\n", "one", 2);
  dos_puts(f, "no end");
  EXPECT_EQ(dos_tell(f), 14);
  EXPECT_EQ(dos_commit(f), 0);
  EXPECT_EQ(dos_close(f), 0);
  EXPECT_EQ(t.read("out.txt"), "one\r\n2\r\nno end");

  f = dos_open(t.path("out.txt").c_str(), "a");
  dos_puts(f, "\n");
  dos_close(f);
  EXPECT_EQ(t.read("out.txt"), "one\r\n2\r\nno end\r\n");

  f = dos_open(t.path("out.bin").c_str(), "wb");
  dos_puts(f, "a\nb");
  dos_close(f);
  EXPECT_EQ(t.read("out.bin"), "a\nb");
}

// A write goes out a buffer at a time: every line end becomes CR LF wherever
// the buffer fills, and formats of text and %s alone come out as printf's.
TEST(DosFile, LongTextWritesKeepEveryLineEnd) {
  TempTree t;
  std::string text, expected;
  for (size_t run : {size_t{8190}, size_t{8191}, size_t{8192}, size_t{20000}, size_t{0}, size_t{1}}) {
    text += std::string(run, 'x') + "\n";
    expected += std::string(run, 'x') + "\r\n";
  }
  text += "\n\ntail";
  expected += "\r\n\r\ntail";
  DosFile *f = dos_open(t.path("long.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(dos_write(f, text.data(), text.size()), text.size());
  EXPECT_EQ(dos_printf(f, "\n#%s# HT %s\n", "card", "1 2"), 15);
  EXPECT_EQ(dos_printf(f, "%s%s|%s", "", "a", "b"), 3);
  EXPECT_EQ(dos_close(f), 0);
  EXPECT_EQ(t.read("long.txt"), expected + "\r\n#card# HT 1 2\r\na|b");
}

TEST(DosFile, ReadTranslatesAndSeekUsesTrueOffsets) {
  TempTree t;
  t.write("f", "ab\r\ncd\r\nef");
  DosFile *f = dos_open(t.path("f").c_str(), "r");
  EXPECT_EQ(dos_length(f), 10);
  char buf[32] = {};
  EXPECT_EQ(dos_read(f, buf, sizeof buf), 8u);
  EXPECT_STREQ(buf, "ab\ncd\nef");
  EXPECT_TRUE(dos_eof(f));
  ASSERT_EQ(dos_seek(f, 4), 0);
  EXPECT_FALSE(dos_eof(f));
  EXPECT_EQ(dos_gets(f, buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "cd\n");
  EXPECT_EQ(dos_tell(f), 8);
  dos_close(f);
}

TEST(DosFile, OpenFailuresAndDevices) {
  TempTree t;
  EXPECT_EQ(dos_open(t.path("missing").c_str(), "r"), nullptr);
  EXPECT_EQ(dos_open(t.root().c_str(), "r"), nullptr);  // a directory is no file
  EXPECT_EQ(dos_open("Q:\\x", "r"), nullptr);            // no such drive
  DosFile *nul = dos_open("NUL", "w");
  ASSERT_NE(nul, nullptr);
  EXPECT_EQ(dos_puts(nul, "gone\n"), 0);
  EXPECT_EQ(dos_close(nul), 0);
}

TEST(DosFile, PrinterGoesWhereQxprinterSays) {
  TempTree t;
  setenv("QXPRINTER", t.path("printed").c_str(), 1);
  DosFile *prn = dos_open("LPT1", "w");
  ASSERT_NE(prn, nullptr);
  dos_puts(prn, "page\n\f");
  dos_close(prn);
  EXPECT_EQ(t.read("printed"), "page\r\n\f");

  std::string pipe = "|cat > " + t.path("piped");
  setenv("QXPRINTER", pipe.c_str(), 1);
  prn = dos_open("prn", "w");
  ASSERT_NE(prn, nullptr);
  dos_puts(prn, "x\n");
  dos_close(prn);
  EXPECT_EQ(t.read("piped"), "x\r\n");
  unsetenv("QXPRINTER");
}

// A printer command that fails, talks or stops reading is reported by the
// close, says nothing on the screen, and does not kill the writer.
TEST(DosFile, FailingPrinterCommandIsAnErrorAndStaysQuiet) {
  const char *commands[] = {"|echo noise; exit 3", "|head -c 1 >/dev/null; echo noise >&2; exit 1"};
  for (const char *command : commands) {
    SCOPED_TRACE(command);
    setenv("QXPRINTER", command, 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    DosFile *prn = dos_open("LPT1", "w");
    ASSERT_NE(prn, nullptr);
    std::string page(200000, 'x');
    dos_puts(prn, page.c_str());
    EXPECT_EQ(dos_close(prn), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  unsetenv("QXPRINTER");
}

TEST(DosFile, RemoveAndFreeSpace) {
  TempTree t;
  t.write("gone", "x");
  InDirectory here(t.root());
  EXPECT_EQ(dos_remove("GONE"), 0);
  EXPECT_EQ(dos_remove("GONE"), -1);
  EXPECT_GT(dos_disk_free_kb(), 0u);
}

}  // namespace
