// Accounted memory: every block the program takes outside the window layer.
// Blocks carry no size; callers declare it when they free or resize, and the
// counters are exactly as accurate as those sizes.  Every failure ends the
// program ("%s; size %ld"); no operation returns a null block.
#pragma once
#include <cstdint>

// The counters Mbytes_used (bytes currently allocated, as declared by the
// callers), Mmax_bytes_used (its highest value) and Mmin_heap (the lowest
// free heap seen right after an allocation) are the support library's
// record's (support/state.h).

// Largest block that may be asked for.
inline constexpr int32_t kMaxBlock = 64000;

// An uninitialised block of size bytes (1..64000); never null.
void *ORValloc(int32_t size);
// A zero-filled block of count x size bytes (at most 64000); never null.
void *ORVcalloc(int16_t count, int32_t size);
// The block resized to new_size (contents kept up to the smaller size);
// it may move; never null.
void *ORVrecalloc(void *block, int32_t new_size, int32_t old_size);
// Frees a block of the declared size; returns null for the caller to store.
void *Mfree(void *block, int32_t size);
// Typed form: p = Mfree(p, size).
template <class T>
T *Mfree(T *block, int32_t size) {
  Mfree(static_cast<void *>(block), size);
  return nullptr;
}

// True when the address is a live block of the heap (the pointer check).
bool Mplausible_block(const void *block);

// 1 if blocks of the wanted size and a descending series of smaller sizes
// could each be had (nothing is kept), else 0 after a user message.
int memory_ok(int32_t wanted, const char *name);
// The largest size not above wanted that could be had, stepping down by
// big_step and then small_step; 0 if none.  Nothing is kept.
int32_t Mlargest_memory_block(int32_t wanted, int16_t big_step, int16_t small_step);
// Writes the two memory report lines to the trace.
void Mmemory_report();
