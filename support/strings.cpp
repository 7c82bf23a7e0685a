// Routines on zero-terminated 8-bit strings.  Each refuses a null text with
// a fatal error naming itself; all but Mcopyof work in the caller's buffer.
#include "support/strings.h"

#include <cstring>

#include "support/memory.h"
#include "support/messages.h"

namespace {

// Searches, trims, copies and edits zero-terminated text. The public routines pass their pointers
// through require_text before reading them, and since Mfatal does not return, the code after the
// check can rely on a text. The char * overloads run the const versions and cast the result back,
// so each rule is written once.
void require_text(const void *text, const char *routine) {
  if (!text) Mfatal("String function %s called with NULL string", routine);
}

// Codes 9 to 13 and 32; characters from 128 up are never white space.
bool is_white(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u == ' ' || (u >= 9 && u <= 13);
}

}  // namespace

const char *Minstring(int character, const char *text) {
  require_text(text, "Minstring");
  Mtrace(Mtrace_strings, "Minstring %c", character);
  // The loop ends at the terminating zero before comparing it, so a search for character 0 gives
  // null, unlike strchr.
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) == static_cast<unsigned char>(character)) return text;
  return nullptr;
}

char *Minstring(int character, char *text) {
  return const_cast<char *>(Minstring(character, static_cast<const char *>(text)));
}

int Mbegins_with(const char *text, const char *prefix) {
  require_text(text, "Mbegins_with");
  require_text(prefix, "Mbegins_with");
  // A text shorter than the prefix differs at its terminating zero, so the comparison stops there.
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

std::string Mtail_trimmed(const char *text) {
  require_text(text, "Mtail_trimmed");
  size_t n = strlen(text);
  while (n > 0 && is_white(text[n - 1])) --n;
  return std::string(text, n);
}

void Mtail_trim(char *text) {
  require_text(text, "Mtail_trim");
  Mtrace(Mtrace_strings, "Mtail_trim");
  for (size_t n = strlen(text); n > 0 && is_white(text[n - 1]); --n) text[n - 1] = '\0';
}

const char *Mtrim_front(const char *text) {
  require_text(text, "Mtrim_front");
  Mtrace(Mtrace_strings, "Mtrim_front");
  while (is_white(*text)) ++text;
  return text;
}

char *Mtrim_front(char *text) {
  return const_cast<char *>(Mtrim_front(static_cast<const char *>(text)));
}

int Mempty_string(const char *text) {
  require_text(text, "Mempty_string");
  Mtrace(Mtrace_strings, "Mempty_string");
  for (; *text; ++text)
    if (!is_white(*text)) return 0;
  return 1;
}

// With max 3 and delimiter ",", "abcd,e" puts "abc" into out and returns the address of "d"; a
// further call goes on from there. When the text stands at a delimiter, out is empty and the
// pointer does not move, so the caller must step over it. Null delimiters leave only max and the
// end of the text to stop the copy.
const char *Mstptok(const char *text, char *out, int max, const char *delimiters) {
  require_text(text, "Mstptok");
  Mtrace(Mtrace_strings, "Mstptok max %d", max);
  int copied = 0;
  while (copied < max && *text) {
    if (delimiters && strchr(delimiters, *text)) break;
    out[copied++] = *text++;
  }
  out[copied] = '\0';
  return text;
}

char *Mstptok(char *text, char *out, int max, const char *delimiters) {
  return const_cast<char *>(Mstptok(static_cast<const char *>(text), out, max, delimiters));
}

void Mpadto_length(char *text, int length) {
  require_text(text, "Mpadto_length");
  Mtrace(Mtrace_strings, "Mpadto_length %d", length);
  int n = static_cast<int>(strlen(text));
  // A longer text is left uncut; a caller needing an exact width cuts it afterwards, as
  // Mdisplay_progress does at column 75.
  if (n >= length) return;
  memset(text + n, ' ', static_cast<size_t>(length - n));
  text[length] = '\0';
}

int Mis_character_string(const char *text) {
  require_text(text, "Mis_character_string");
  Mtrace(Mtrace_strings, "Mis_character_string");
  for (; *text; ++text) {
    unsigned char u = static_cast<unsigned char>(*text);
    if (u < 32 || u > 126) return 0;
  }
  return 1;
}

int Mchange_char_in_string(char *text, int old_character, int new_character) {
  require_text(text, "Mchange_char_in_string");
  Mtrace(Mtrace_strings, "Mchange_char_in_string %c to %c", old_character, new_character);
  int changed = 0;
  for (; *text; ++text) {
    if (static_cast<unsigned char>(*text) == static_cast<unsigned char>(old_character)) {
      *text = static_cast<char>(new_character);
      // The step to the next character follows the replacement, so even a new character of 0 does
      // not end the scan early.
      ++changed;
    }
  }
  return changed;
}

char *Mcopyof(const char *text) {
  require_text(text, "Mcopyof");
  Mtrace(Mtrace_strings, "Mcopyof %.40s", text);
  size_t size = strlen(text) + 1;
  char *copy = static_cast<char *>(ORValloc(static_cast<int32_t>(size)));
  memcpy(copy, text, size);
  return copy;
}

char *Mfree_copy(char *copy) {
  require_text(copy, "Mfree_copy");
  // The size is measured now, so the text must still have the length it had in Mcopyof; a copy
  // trimmed in between would be given back with too small a size.
  Mfree(copy, static_cast<int32_t>(strlen(copy) + 1));
  return nullptr;
}

void Mremove_from_string(char *text, int position) {
  require_text(text, "Mremove_from_string");
  Mtrace(Mtrace_strings, "Mremove_from_string %d", position);
  int n = static_cast<int>(strlen(text));
  // A negative position names no character of the text.
  if (n == 0 || position < 0) return;
  // Position 1 of "abcd" gives "acd ": the tail moves left one place and the blank covers the
  // doubled last character.
  for (int i = position + 1; i < n; ++i) text[i - 1] = text[i];
  text[n - 1] = ' ';
}

std::string Mcontrols_as_carets(const char *text) {
  require_text(text, "Mcontrols_as_carets");
  std::string shown;
  for (; *text; ++text) {
    unsigned char u = static_cast<unsigned char>(*text);
    if ((u < 32 && u != '\n' && u != '\t') || u == 127) {
      shown += '^';
      // Flipping bit 6 turns 27 into 91, "[", and 127 into 63, "?".
      shown += static_cast<char>(u ^ 0x40);
    } else {
      shown += *text;
    }
  }
  return shown;
}
