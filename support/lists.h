// Intrusive singly linked lists.  A cell is any record whose first field is
// `next`, the address of the following cell (null in the last); a list is
// the address of its first cell, null when empty.  Operations that change
// the first cell return the new first cell for the caller to store.  Every
// inconsistency (null arguments, a cell missing from its list, a bad block
// address) ends the program through Mfatal.
#pragma once
#include <concepts>
#include <cstdint>

#include "support/memory.h"
#include "support/messages.h"

// A record that lives in a list: its `next` points to its own kind.
template <class T>
concept ListCell = requires(T cell) {
  { cell.next } -> std::same_as<T *&>;
};

// Refers to a record kept in another list, so one record can sit in several.
struct RefCell {
  RefCell *next;
  void *item;
};

// The caller's order: non-zero when candidate must stand before existing.
// It must be strict (zero for equal cells); the operations are then stable.
template <class T>
using Before = int (*)(T *existing, T *candidate);

// The last cell; null for the empty list.
template <ListCell T>
T *Mlast(T *list) {
  Mtrace(Mtrace_lists, "Mlast %p", static_cast<void *>(list));
  if (!list) return nullptr;
  while (list->next) list = list->next;
  return list;
}

// Puts the cell in front of the list; returns the cell (the new list).
template <ListCell T>
T *Mcons(T *cell, T *list) {
  Mtrace(Mtrace_lists, "Mcons %p to %p", static_cast<void *>(cell), static_cast<void *>(list));
  if (!cell) Mfatal("Mcons NULL, %p", static_cast<void *>(list));
  if (!Mplausible_block(cell) || (list && !Mplausible_block(list)))
    Mfatal("Mcons may have bad pointer %p or %p", static_cast<void *>(cell),
           static_cast<void *>(list));
  cell->next = list;
  return cell;
}

// Puts the cell at the end of the list; returns the list, or the cell when
// the list was empty.
template <ListCell T>
T *Mappend(T *cell, T *list) {
  if (!cell) Mfatal("Mappend NULL, %p", static_cast<void *>(list));
  if (!Mplausible_block(cell) || (list && !Mplausible_block(list)))
    Mfatal("Mappend may have bad pointer %p or %p", static_cast<void *>(cell),
           static_cast<void *>(list));
  Mtrace(Mtrace_lists, "Mappend %p to %p", static_cast<void *>(cell), static_cast<void *>(list));
  cell->next = nullptr;
  if (!list) return cell;
  Mlast(list)->next = cell;
  return list;
}

// Inserts the cell before the first cell e with before(e, cell) non-zero,
// else at the end; returns the new list.
template <ListCell T>
T *Mfile_in(T *cell, T *list, Before<T> before) {
  Mtrace(Mtrace_lists, "Mfile_in");
  if (!cell || !before)
    Mfatal("Mfile_in has NULL:%p,%p,%p", static_cast<void *>(cell), static_cast<void *>(list),
           reinterpret_cast<void *>(before));
  T *previous = nullptr;
  for (T *e = list; e; previous = e, e = e->next) {
    if (before(e, cell)) {
      cell->next = e;
      if (!previous) return cell;
      previous->next = cell;
      return list;
    }
  }
  cell->next = nullptr;
  if (!previous) return cell;
  previous->next = cell;
  return list;
}

// Files every cell of other, in its order, into the list; returns the list.
template <ListCell T>
T *merge(T *list, T *other, Before<T> before) {
  Mtrace(Mtrace_lists, "merge");
  while (other) {
    T *cell = other;
    other = other->next;
    list = Mfile_in(cell, list, before);
  }
  return list;
}

// Hangs other after the last cell of the list; returns the list, or other
// when the list was empty.
template <ListCell T>
T *Mjoin_lists(T *list, T *other) {
  Mtrace(Mtrace_lists, "Mjoin_lists %p and %p", static_cast<void *>(list),
         static_cast<void *>(other));
  if (!list) return other;
  Mlast(list)->next = other;
  return list;
}

// The cell whose `next` is the given cell; null if it is the first cell or
// the list is empty.
template <ListCell T>
T *Mprevious_item(T *cell, T *list) {
  Mtrace(Mtrace_lists, "Mprevious_item %p in %p", static_cast<void *>(cell),
         static_cast<void *>(list));
  if (!cell) Mfatal("Mprevious_item NULL, %p", static_cast<void *>(list));
  if (!list || list == cell) return nullptr;
  for (T *p = list; p; p = p->next)
    if (p->next == cell) return p;
  Mfatal("Mprevious_item %p NOT IN %p", static_cast<void *>(cell), static_cast<void *>(list));
}

