// The viewer's conventional memory: a budget of QX_HEAP_KB kilobytes (640 by
// default) from which every block the viewer takes is drawn.  The heap knows
// each live block, so a pointer check can tell its own blocks from any other
// address.
#pragma once
#include <cstddef>
#include <cstdint>

// Takes a block of n bytes (n > 0); null when the budget cannot hold it.
void *heap_take(size_t n);
// Takes a zero-filled block of n bytes; null when the budget cannot hold it.
void *heap_take_zeroed(size_t n);
// Resizes a live block, keeping its contents up to the smaller size; null
// (the block untouched) when the budget cannot hold the new size.
void *heap_resize(void *block, size_t n);
// Gives a live block back; returns false (and does nothing) for an address
// that is not a live block of this heap.
bool heap_give(void *block);
// True when the address is the start of a live block of this heap.
bool heap_owns(const void *block);
// Bytes the heap could still hand out.
uint32_t heap_free_bytes();
// The budget in bytes, read from QX_HEAP_KB on first use.
uint32_t heap_budget();
// Sets the budget in kilobytes (tests use small budgets); live blocks stay.
void heap_set_budget_kb(uint32_t kb);
// A harness that runs the viewer's code many times in one process starts
// each run afresh: a mark of the blocks live now, the number of live blocks
// taken after a mark, and giving all of those back.
uint64_t heap_mark();
size_t heap_blocks_since(uint64_t mark);
void heap_give_since(uint64_t mark);
