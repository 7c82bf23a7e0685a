// The make run's line reader gives the lines dos_gets gives, a lone CR
// ending a line as LF does: the same pieces of the same bytes, wherever the
// line ends, a Ctrl-Z and the reader's refills fall.
#include "make/text_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tests/machine/temp_tree.h"
#include "tests/make/line_pieces.h"

namespace {

TEST(QxbldTextLines, PiecesAreThoseOfTheDosTextStream) {
  const std::string line127(127, 'a');
  const std::string cases[] = {
      "",
      "one\r\ntwo\nthree",
      "lone\rcarriage\r\r\nreturns\r",
      "\r\n\r\n\n\n",
      std::string("zero\0byte\r\n", 11),
      line127.substr(1) + "\r\nnext\r\n",  // the CR LF is the last of a full piece
      line127 + "\r\nnext\r\n",            // the CR LF starts the next piece
      line127 + "\rx\r\n",
      std::string(300, 'b') + "\n" + std::string(128, 'c'),
      "text\r\n\x1a#include \"AFTER.H\"\r\n",  // a Ctrl-Z with text after it
      "text\r\n\x1a\r\n \x1a",                // a Ctrl-Z that ends the text
      "\x1a\r\nafter\r\n",                     // one whose trail a refill cuts
      "cr at the end\r\x1a\n",
  };
  TempTree tree;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Each case at the start and straddling the end of the reader's first
    // buffer, at several offsets.
    for (size_t lead : {size_t{0}, kTextBuffer - 200, kTextBuffer - 129, kTextBuffer - 128, kTextBuffer - 127,
                        kTextBuffer - 2, kTextBuffer - 1, kTextBuffer}) {
      std::string bytes(lead, 'x');
      for (size_t at = 100; at < lead; at += 100) bytes[at] = '\n';
      bytes += cases[i] + cases[i];
      tree.write("f", bytes);
      for (size_t size : {size_t{128}, size_t{2}, size_t{7}}) {
        EXPECT_EQ(pieces_by_text_lines(tree.path("f"), size), pieces_by_dos_gets(tree.path("f"), size))
            << "case " << i << ", lead " << lead << ", size " << size;
      }
    }
  }
}

TEST(QxbldTextLines, EveryLineEndArrivesAsLfAndCtrlZEndsTheText) {
  struct Case {
    std::string bytes;
    LinePieces pieces;
  } cases[] = {
      {"a\rb\r\nc\nd", {"a\n", "b\n", "c\n", "d"}},
      {"\r\r\n\n\r", {"\n", "\n", "\n", "\n"}},
      {"one\r\n\x1a\r\n \x1a", {"one\n"}},
      {"cut\x1a", {"cut"}},
      {"\x1a", {}},
      // With text after it, a Ctrl-Z is a character (the arrow).
      {"one\r\n\x1atwo\r\n", {"one\n", "\x1atwo\n"}},
  };
  TempTree tree;
  for (const Case &c : cases) {
    tree.write("f", c.bytes);
    EXPECT_EQ(pieces_by_text_lines(tree.path("f"), 128), c.pieces) << c.bytes;
  }
}

// A read that fails ends the lines as the end of the file does, but says so;
// a file read to its end (or its Ctrl-Z) has not failed.
TEST(QxbldTextLines, AFailedReadIsToldFromTheEnd) {
  TempTree tree;
  tree.write("f", "#include \"A.H\"\r\n\x1a");
  for (int flags : {O_RDONLY, O_WRONLY}) {
    int fd = open(tree.path("f").c_str(), flags);
    ASSERT_GE(fd, 0);
    auto lines = std::make_unique<TextLines>();
    start_text_lines(*lines, fd);
    char line[128];
    while (next_text_line(*lines, line, sizeof line) > 0) {
    }
    EXPECT_EQ(lines->failed, flags == O_WRONLY) << flags;  // a write-only descriptor cannot be read
    close(fd);
  }
}

}  // namespace
