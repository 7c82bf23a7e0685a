// Names that a generated batch or card file cannot carry.
#include "make/safe_names.h"

#include <cstring>

#include "make/run_state.h"

const char kRefusedNameText[] = "Name refused (special character)= ";

namespace {

const char kBatchSpecials[] = "&|<>%^";

}  // namespace

char batch_special(const char *text) {
  const char *p = strpbrk(text, kBatchSpecials);
  return p ? *p : '\0';
}

char refused_char(const char *name) {
  if (char c = batch_special(name)) return c;
  if (the_run.analysis_mode >= kModeDelay && strchr(name, '#')) return '#';
  return '\0';
}

std::string echo_safe(const char *text) {
  std::string s = text;
  for (char &c : s)
    if (c && strchr(kBatchSpecials, c)) c = '_';
  return s;
}
