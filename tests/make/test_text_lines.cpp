// The make run's line reader gives the lines dos_gets gives: the same pieces
// of the same bytes, wherever the line ends and the reader's refills fall.
#include "make/text_lines.h"

#include <gtest/gtest.h>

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

}  // namespace
