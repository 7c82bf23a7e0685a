// Accounted memory: the counters, the fatal checks with their sizes, and the
// probes.
#include "support/memory.h"
#include "support/state.h"
#include "support_fixture.h"

namespace {

// Takes and gives back blocks with declared sizes and reads the counters in the_support to see
// what the allocator believed. Calls that must end the program run inside EXPECT_FATAL, which
// matches the reason given. heap_set_budget_kb shrinks the heap so that an allocation fails on
// demand, and heap_take occupies heap without going through the accounting. The counters are
// shared state, so a test either zeroes them first or compares with a value saved beforehand.
class Memory : public SupportTest {};

TEST_F(Memory, CountersFollowDeclaredSizes) {
  the_support.Mbytes_used = the_support.Mmax_bytes_used = 0;
  void *a = ORValloc(100);
  void *b = ORValloc(200);
  EXPECT_EQ(Mfree(a, 100), nullptr);
  EXPECT_EQ(the_support.Mbytes_used, 200);
  EXPECT_EQ(the_support.Mmax_bytes_used, 300);
  // A wrong declared size is believed: the count is off by the difference.
  Mfree(b, 150);
  // 200 - 150 leaves 50 counted although both blocks are gone; the peak keeps the 300 reached
  // while both were held.
  EXPECT_EQ(the_support.Mbytes_used, 50);
  EXPECT_EQ(the_support.Mmax_bytes_used, 300);
}

TEST_F(Memory, MinHeapIsTheLowestFreeMemorySeen) {
  void *big = ORValloc(60000);
  // An earlier allocation may have left a lower mark, so only an upper bound can be checked here.
  EXPECT_LE(the_support.Mmin_heap, heap_free_bytes());
  uint32_t low = the_support.Mmin_heap;
  Mfree(big, 60000);
  void *small = ORValloc(10);
  EXPECT_EQ(the_support.Mmin_heap, low);  // the mark does not rise again
  Mfree(small, 10);
}

TEST_F(Memory, CallocZeroFillsAndRecallocKeepsContents) {
  int32_t used = the_support.Mbytes_used;
  char *block = static_cast<char *>(ORVcalloc(1000, 64));  // 64000 in all: the limit
  // The step of 997 samples 65 bytes, from 0 to 63808, instead of reading all 64000.
  for (int i = 0; i < 64000; i += 997) EXPECT_EQ(block[i], 0);
  block[0] = 'x';
  // The new size comes before the old one. The count drops by 64000 and rises by 100, hence used +
  // 100 below.
  block = static_cast<char *>(ORVrecalloc(block, 100, 64000));
  EXPECT_EQ(block[0], 'x');
  EXPECT_EQ(the_support.Mbytes_used, used + 100);
  Mfree(block, 100);
}

TEST_F(Memory, LimitsAndNullsAreFatalWithTheirSizes) {
  EXPECT_FATAL(ORValloc(64001), "ORValloc too big; size 64001");
  EXPECT_FATAL(ORValloc(0), "ORValloc -ve; size 0");
  // 1001 * 64 is 64064, just over the limit of 64000; the size reported is that of one element,
  // not the product.
  EXPECT_FATAL(ORVcalloc(1001, 64), "ORVcalloc too big elements 1001,64; size 64");
  EXPECT_FATAL(ORVcalloc(0, 8), "ORVcalloc\\(-ve\\) elements 0,8; size 8");
  EXPECT_FATAL(ORVrecalloc(nullptr, 10, 5), "ORVrecalloc NULL ptr; size 10");
  EXPECT_FATAL(ORVrecalloc(ORValloc(8), 64001, 8), "ORVrealloc too big; size 64001");
  EXPECT_FATAL(ORVrecalloc(ORValloc(8), -1, 8), "ORVrecalloc -ve; size -1");
  EXPECT_FATAL(Mfree(static_cast<void *>(nullptr), 12), "Mfree NULL; size 12");
}

TEST_F(Memory, AnEmptyHeapIsFatal) {
  // 2000 bytes are far below the 64000 limit but above 1 KB, so the heap itself has to refuse.
  heap_set_budget_kb(1);
  EXPECT_FATAL(ORValloc(2000), "ORValloc, No RAM; size 2000");
  EXPECT_FATAL(ORVcalloc(20, 100), "ORVcalloc; size 2000");
}

TEST_F(Memory, BadPointersAndDoubleFreesAreFatal) {
  int local = 0;
  EXPECT_FATAL(Mfree(&local, 4), "Mfree, Bad pointer 0x[0-9a-f]+; size 4");
  EXPECT_FATAL(
      {
        void *block = ORValloc(16);
        Mfree(block, 16);
        Mfree(block, 16);
      },
      "Mfree, Bad pointer 0x[0-9a-f]+; size 16");
  // An address inside a live block is not accepted as the block; the size reported is the new one,
  // 32, not the old 16.
  EXPECT_FATAL(
      {
        char *block = static_cast<char *>(ORValloc(16));
        ORVrecalloc(block + 1, 32, 16);
      },
      "ORVrecalloc, Bad pointer 0x[0-9a-f]+; size 32");
}

TEST_F(Memory, FatalErrorsMakeTheWholeTraceVisible) {
  EXPECT_FATAL(
      {
        start_trace();
        ORValloc(-5);
      },
      "ORValloc -ve");
  // The child wrote the trace file before it ended.
  std::string trace = tree.read("trace.txt");
  EXPECT_NE(trace.find("\r\nD:E: ORValloc -ve; size -5"), std::string::npos) << trace;
}

TEST_F(Memory, MemoryOkProbesAndReports) {
  start_trace();
  int32_t used = the_support.Mbytes_used;
  EXPECT_EQ(memory_ok(2500, "test"), 1);
  EXPECT_EQ(the_support.Mbytes_used, used);  // probes are not accounted
  EXPECT_NE(trace_text().find("\r\nD:test:memory OK for 2500\r\nD:ORV memory :"),
            std::string::npos);
  // 2 KB is 2048 bytes, too little for a probe of 2500.
  heap_set_budget_kb(2);
  testing::internal::CaptureStdout();
  EXPECT_EQ(memory_ok(2500, "test"), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\nUSER:Memory OK? from test:failed to alloc 2500");
}

TEST_F(Memory, LargestBlockStepsBigThenSmall) {
  // Room for 12000 bytes (and the heap's own cost of a block).
  void *filler = heap_take(heap_free_bytes() - 12000 - 64);
  ASSERT_NE(filler, nullptr);
  start_trace();
  // 30000, 25000, 20000 and 15000 do not fit and 10000 does. 11000 would fit too, so a size
  // reached by big steps is not refined by the small one.
  EXPECT_EQ(Mlargest_memory_block(30000, 5000, 1000), 10000);
  EXPECT_NE(trace_text().find("D:largest_memory_block(30000,5000,1000) is 10000"),
            std::string::npos);
  heap_give(filler);
  // The trace has to start afresh, or the line from the first call would still be found.
  start_trace();
  EXPECT_EQ(Mlargest_memory_block(30000, 5000, 1000), 30000);
  EXPECT_EQ(trace_text().find("largest_memory_block("), std::string::npos);
  heap_set_budget_kb(0);
  EXPECT_EQ(Mlargest_memory_block(30000, 5000, 1000), 0);
  EXPECT_EQ(Mlargest_memory_block(3000, 0, 0), 0);  // steps that never lower the size
}

TEST_F(Memory, ReportGoesToTheTrace) {
  start_trace();
  Mmemory_report();
  std::string trace = trace_text();
  EXPECT_NE(trace.find("\r\nD:ORV memory :Mbytes_used "), std::string::npos);
  EXPECT_NE(trace.find("\r\nD:Heap memory:Remaining "), std::string::npos);
}

}  // namespace
