// Names that a generated batch or card file cannot carry.
#include "make/safe_names.h"

#include <cstring>

#include "make/run_state.h"

const char kRefusedNameText[] = "Name refused (special character)= ";

namespace {

// What the command interpreter acts on.
const char kBatchSpecials[] = "&|<>%^";
// What splits the arguments of a batch line.
const char kArgumentBreaks[] = " \t,;=";
// What a name may not hold with /S.
const char kHostRefused[] = "&|<>%^\t";

// The first character of the text that a batch line cannot carry, blanks
// let pass when they may stand; 0 when there is none.
char first_refused(const char *text, bool blanks_pass) {
  if (char c = control_char(text)) return c;
  for (const char *p = text; *p; ++p)
    if (!(blanks_pass && *p == ' ') && (strchr(kBatchSpecials, *p) || strchr(kArgumentBreaks, *p))) return *p;
  return '\0';
}

}  // namespace

char control_char(const char *text) {
  for (const char *p = text; *p; ++p)
    if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f) return *p;
  return '\0';
}

char batch_special(const char *text) { return first_refused(text, false); }

char option_special(const char *text) { return first_refused(text, true); }

char card_special(const char *name) {
  if (the_run.analysis_mode < kModeDelay) return '\0';
  if (char c = control_char(name)) return c;
  return strchr(name, '#') ? '#' : '\0';
}

char refused_char(const char *name) {
  // With /S a name may hold blanks, commas, ';' and '=': qxbldg.sh quotes
  // it, and qxbldg.bat then makes no calls (make/host_names).
  if (host_names()) {
    if (char c = control_char(name)) return c;
    if (const char *c = strpbrk(name, kHostRefused)) return *c;
  } else if (char c = batch_special(name)) {
    return c;
  }
  return card_special(name);
}

std::string echo_safe(const char *text) {
  std::string s = text;
  for (char &c : s)
    if (c && strchr(kBatchSpecials, c)) c = '_';
  return s;
}
