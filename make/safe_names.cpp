#include "make/safe_names.h"

#include <cstring>

#include "make/run_state.h"

const char refused_name_text[] = "Name refused (special character)= ";

namespace {

const char batch_specials[] = "&|<>%^";

}  // namespace

char batch_special(const char *text) {
  const char *p = strpbrk(text, batch_specials);
  return p ? *p : '\0';
}

char refused_char(const char *name) {
  if (char c = batch_special(name)) return c;
  if (analysis_mode >= mode_delay && strchr(name, '#')) return '#';
  return '\0';
}

std::string echo_safe(const char *text) {
  std::string s = text;
  for (char &c : s)
    if (c && strchr(batch_specials, c)) c = '_';
  return s;
}
