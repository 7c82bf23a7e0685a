// Accounted memory over the viewer's heap budget.  Every block the program
// takes outside the window layer comes from here; the counters follow the
// sizes the callers declare.  Every failure is fatal with "%s; size %ld";
// the probes take blocks and give them back at once, without accounting.
#include "support/memory.h"

#include <cstdio>

#include "machine/heap.h"
#include "support/messages.h"
#include "support/state.h"

namespace {

// Makes the whole trace visible, then ends the program with the reason and
// the size.
[[noreturn]] void memory_fatal(const char *text, int32_t size) {
  the_support.Mtrace_all = 1;
  Mfatal("%s; size %ld", text, static_cast<long>(size));
}

// The pointer check: the address must be a live block of the heap.
void check_block(const void *block, const char *operation, int32_t size) {
  if (Mplausible_block(block)) return;
  char text[150];
  snprintf(text, sizeof text, "%s, Bad pointer %p", operation, block);
  memory_fatal(text, size);
}

// Adds a change to the bytes in use and moves the two marks.
void account(int32_t change, uint32_t free_after) {
  SupportState &s = the_support;
  s.Mbytes_used += change;
  if (s.Mbytes_used > s.Mmax_bytes_used) s.Mmax_bytes_used = s.Mbytes_used;
  if (free_after < s.Mmin_heap) s.Mmin_heap = free_after;
}

}  // namespace

bool Mplausible_block(const void *block) { return block && heap_owns(block); }

void *ORValloc(int32_t size) {
  if (size <= 0) memory_fatal("ORValloc -ve", size);
  if (size > kMaxBlock) memory_fatal("ORValloc too big", size);
  void *block = heap_take(static_cast<size_t>(size));
  if (!block) memory_fatal("ORValloc, No RAM", size);
  uint32_t left = heap_free_bytes();
  check_block(block, "ORValloc", size);
  account(size, left);
  Mtrace(Mtrace_memory, "ORValloc %ld returning %p, %lu left", static_cast<long>(size), block,
         static_cast<unsigned long>(left));
  Mshow_memory_left();
  return block;
}

void *ORVcalloc(int16_t count, int32_t size) {
  char text[150];
  if (size <= 0 || count <= 0) {
    snprintf(text, sizeof text, "ORVcalloc(-ve) elements %d,%ld", count, static_cast<long>(size));
    memory_fatal(text, size);
  }
  // Formed in 64 bits so that no product can wrap below the limit.
  int64_t total = int64_t(count) * size;
  if (total > kMaxBlock) {
    snprintf(text, sizeof text, "ORVcalloc too big elements %d,%ld", count,
             static_cast<long>(size));
    memory_fatal(text, size);
  }
  int32_t bytes = static_cast<int32_t>(total);
  uint32_t left = heap_free_bytes();
  if (left < 500 || left < static_cast<uint32_t>(bytes)) memory_fatal("ORVcalloc", bytes);
  void *block = heap_take_zeroed(static_cast<size_t>(bytes));
  if (!block) memory_fatal("ORVcalloc Failed", bytes);
  check_block(block, "ORVcalloc", bytes);
  left = heap_free_bytes();
  account(bytes, left);
  Mtrace(Mtrace_memory, "ORVcalloc %d,%ld returning %p, %lu left", count, static_cast<long>(size),
         block, static_cast<unsigned long>(left));
  Mshow_memory_left();
  return block;
}

void *ORVrecalloc(void *block, int32_t new_size, int32_t old_size) {
  if (new_size <= 0) memory_fatal("ORVrecalloc -ve", new_size);
  if (new_size > kMaxBlock) memory_fatal("ORVrealloc too big", new_size);
  if (!block) memory_fatal("ORVrecalloc NULL ptr", new_size);
  // A block the heap does not know is refused before the heap is asked to
  // resize it.
  check_block(block, "ORVrecalloc", new_size);
  Mtrace(Mtrace_memory, "ORVrecalloc size arg is %ld, old is %ld", static_cast<long>(new_size),
         static_cast<long>(old_size));
  uint32_t before = heap_free_bytes();
  void *moved = heap_resize(block, static_cast<size_t>(new_size));
  if (!moved) memory_fatal("ORVrecalloc failed", new_size);
  check_block(moved, "ORVrecalloc", new_size);
  uint32_t after = heap_free_bytes();
  int32_t change = new_size - old_size;
  account(change, after);
  Mtrace(Mtrace_memory, "ORVrecalloc add/removes %ld bytes, %p, old %ld new %ld left",
         static_cast<long>(change), moved, static_cast<long>(before), static_cast<long>(after));
  Mshow_memory_left();
  return moved;
}

void *Mfree(void *block, int32_t size) {
  if (!block) memory_fatal("Mfree NULL", size);
  Mtrace(Mtrace_memory, "free %p, %ld", block, static_cast<long>(size));
  check_block(block, "Mfree", size);
  the_support.Mbytes_used -= size;
  heap_give(block);
  return nullptr;
}

int memory_ok(int32_t wanted, const char *name) {
  Mtrace(Mtrace_memory, "memory_ok %ld for %s", static_cast<long>(wanted), name);
  for (int32_t n = wanted; n > 0;) {
    void *probe = heap_take(static_cast<size_t>(n));
    if (!probe) {
      Muser("Memory OK? from %s:failed to alloc %ld", name, static_cast<long>(n));
      Mmemory_report();
      return 0;
    }
    check_block(probe, "memory_ok", n);
    heap_give(probe);
    n -= n > 1000 ? 1000 : n > 100 ? 100 : 10;
  }
  Mdump("%s:memory OK for %ld", name, static_cast<long>(wanted));
  Mmemory_report();
  return 1;
}

int32_t Mlargest_memory_block(int32_t wanted, int16_t big_step, int16_t small_step) {
  Mtrace(Mtrace_memory, "Mlargest_memory_block want %ld, stepa %d, stepb %d",
         static_cast<long>(wanted), big_step, small_step);
  for (int32_t n = wanted; n > 0;) {
    void *probe = heap_take(static_cast<size_t>(n));
    if (probe) {
      heap_give(probe);
      if (n < wanted)
        Mdump("largest_memory_block(%ld,%d,%d) is %ld", static_cast<long>(wanted), big_step,
              small_step, static_cast<long>(n));
      return n;
    }
    int32_t step = big_step < n ? big_step : small_step;
    // A step that does not lower the size would probe the same size forever.
    if (step <= 0) break;
    n -= step;
  }
  Mdump("largest_memory_block(%ld,%d,%d) not even the small step", static_cast<long>(wanted),
        big_step, small_step);
  return 0;
}

void Mmemory_report() {
  Mdump("ORV memory :Mbytes_used %ld, Mmax_bytes_used %ld",
        static_cast<long>(the_support.Mbytes_used), static_cast<long>(the_support.Mmax_bytes_used));
  Mdump("Heap memory:Remaining %lu, Mmin_heap %lu", static_cast<unsigned long>(heap_free_bytes()),
        static_cast<unsigned long>(the_support.Mmin_heap));
}
