// The memory of a make run: blocks taken from the heap and handed out a
// piece at a time, given back all together when the run record is reset, so
// that neither a run nor its end frees records one by one.  An arena serves
// one thread.
#pragma once
#include <cstddef>
#include <vector>

struct Arena {
  std::vector<void *> blocks;  // every block taken, given back together
  char *next = nullptr;        // the free part of the last block
  size_t left = 0;
  Arena() = default;
  Arena(const Arena &) = delete;
  Arena &operator=(const Arena &) = delete;
  ~Arena();
};

// A zero-filled piece of n bytes aligned for any record; null when the heap
// has no memory for it.
void *arena_take(Arena &arena, size_t n);

// A copy of n characters with a terminating zero (n + 1 bytes, no
// alignment); null when the heap has no memory for it.
char *arena_copy(Arena &arena, const char *text, size_t n);
