// Pieces of a run's memory, handed out from large blocks.
#include "make/arena.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Most pieces come from blocks of this size; a larger piece gets its own.
constexpr size_t kBlockSize = 256 * 1024;

// n bytes at the given alignment from the last block, starting a new block
// when it has no room.
char *take(Arena &arena, size_t n, size_t align) {
  size_t pad = (align - reinterpret_cast<uintptr_t>(arena.next) % align) % align;
  if (arena.next && pad + n <= arena.left) {
    char *piece = arena.next + pad;
    arena.next = piece + n;
    arena.left -= pad + n;
    return piece;
  }
  size_t size = n > kBlockSize / 4 ? n : kBlockSize;
  char *block = static_cast<char *>(malloc(size));
  if (!block) return nullptr;
  arena.blocks.push_back(block);
  if (size == kBlockSize) {
    arena.next = block + n;
    arena.left = size - n;
  }
  return block;
}

}  // namespace

Arena::~Arena() {
  for (void *block : blocks) free(block);
}

void *arena_take(Arena &arena, size_t n) {
  char *piece = take(arena, n, alignof(std::max_align_t));
  if (piece) memset(piece, 0, n);
  return piece;
}

char *arena_copy(Arena &arena, const char *text, size_t n) {
  char *copy = take(arena, n + 1, 1);
  if (!copy) return nullptr;
  memcpy(copy, text, n);
  copy[n] = '\0';
  return copy;
}
