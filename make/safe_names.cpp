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
  for (const char *p = text; *p; ++p)
    if (!(blanks_pass && *p == ' ') && (strchr(kBatchSpecials, *p) || strchr(kArgumentBreaks, *p))) return *p;
  return '\0';
}

}  // namespace

char batch_special(const char *text) { return first_refused(text, false); }

char option_special(const char *text) { return first_refused(text, true); }

char refused_char(const char *name) {
  // With /S a name may hold blanks, commas, ';' and '=': qxbldg.sh quotes
  // it, and qxbldg.bat then makes no calls (make/host_names).
  if (host_names()) {
    if (const char *c = strpbrk(name, kHostRefused)) return *c;
  } else if (char c = batch_special(name)) {
    return c;
  }
  if (the_run.analysis_mode >= kModeDelay && strchr(name, '#')) return '#';
  return '\0';
}

std::string echo_safe(const char *text) {
  std::string s = text;
  for (char &c : s)
    if (c && strchr(kBatchSpecials, c)) c = '_';
  return s;
}
