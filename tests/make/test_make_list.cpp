// The make utility's own list and owned-string routines.
#include <gtest/gtest.h>

#include "make/make_list.h"

namespace {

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
  EXPECT_EQ(Mappend(&c, list), &b);
  EXPECT_EQ(Mlast(list), &c);
  EXPECT_EQ(c.next, nullptr);
  EXPECT_EQ(Mlast(static_cast<Cell *>(nullptr)), nullptr);
}

TEST(QxbldLists, FailuresEndTheProgramWithCodeOne) {
  Cell a{nullptr, 1};
  EXPECT_EXIT(Mcons(static_cast<Cell *>(nullptr), &a), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Mappend(static_cast<Cell *>(nullptr), &a), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Mcons(reinterpret_cast<Cell *>(reinterpret_cast<char *>(&a) + 1), &a),
              testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Mcopyof(nullptr), testing::ExitedWithCode(1), "");
}

TEST(QxbldLists, CopyIsOwnedAndExact) {
  const char text[] = "C:\\SRC\\MAIN.C";
  char *copy = Mcopyof(text);
  EXPECT_NE(copy, text);
  EXPECT_STREQ(copy, text);
  free(copy);
}

}  // namespace
