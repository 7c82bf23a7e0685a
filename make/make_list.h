// The make utility's own list and owned-string routines.  They behave as the
// support library's do, except that they write no trace, take memory from the
// run's memory (blocks of the host heap, given back with the run), and end
// the run on a failure with "Program error - "
// and the routine's message (exit code 1), writing nothing more on the way.
//
// A list cell is any record whose first field is `next`; a list is the
// address of its first cell, null when empty.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A cell of one list that refers to a record kept in another list.
template <typename Item>
struct RefCell {
  RefCell *next;
  Item *item;
};

// Prints "Program error - " and the formatted message, ends the run with
// exit code 1.
[[noreturn]] void program_error(const char *format, ...) __attribute__((format(printf, 1, 2)));

// True when an address has the form the host heap gives every block.
inline bool plausible_block(const void *block) {
  return reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

// Puts the cell in front of the list; returns the cell (the new list).
template <typename Cell>
Cell *Mcons(Cell *cell, Cell *list) {
  if (!cell) program_error("Mcons NULL, %p", static_cast<void *>(list));
  if (!plausible_block(cell) || (list && !plausible_block(list)))
    program_error("Mcons may have bad pointer %p or %p", static_cast<void *>(cell),
                  static_cast<void *>(list));
  cell->next = list;
  return cell;
}

// The last cell of the list; null for the empty list.
template <typename Cell>
Cell *Mlast(Cell *list) {
  if (!list) return nullptr;
  while (list->next) list = list->next;
  return list;
}

// Puts the cell at the end of the list; returns the list, or the cell when the
// list was empty.  Handing in the list's last cell keeps an append O(1).
template <typename Cell>
Cell *Mappend(Cell *cell, Cell *list) {
  if (!cell) program_error("Mappend NULL, %p", static_cast<void *>(list));
  if (!plausible_block(cell) || (list && !plausible_block(list)))
    program_error("Mappend may have bad pointer %p or %p", static_cast<void *>(cell),
                  static_cast<void *>(list));
  cell->next = nullptr;
  if (!list) return cell;
  Mlast(list)->next = cell;
  return list;
}

// An owned copy of the text: exactly its length + 1 bytes of the run's
// memory.
char *Mcopyof(const char *text);

// A zero-filled record of the run's memory; the fatal report
// "QXBLD SYSTEM ERROR- ABORT on malloc" when there is no memory.
void *new_block(size_t size);

// A new zero-filled record of type T (a plain record).
template <typename T>
T *new_record() {
  return static_cast<T *>(new_block(sizeof(T)));
}

// Refers to the record from a new cell in front of the list; returns the list.
template <typename Item>
RefCell<Item> *cons_ref(Item *item, RefCell<Item> *list) {
  RefCell<Item> *cell = new_record<RefCell<Item>>();
  cell->item = item;
  return Mcons(cell, list);
}