// Number of cells.
template <ListCell T>
int16_t Mlist_length(const T *list) {
  Mtrace(Mtrace_lists, "Mlist_length %p", static_cast<const void *>(list));
  int16_t n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

// Frees every cell with the given size (their strings must be freed
// already); returns null for the caller to store.
template <ListCell T>
T *list_free(T *list, int32_t cell_size) {
  Mtrace(Mtrace_lists, "list_free %p", static_cast<void *>(list));
  while (list) {
    T *next = list->next;
    Mfree(list, cell_size);
    list = next;
  }
  Mshow_memory_left();
  return nullptr;
}

// Appends a new RefCell referring to the record to the list at the address;
// stores and returns the new list.
RefCell *Mappend_to_sublist(void *record, RefCell **list);
// The same, putting the RefCell in front.
RefCell *Mcons_to_sublist(void *record, RefCell **list);
// 1 if some cell of the list refers to the record, else 0.
int Min_sublist(const void *record, const RefCell *list);

// Position of the cell counted from 1; 0 if it is not in the list.
template <ListCell T>
int16_t Mitem_number(const T *cell, const T *list) {
  Mtrace(Mtrace_lists, "Mitem_number %p in %p", static_cast<const void *>(cell),
         static_cast<const void *>(list));
  for (int16_t n = 1; list; list = list->next, ++n)
    if (list == cell) return n;
  return 0;
}

// The n-th cell counted from 1; null if n < 1 or the list is shorter.
template <ListCell T>
T *Mnth_item(int n, T *list) {
  Mtrace(Mtrace_lists, "Mnth_item %d of %p", n, static_cast<void *>(list));
  if (n < 1) return nullptr;
  while (list && --n > 0) list = list->next;
  return list;
}

// Unlinks the cell, freeing it with the size when free_it is non-zero;
// returns the new list.
template <ListCell T>
T *Mremove_from(T *cell, T *list, int free_it, int32_t cell_size) {
  Mtrace(Mtrace_lists, "remove %p from list %p", static_cast<void *>(cell),
         static_cast<void *>(list));
  if (!cell || !list)
    Mfatal("LISP:Mremove_from-NULL in %p,%p,%d,%d", static_cast<void *>(cell),
           static_cast<void *>(list), free_it, static_cast<int>(cell_size));
  if (cell == list) {
    T *rest = cell->next;
    if (free_it) Mfree(cell, cell_size);
    return rest;
  }
  for (T *p = list; p->next; p = p->next) {
    if (p->next == cell) {
      p->next = cell->next;
      if (free_it) Mfree(cell, cell_size);
      return list;
    }
  }
  Mfatal("Mremove_from %p NOT IN %p", static_cast<void *>(cell), static_cast<void *>(list));
}

// Reverses the list in place; stores and returns the new first cell.
template <ListCell T>
T *Mreverse(T **list) {
  Mtrace(Mtrace_lists, "Mreverse %p", static_cast<void *>(*list));
  if (!*list || !(*list)->next) return *list;
  T *reversed = nullptr;
  for (T *p = *list; p;) {
    T *next = p->next;
    p->next = reversed;
    reversed = p;
    p = next;
  }
  *list = reversed;
  return reversed;
}

// The list sorted by before (a stable selection sort on the links).
template <ListCell T>
T *Msort(T *list, Before<T> before) {
  Mtrace(Mtrace_lists, "Msort %p", static_cast<void *>(list));
  if (!before) Mfatal("Msort %p, NULL", static_cast<void *>(list));
  if (!list || !list->next) return list;
  T *sorted = nullptr, *last = nullptr;
  while (list->next) {
    T *candidate = list, *candidate_prev = nullptr;
    for (T *prev = list, *p = list->next; p; prev = p, p = p->next) {
      if (before(candidate, p)) {
        candidate = p;
        candidate_prev = prev;
      }
    }
    if (candidate_prev)
      candidate_prev->next = candidate->next;
    else
      list = candidate->next;
    candidate->next = nullptr;
    if (last)
      last->next = candidate;
    else
      sorted = candidate;
    last = candidate;
  }
  last->next = list;
  return sorted;
}
