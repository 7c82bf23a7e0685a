// Matching a program's output against a POSIX extended regular expression,
// as the expectations of a process's end are written.
#pragma once
#include <regex.h>

#include <string>

// True when the text holds a match of the extended regular expression.
inline bool contains_regex(const std::string &text, const std::string &pattern) {
  regex_t re;
  if (regcomp(&re, pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0) return false;
  bool found = regexec(&re, text.c_str(), 0, nullptr, 0) == 0;
  regfree(&re);
  return found;
}
