// Card-defined function keys: reading key blocks, the status line's labels,
// carrying out a key's action and translating mouse clicks into keys.
// Positions are screen cells (column, row); the status line window is one
// row high and unframed, so its text goes to window row 0.
#include "hypertext/keys.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "entry/forms.h"
#include "hypertext/engine.h"
#include "support/colours.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/strings.h"
#include "window/keyboard.h"
#include "window/mouse.h"
#include "window/pc_keys.h"
#include "window/window.h"

// Text lines of a key block become a list of definitions owned by the card, and that list feeds
// both the row of labels and the search made when a key is pressed. Definitions must be read
// before the labels are built, as the labels are laid out from them. A matching definition either
// opens another card through orvht or calls a function from the table held in these two variables,
// which starts empty.
CFunctionRow *ORVc_functions = nullptr;
int16_t ORVc_function_count = 0;

namespace {

// The first two blank-separated words of the line, as a "%s %s" scan reads
// them.  Returns how many were found (0..2).
int two_words(const char *line, std::string *first, std::string *second) {
  std::string *word[2] = {first, second};
  int found = 0;
  const char *p = line;
  while (found < 2) {
    while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
    // The line ended before another word began: the count so far is returned and the strings not
    // reached keep their old contents.
    if (!*p) break;
    const char *start = p;
    while (*p && !isspace(static_cast<unsigned char>(*p))) ++p;
    word[found++]->assign(start, p);
  }
  return found;
}

// A BEGIN line must hold two words, the second beginning with KEY.
void check_begin_line(const char *line) {
  std::string first, second;
  if (two_words(line, &first, &second) < 2) Mfatal("Incomplete BEGIN line %s", line);
  // Only the beginning is compared, so "BEGIN KEYS" and "BEGIN KEY" both pass.
  if (!Mbegins_with(second.c_str(), "KEY")) Mfatal("unknown BEGIN thing in %s", line);
}

// Appends a label at *column and moves *column past it and two blanks.
KeyLabel *add_label(KeyLabel *list, const char *key_name, const char *label, long *column) {
  // The label takes the column as it stands before the advance. From 0, "Esc" with "GoBack" moves
  // it to 3 + 6 + 2 = 11, and "F1" with "Help" then moves it to 19.
  KeyLabel *cell = new_key_label(key_name, label, *column);
  *column += static_cast<long>(strlen(key_name)) + static_cast<long>(strlen(label)) + 2;
  return Mappend(cell, list);
}

}  // namespace

void cope_with_begin(DosFile *file, CardRecord *card, const char *line) {
  Mtrace(Mtrace_hypertext, "cope_with_begin %s", line);
  check_begin_line(Mtail_trimmed(line).c_str());
  prepare_keys(card, file);
}

void prepare_keys(CardRecord *card, DosFile *file) {
  Mtrace(Mtrace_keys, "prepare_keys");
  char line[kLineChunk + 1];
  while (Mgets(line, kLineChunk, file, nullptr, nullptr)) {
    // Tested on the untrimmed line, so only a # in the first place ends the block. That header
    // line has then been read from the file already.
    if (line[0] == '#') break;
    if (Mempty_string(line)) continue;
    Mtail_trim(line);
    if (Mbegins_with(line, "BEGIN")) {
      // A further BEGIN line inside the block is checked like the first, and its definitions join
      // the same list.
      check_begin_line(line);
      continue;
    }
    // Appending keeps the order of the lines, which sets the order of the labels and decides which
    // of two definitions for one key is run.
    card->key_definitions = Mappend(Prepare_a_key(Mtrim_front(line)), card->key_definitions);
  }
}

KeyDefinition *Prepare_a_key(const char *line) {
  Mtrace(Mtrace_keys, "Prepare_a_key -%s-", line);
  std::string key, label;
  if (two_words(line, &key, &label) < 2) Mfatal("Cannot scan key definition %s", line);
  std::string action;
  const char *ht = strstr(line, "HT");
  if (ht && ht[2] == ' ') {
    action = Mtail_trimmed(ht);
  } else {
    // The blank in front keeps a C that ends a longer word from matching; c + 1 then drops it, so
    // "F6 Run C myfunction" yields "C myfunction", the form do_function_for_key tests for. Mfatal
    // must not return here, since c is used right after.
    const char *c = strstr(line, " C ");
    if (!c) Mfatal("Invalid key definition %s", line);
    action = Mtail_trimmed(c + 1);
  }
  return ORVnew_key(key.c_str(), label.c_str(), action.c_str());
}

