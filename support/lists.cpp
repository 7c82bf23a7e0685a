// The reference-cell lists: cells that refer to records kept in other lists.
#include "support/lists.h"

namespace {

// ORValloc never returns null but leaves the block uninitialised, so both fields are set here.
RefCell *new_ref_cell(void *record) {
  RefCell *cell = static_cast<RefCell *>(ORValloc(sizeof(RefCell)));
  cell->next = nullptr;
  cell->item = record;
  return cell;
}

}  // namespace

// Only the new cell is linked; the record's own next stays untouched. Mappend walks to the last
// cell, so the cost grows with the list.
RefCell *Mappend_to_sublist(void *record, RefCell **list) {
  Mtrace(Mtrace_lists, "Mappend_to_sublist %p to %p", record, static_cast<void *>(list));
  if (!record || !list) Mfatal("Mappend_to_sublist NULL, %p", static_cast<void *>(list));
  *list = Mappend(new_ref_cell(record), *list);
  return *list;
}

RefCell *Mcons_to_sublist(void *record, RefCell **list) {
  Mtrace(Mtrace_lists, "Mcons_to_sublist %p to %p", record, static_cast<void *>(list));
  if (!record || !list) Mfatal("Mappend_to_sublist NULL, %p", static_cast<void *>(list));
  *list = Mcons(new_ref_cell(record), *list);
  return *list;
}

// Compares addresses, not contents; an empty list gives 0.
int Min_sublist(const void *record, const RefCell *list) {
  Mtrace(Mtrace_lists, "Min_sublist %p", record);
  for (; list; list = list->next)
    if (list->item == record) return 1;
  return 0;
}
