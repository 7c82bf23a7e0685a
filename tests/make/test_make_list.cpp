// The make utility's own list and owned-string routines.
#include <gtest/gtest.h>

#include "make/make_list.h"
#include "make/report.h"

namespace {

// The exit code with which the call ended the run, and what it printed; -1
// when it did not end the run.
template <typename Call>
int run_end_code(Call call, std::string &printed) {
  testing::internal::CaptureStdout();
  int code = -1;
  try {
    call();
  } catch (const RunEnd &end) {
    code = end.code;
  }
  // The capture is ended after the try block so that both paths reach it: gtest holds one stdout
  // capture at a time, and one left open would make the next CaptureStdout fail.
  printed = testing::internal::GetCapturedStdout();
  return code;
}

struct Cell {
  Cell *next;
  int value;
};

TEST(QxbldLists, ConsPutsInFrontAndAppendAtTheEnd) {
  Cell a{nullptr, 1}, b{nullptr, 2}, c{nullptr, 3};
  Cell *list = Mcons(&a, static_cast<Cell *>(nullptr));
  list = Mcons(&b, list);
  EXPECT_EQ(list, &b);
  EXPECT_EQ(b.next, &a);
  // The element comes first and the list second, and the result is the head of the list: with b ->
  // a given, c goes behind a and &b comes back.
  EXPECT_EQ(Mappend(&c, list), &b);
  EXPECT_EQ(Mlast(list), &c);
  EXPECT_EQ(c.next, nullptr);
  EXPECT_EQ(Mlast(static_cast<Cell *>(nullptr)), nullptr);
}

TEST(QxbldLists, FailuresEndTheRunWithCodeOne) {
  Cell a{nullptr, 1};
  std::string printed;
  EXPECT_EQ(run_end_code([&] { Mcons(static_cast<Cell *>(nullptr), &a); }, printed), 1);
  // rfind with position 0 matches at the very start or not at all, so this checks the prefix and
  // leaves the text after the comma open.
  EXPECT_EQ(printed.rfind("Program error - Mcons NULL, ", 0), 0u) << printed;
  EXPECT_EQ(run_end_code([&] { Mappend(static_cast<Cell *>(nullptr), &a); }, printed), 1);
  EXPECT_EQ(printed.rfind("Program error - Mappend NULL, ", 0), 0u) << printed;
  // One byte past an aligned Cell is an odd address, which no Cell can have.
  EXPECT_EQ(run_end_code([&] { Mcons(reinterpret_cast<Cell *>(reinterpret_cast<char *>(&a) + 1), &a); },
                         printed),
            1);
  EXPECT_EQ(printed.rfind("Program error - Mcons may have bad pointer ", 0), 0u) << printed;
  EXPECT_EQ(run_end_code([] { Mcopyof(nullptr); }, printed), 1);
  EXPECT_EQ(printed, "Program error - Mcopy_of (NULL)\n");
}

TEST(QxbldLists, CopyIsOwnedAndExact) {
  const char text[] = "C:\\SRC\\MAIN.C";
  char *copy = Mcopyof(text);
  EXPECT_NE(copy, text);
  EXPECT_STREQ(copy, text);
}

}  // namespace