KeyDefinition *ORVnew_key(const char *key, const char *label, const char *action) {
  Mtrace(Mtrace_keys, "ORVnew_key %s, display %s, what %s", key, label, action);
  int scan = key_scan_code(key);
  if (scan == -1) Mfatal("Invalid key %s, display %s, what %s", key, label, action);
  KeyDefinition *definition = static_cast<KeyDefinition *>(ORValloc(sizeof(KeyDefinition)));
  definition->next = nullptr;
  definition->scan_code = static_cast<int16_t>(scan);
  // The three texts are copied because the caller's strings end with its call;
  // free_key_definitions releases them.
  definition->key_name = Mcopyof(key);
  definition->action = Mcopyof(action);
  definition->label = Mcopyof(label);
  return definition;
}

KeyDefinition *free_key_definitions(KeyDefinition *list) {
  for (KeyDefinition *definition = list; definition; definition = definition->next) {
    Mfree_copy(definition->key_name);
    Mfree_copy(definition->action);
    Mfree_copy(definition->label);
  }
  // The cells go only after the loop, which still needs their next pointers to reach the texts.
  return list_free(list, sizeof(KeyDefinition));
}

void prepare_key_labels(CardRecord *card) {
  // Labels from an earlier call are released first, so the list can be rebuilt without leaving the
  // old one behind.
  card->key_labels = free_key_labels(card->key_labels);
  KeyLabel *list = nullptr;
  long column = 0;
  list = add_label(list, "Esc", "GoBack", &column);
  // This label also switches the key on: the interaction loop shows help for F1 only when the card
  // has an F1 label, so a card with "Help" in its name does not open help from itself.
  if (!strstr(card->card_name, "Help")) list = add_label(list, "F1", "Help", &column);
  list = add_label(list, "F2", "Print", &column);
  for (KeyDefinition *definition = card->key_definitions; definition;
       definition = definition->next)
    list = add_label(list, definition->key_name, definition->label, &column);
  card->key_labels = list;
}

void show_card_key_labels(CardRecord *card, Window *status, KeyLabel *labels) {
  entry_labels_shown = 0;
  bool more_above = false, more_below = false;
  // A card without a window or an area has no view to measure, and both marks stay off.
  if (card->window && card->area) {
    more_above = card->area->start_row > 0;
    // With 21 area rows and a view 20 high, start row 0 gives 20 < 21 and more below; start row 1
    // gives 21 < 21, the end.
    more_below = card->area->start_row + card->window->interior_height < card->area->vrow;
  }
  draw_key_labels(status, labels, more_above, more_below);
}

void try_function(CardRecord *card, int scan) {
  Mtrace(Mtrace_keys, "try_function key scan %d ", scan & 0xFF);
  for (KeyDefinition *definition = card->key_definitions; definition;
       definition = definition->next) {
    if (definition->scan_code == scan) {
      do_the_HTkey(definition, card);
      show_card_key_labels(card, Mstatus_window, card->key_labels);
      return;
    }
  }
}

void do_the_HTkey(KeyDefinition *definition, CardRecord *card) {
  Mdump("do_the_HTkey what %s ptr %p", definition->action, static_cast<void *>(card));
  // The action gets its own copy of the name, as a called function receives a pointer it may write
  // through.
  char *card_name = Mcopyof(card->card_name);
  do_function_for_key(definition, card_name);
  Mfree_copy(card_name);
}

void do_function_for_key(KeyDefinition *definition, char *card_name) {
  Mtrace(Mtrace_keys, "do_function_for_key %s", card_name);
  char work[kLineChunk + 1];
  // A private copy, cut to the buffer's size, because splitting off the file name overwrites a
  // blank in it.
  snprintf(work, sizeof work, "%s", definition->action);
  if (Mbegins_with(work, "HT ")) {
    char *file = Mtrim_front(work + 3);
    char *blank = strchr(file, ' ');
    char *card = blank ? Mtrim_front(blank + 1) : nullptr;
    if (!card || !*card) {
      Mserious("ORVdo_function:Invalid what %s", work);
      return;
    }
    *blank = '\0';
    orvht(file, card);
    Mtrace(Mtrace_keys, "returned from showing card req by fn key");
  } else if (Mbegins_with(work, "C ")) {
    Mtrace(Mtrace_keys, "do C function");
    char *name = Mtrim_front(work + 2);
    if (ORVcall_Cfunction(name, card_name))
      Mtrace(Mtrace_keys, "ORVcall_Cfunction returned");
    else
      Mserious("ORVdo_function:No C function %s,%s", name, card_name);
  } else {
    Mserious("ORVdo_function:Invalid what %s", work);
  }
}

int ORVcall_Cfunction(const char *name, char *argument) {
  // With a count of 0 the loop never touches the table pointer, which may then be null.
  for (int i = 0; i < ORVc_function_count; ++i) {
    CFunctionRow &row = ORVc_functions[i];
    // Rows without a function are passed over. The comparison stops at the size of the name field,
    // so a name that fills the field needs no terminator.
    if (row.function && strncmp(row.name, name, sizeof row.name) == 0) {
      row.function(argument);
      // Reports that a function was found and called, not how it fared; 0 lets the caller name the
      // unknown function.
      return 1;
    }
  }
  return 0;
}
