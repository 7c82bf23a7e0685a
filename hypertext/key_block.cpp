// Reading a card's key block: the BEGIN line, the definition lines and the
// definitions made from them.
#include "hypertext/key_block.h"

#include <cctype>
#include <cstring>
#include <string>

#include "hypertext/card_window.h"
#include "support/click_keys.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/strings.h"

namespace {

// The first two blank-separated words of the line, as a "%s %s" scan reads
// them.  Returns how many were found (0..2).
int two_words(const char *line, std::string *first, std::string *second) {
  std::string *word[2] = {first, second};
  int found = 0;
  const char *p = line;
  while (found < 2) {
    while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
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
  if (!Mbegins_with(second.c_str(), "KEY")) Mfatal("unknown BEGIN thing in %s", line);
}

}  // namespace

void cope_with_begin(DosFile *file, CardRecord *card, const char *line) {
  Mtrace(Mtrace_hypertext, "cope_with_begin %s", line);
  check_begin_line(Mtail_trimmed(line).c_str());
  // The block is read through the line reader, whose buffer comes first.
  if (card_may_take(card, kLineReaderSize)) prepare_keys(card, file);
}

void prepare_keys(CardRecord *card, DosFile *file) {
  Mtrace(Mtrace_keys, "prepare_keys");
  char line[kLineChunk + 1];
  while (Mgets(line, kLineChunk, file, nullptr, nullptr)) {
    if (line[0] == '#') break;
    if (Mempty_string(line)) continue;
    Mtail_trim(line);
    if (Mbegins_with(line, "BEGIN")) {
      check_begin_line(line);
      continue;
    }
    // A definition and the label it will get, each with copies of its words.
    uint32_t need = static_cast<uint32_t>(sizeof(KeyDefinition) + sizeof(KeyLabel) + 2 * strlen(line));
    if (!card_may_take(card, need)) return;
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
  return list_free(list, sizeof(KeyDefinition));
}
