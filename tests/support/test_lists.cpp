// The list library over records whose first field is `next`.
#include <vector>

#include "support/lists.h"
#include "support/state.h"
#include "support_fixture.h"

namespace {

// The record that the lists in these tests are made of. Cells come from ORValloc through make,
// list_of chains them and keys turns a list back into numbers, so most checks compare plain
// vectors. Where it matters which of two equal cells stands where, the tests compare the pointers.
struct Cell {
  Cell *next;
  int key;
};

// The cell must come from the heap, because the library refuses a local one as a bad pointer. Its
// size has to be given again when it is freed.
Cell *make(int key) {
  Cell *c = static_cast<Cell *>(ORValloc(sizeof(Cell)));
  c->next = nullptr;
  c->key = key;
  return c;
}

// Appending keeps the order of the keys, so list_of({1, 2, 3}) starts with 1. An empty set of keys
// gives a null list.
Cell *list_of(std::initializer_list<int> keys) {
  Cell *list = nullptr;
  for (int k : keys) list = Mappend(make(k), list);
  return list;
}

std::vector<int> keys(const Cell *list) {
  std::vector<int> out;
  for (; list; list = list->next) out.push_back(list->key);
  return out;
}

// The order the tests use: a candidate stands before a greater existing key.
int by_key(Cell *existing, Cell *candidate) { return existing->key > candidate->key; }

class Lists : public SupportTest {};

TEST_F(Lists, ConsAndAppendOrder) {
  Cell *a = make(1);
  // A link to itself would make the list endless, so the null found afterwards shows that Mappend
  // sets the field whatever it held before.
  a->next = a;  // whatever was there
  EXPECT_EQ(Mappend(a, static_cast<Cell *>(nullptr)), a);
  EXPECT_EQ(a->next, nullptr);
  Cell *b = make(2);
  b->next = b;
  EXPECT_EQ(Mcons(b, static_cast<Cell *>(nullptr)), b);
  EXPECT_EQ(b->next, nullptr);

  EXPECT_EQ(keys(list_of({1, 2, 3})), (std::vector<int>{1, 2, 3}));
  Cell *consed = nullptr;
  for (int k : {1, 2, 3}) consed = Mcons(make(k), consed);
  EXPECT_EQ(keys(consed), (std::vector<int>{3, 2, 1}));
}

TEST_F(Lists, FileInMergeAndSortAreStable) {
  Cell *list = list_of({1, 5, 9});
  Cell *five = make(5);
  list = Mfile_in(five, list, by_key);
  EXPECT_EQ(keys(list), (std::vector<int>{1, 5, 5, 9}));
  // by_key asks for strictly greater, so the new 5 passes the equal 5 and stops before the 9.
  EXPECT_EQ(list->next->next, five);  // after the equal cell already there
  // A record filed before the head becomes the new head, so the result must be used; list still
  // points to the cell with 1.
  EXPECT_EQ(keys(Mfile_in(make(0), list, by_key)).front(), 0);

  // The second list is not in order, and the result is sorted all the same. Only the first has to
  // be sorted in this case.
  EXPECT_EQ(keys(merge(list_of({2, 4}), list_of({3, 1, 4}), by_key)),
            (std::vector<int>{1, 2, 3, 4, 4}));

  EXPECT_EQ(keys(Msort(list_of({3, 1, 2}), by_key)), (std::vector<int>{1, 2, 3}));
  Cell *first_two = make(2);
  // The input is 2, 1, 2, 0 with first_two at its head. It must still stand before the other 2
  // after sorting, which the keys alone could not show.
  Cell *sorted = Msort(Mcons(first_two, list_of({1, 2, 0})), by_key);
  EXPECT_EQ(keys(sorted), (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(sorted->next->next, first_two);
}

TEST_F(Lists, WalksAndPositions) {
  Cell *list = list_of({10, 20, 30});
  Cell *third = list->next->next;
  EXPECT_EQ(Mlast(list), third);
  EXPECT_EQ(Mlast(static_cast<Cell *>(nullptr)), nullptr);
  EXPECT_EQ(Mlist_length(list), 3);
  // Positions count from 1. A record that is not in the list has number 0, and asking for item 0
  // or for one past the end gives null.
  EXPECT_EQ(Mitem_number(third, list), 3);
  EXPECT_EQ(Mitem_number(make(0), list), 0);
  EXPECT_EQ(Mnth_item(0, list), nullptr);
  EXPECT_EQ(Mnth_item(2, list)->key, 20);
  EXPECT_EQ(Mnth_item(4, list), nullptr);
  EXPECT_EQ(Mprevious_item(list, list), nullptr);
  EXPECT_EQ(Mprevious_item(third, list), list->next);
  // The join changes list itself by linking the new cell behind its last one, so the walks above
  // must come first.
  EXPECT_EQ(keys(Mjoin_lists(list, list_of({40}))), (std::vector<int>{10, 20, 30, 40}));
  Cell *other = list_of({5});
  EXPECT_EQ(Mjoin_lists(static_cast<Cell *>(nullptr), other), other);
}

TEST_F(Lists, ReverseInPlace) {
  Cell *one = list_of({1});
  EXPECT_EQ(Mreverse(&one), one);
  EXPECT_EQ(one->next, nullptr);
  Cell *list = list_of({1, 2, 3});
  // Takes the address of the head and updates it as well as returning it, so the caller's variable
  // does not stay on the old first cell, which is now the last.
  Cell *returned = Mreverse(&list);
  EXPECT_EQ(returned, list);
  EXPECT_EQ(keys(list), (std::vector<int>{3, 2, 1}));
}

TEST_F(Lists, RemoveFreesWithTheGivenSize) {
  // Starting from zero lets the later checks state the whole count, as a number of cells times
  // their size.
  the_support.Mbytes_used = 0;
  Cell *list = list_of({1, 2, 3});
  EXPECT_EQ(the_support.Mbytes_used, 3 * int32_t(sizeof(Cell)));
  Cell *second = list->next;
  // A third argument of 1 frees the cell after unlinking it. With 0, as in the second removal, the
  // cell stays allocated and counted, and the caller has to free it.
  list = Mremove_from(list, list, 1, sizeof(Cell));
  EXPECT_EQ(list, second);
  EXPECT_EQ(the_support.Mbytes_used, 2 * int32_t(sizeof(Cell)));
  Cell *last = list->next;
  list = Mremove_from(last, list, 0, sizeof(Cell));  // unlinked, kept
  EXPECT_EQ(keys(list), (std::vector<int>{2}));
  EXPECT_EQ(the_support.Mbytes_used, 2 * int32_t(sizeof(Cell)));
  EXPECT_EQ(list_free(list, sizeof(Cell)), nullptr);
  Mfree(last, sizeof(Cell));
  EXPECT_EQ(the_support.Mbytes_used, 0);
}

TEST_F(Lists, SublistsReferToRecords) {
  Cell *a = make(1), *b = make(2);
  RefCell *refs = nullptr;
  // The address of the head is passed because an empty sublist gets its first cell here. The
  // sublist's own cells point to the records, so a record's next field is not needed for it.
  Mappend_to_sublist(a, &refs);
  EXPECT_EQ(Mcons_to_sublist(b, &refs), refs);
  EXPECT_EQ(refs->item, b);
  EXPECT_EQ(refs->next->item, a);
  EXPECT_EQ(Min_sublist(a, refs), 1);
  EXPECT_EQ(Min_sublist(make(3), refs), 0);
  // Frees the cells of the sublist, hence the size of RefCell; the records they refer to stay.
  refs = list_free(refs, sizeof(RefCell));
  EXPECT_EQ(refs, nullptr);
}

TEST_F(Lists, InconsistenciesAreFatal) {
  Cell *list = list_of({1, 2});
  // A proper heap record that belongs to no list, so what is refused is its absence from the list
  // and not its pointer.
  Cell *stranger = make(9);
  // Lives on the stack, so it is refused both as a record to add and as the list to add to.
  Cell local{nullptr, 0};
  EXPECT_FATAL(Mprevious_item(stranger, list), "Mprevious_item 0x[0-9a-f]+ NOT IN 0x[0-9a-f]+");
  EXPECT_FATAL(Mremove_from(stranger, list, 1, sizeof(Cell)),
               "Mremove_from 0x[0-9a-f]+ NOT IN 0x[0-9a-f]+");
  // Null pointers are expected as "(nil)", the way glibc prints them with %p; the parentheses are
  // escaped because the reason is a regular expression.
  EXPECT_FATAL(Mremove_from(stranger, static_cast<Cell *>(nullptr), 1, 16),
               "LISP:Mremove_from-NULL in 0x[0-9a-f]+,\\(nil\\),1,16");
  EXPECT_FATAL(Mcons(static_cast<Cell *>(nullptr), list), "Mcons NULL, 0x");
  EXPECT_FATAL(Mappend(static_cast<Cell *>(nullptr), list), "Mappend NULL, 0x");
  EXPECT_FATAL(Mcons(&local, list), "Mcons may have bad pointer");
  EXPECT_FATAL(Mappend(stranger, &local), "Mappend may have bad pointer");
  EXPECT_FATAL(Mfile_in(stranger, list, static_cast<Before<Cell>>(nullptr)), "Mfile_in has NULL:");
  EXPECT_FATAL(Msort(list, static_cast<Before<Cell>>(nullptr)), "Msort 0x[0-9a-f]+, NULL");
  EXPECT_FATAL(Mappend_to_sublist(nullptr, static_cast<RefCell **>(nullptr)),
               "Mappend_to_sublist NULL, \\(nil\\)");
  RefCell *refs = nullptr;
  // A null item ends Mcons_to_sublist with the text of Mappend_to_sublist, so the reason expected
  // here carries that name.
  EXPECT_FATAL(Mcons_to_sublist(nullptr, &refs), "Mappend_to_sublist NULL, 0x");
}

}  // namespace
