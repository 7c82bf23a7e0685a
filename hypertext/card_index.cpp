// The index card of a card file: its rows made from the file's header lines
// (the fast card reader, hypertext/card_search.h), shown and left as any
// text card is.
#include "hypertext/card_index.h"

#include <algorithm>
#include <string>
#include <vector>

#include "hypertext/card_file.h"
#include "hypertext/card_labels.h"
#include "hypertext/card_search.h"
#include "hypertext/card_window.h"
#include "hypertext/engine.h"
#include "hypertext/listen.h"
#include "hypertext/print.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "machine/heap.h"
#include "support/files.h"
#include "support/messages.h"
#include "window/mouse.h"

namespace {

// Where a row's kind and card name stand.
constexpr int kTypeColumn = 2;
constexpr int kNameColumn = 8;
// Heap left to the rest of the viewer while the index makes its buttons;
// the names past it are listed as text.
constexpr uint32_t kButtonReserve = 16 * 1024;

// The last part of a file's path.
std::string base_name(const std::string &file) {
  size_t cut = file.find_last_of("\\/:");
  return cut == std::string::npos ? file : file.substr(cut + 1);
}

// One row of the index: the card's kind, and its name as a button when a
// request for it reaches the card.
struct IndexRow {
  std::string type;
  std::string name;
  bool button;
};

std::vector<IndexRow> index_rows(const std::vector<CardHeader> &headers) {
  std::vector<IndexRow> rows;
  for (const CardHeader &h : headers) {
    if (rows.size() == static_cast<size_t>(kMaxCardRows)) break;
    const char *type = card_type(h.rest);
    rows.push_back({type ? type : "?", h.name, type && card_name_reachable(h.name)});
  }
  return rows;
}

std::string row_text(const IndexRow &row) {
  std::string text(kNameColumn, ' ');
  text.replace(kTypeColumn, row.type.size(), row.type);
  return text + row.name;
}

// Writes the rows into the card's area, those of its segment when memory
// allowed only a part of it.
void add_rows(CardRecord *card, const std::vector<IndexRow> &rows) {
  for (int r = card->start_row; r <= card->end_row && r <= static_cast<int>(rows.size()); ++r) {
    const IndexRow &row = rows[r - 1];
    add_content(card, r, kTypeColumn, row.type.c_str());
    if (row.button && heap_free_bytes() > kButtonReserve + row.name.size())
      add_button(card, r, kNameColumn, row.name.c_str());
    else
      add_content(card, r, kNameColumn, row.name.c_str());
  }
}

}  // namespace

void show_card_index(const char *file) {
  if (!file_exists(file)) {
    Mserious("HT error - Unable to open %s", file);
    return;
  }
  // Refused before the file is read: a refusal costs no pass over it.
  std::string title = "Cards in " + base_name(file);
  CardRecord *card = new_card(file, title.c_str());
  if (!card_may_open(card)) {
    free_the_card(card);
    return;
  }
  DosFile *stream = open_read_file(file);
  std::vector<IndexRow> rows = index_rows(list_card_headers(stream));
  bool utf8 = dos_utf8_text(stream);
  finish_input_file(stream);

  std::vector<std::string> texts;
  size_t columns = title.size();
  for (const IndexRow &row : rows) {
    texts.push_back(row_text(row));
    columns = std::max(columns, texts.back().size());
  }
  ++the_engine.card_depth;
  int height = rows.empty() ? 1 : static_cast<int>(rows.size());
  if (make_ht_window(card, kWholeFileHeader, height, static_cast<int>(columns) + 1)) {
    add_rows(card, rows);
    the_engine.shown_indexes.push_back({card, texts, utf8});
    prepare_key_labels(card);
    hide_mouse(0);
    listen_ht_window(card, 0);
    the_engine.shown_indexes.pop_back();
  }
  free_the_card(card);
  --the_engine.card_depth;
}

bool is_card_index(const CardRecord *card) {
  for (const ShownIndex &index : the_engine.shown_indexes)
    if (index.card == card) return true;
  return false;
}

void print_card_index(CardRecord *card) {
  auto index = std::find_if(the_engine.shown_indexes.begin(), the_engine.shown_indexes.end(),
                            [card](const ShownIndex &i) { return i.card == card; });
  std::string copy_name;
  DosFile *copy = nullptr;
  if (index == the_engine.shown_indexes.end() || !dos_make_temporary(&copy_name) ||
      !(copy = dos_open(copy_name.c_str(), "w"))) {
    Muser("No room to print the card index");
    if (!copy_name.empty()) dos_remove(copy_name.c_str());
    return;
  }
  if (index->utf8) dos_write_utf8_text(copy);
  dos_printf(copy, "#%s#%s\n", card->card_name, kWholeFileHeader);
  for (const std::string &row : index->rows) dos_printf(copy, "%s\n", row.c_str());
  bool written = dos_close(copy) == 0;
  CardRecord printed = *card;
  printed.file = copy_name.data();
  if (written)
    print_the_card(&printed);
  else
    Muser("No room to print the card index");
  dos_remove(copy_name.c_str());
}
