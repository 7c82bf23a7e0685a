// The heap over the viewer's memory budget: a record of every live block
// with its size and the order it was taken in, and the bytes in use, each
// block costing its size and the bookkeeping a DOS heap spent on it.  The
// budget is read from QX_HEAP_KB the first time the heap is used.
#include "machine/heap.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

// Every block costs its size plus the bookkeeping a DOS heap spent on it.
constexpr size_t kBlockOverhead = 16;

// A live block: its size and the order in which it was taken.
struct Block {
  size_t size;
  uint64_t serial;
};

struct Heap {
  std::unordered_map<const void *, Block> live;
  uint64_t taken = 0;
  uint64_t budget = 0;
  uint64_t used = 0;
  bool budget_read = false;
};

Heap &heap() {
  static Heap *h = new Heap;  // never destroyed: blocks may be given back at exit
  if (!h->budget_read) {
    h->budget_read = true;
    uint64_t kb = 640;
    if (const char *v = getenv("QX_HEAP_KB")) {
      char *end = nullptr;
      unsigned long n = strtoul(v, &end, 10);
      if (end != v && *end == '\0' && n > 0 && n <= 4u * 1024 * 1024) kb = n;
    }
    h->budget = kb * 1024;
  }
  return *h;
}

uint64_t cost(size_t n) { return n + kBlockOverhead; }

}  // namespace

void *heap_take(size_t n) {
  Heap &h = heap();
  if (n == 0 || h.used + cost(n) > h.budget) return nullptr;
  void *block = malloc(n);
  if (!block) return nullptr;
  h.live.emplace(block, Block{n, ++h.taken});
  h.used += cost(n);
  return block;
}

void *heap_take_zeroed(size_t n) {
  void *block = heap_take(n);
  if (block) memset(block, 0, n);
  return block;
}

void *heap_resize(void *block, size_t n) {
  Heap &h = heap();
  auto it = h.live.find(block);
  if (it == h.live.end() || n == 0) return nullptr;
  size_t old = it->second.size;
  uint64_t serial = it->second.serial;
  if (h.used - cost(old) + cost(n) > h.budget) return nullptr;
  void *moved = realloc(block, n);
  if (!moved) return nullptr;
  h.live.erase(it);
  h.live.emplace(moved, Block{n, serial});
  h.used = h.used - cost(old) + cost(n);
  return moved;
}

bool heap_give(void *block) {
  Heap &h = heap();
  auto it = h.live.find(block);
  if (it == h.live.end()) return false;
  h.used -= cost(it->second.size);
  h.live.erase(it);
  free(block);
  return true;
}

bool heap_owns(const void *block) {
  Heap &h = heap();
  return h.live.count(block) != 0;
}

uint32_t heap_free_bytes() {
  Heap &h = heap();
  uint64_t left = h.used >= h.budget ? 0 : h.budget - h.used;
  return left > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(left);
}

uint32_t heap_budget() {
  uint64_t b = heap().budget;
  return b > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(b);
}

void heap_set_budget_kb(uint32_t kb) { heap().budget = uint64_t(kb) * 1024; }

uint64_t heap_mark() { return heap().taken; }

size_t heap_blocks_since(uint64_t mark) {
  size_t n = 0;
  for (const auto &[block, info] : heap().live)
    if (info.serial > mark) ++n;
  return n;
}

void heap_give_since(uint64_t mark) {
  Heap &h = heap();
  for (auto it = h.live.begin(); it != h.live.end();) {
    if (it->second.serial > mark) {
      h.used -= cost(it->second.size);
      free(const_cast<void *>(it->first));
      it = h.live.erase(it);
    } else {
      ++it;
    }
  }
}
