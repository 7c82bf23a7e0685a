/*
 * Checks the heap's budget and its knowledge of live blocks. The budget outlasts a test, so the
 * one that shrinks it sets 640 KB at its end.
 */
#include "machine/heap.h"

#include <gtest/gtest.h>

namespace {

TEST(Heap, BudgetBoundsWhatCanBeTaken) {
  heap_set_budget_kb(4);
  uint32_t before = heap_free_bytes();
  void *a = heap_take(1000);
  ASSERT_NE(a, nullptr);
  // Below before - 999 means at least 1000 bytes went; the heap may charge more than was asked.
  EXPECT_LT(heap_free_bytes(), before - 999);
  EXPECT_EQ(heap_take(8000), nullptr);  // beyond the budget
  void *b = heap_resize(a, 3000);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(heap_resize(b, 9000), nullptr);  // refused; b still live
  EXPECT_TRUE(heap_owns(b));
  EXPECT_TRUE(heap_give(b));
  EXPECT_EQ(heap_free_bytes(), before);
  heap_set_budget_kb(640);
}

TEST(Heap, KnowsItsOwnBlocks) {
  char *a = static_cast<char *>(heap_take_zeroed(16));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[15], 0);
  EXPECT_TRUE(heap_owns(a));
  EXPECT_FALSE(heap_owns(a + 1));  // inside a block is not a block
  int local;
  EXPECT_FALSE(heap_owns(&local));
  EXPECT_TRUE(heap_give(a));
  EXPECT_FALSE(heap_give(a));  // freed twice
  EXPECT_FALSE(heap_owns(a));
}

}  // namespace
