// Card headers, buttons and lines of qxbldg.ht that fit the viewer's line.
#include "make/card_text.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "make/records.h"
#include "make/run_state.h"

namespace {

bool utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the longest start of s of at most n bytes that does not end
// inside a UTF-8 character (n itself when no such start is left).
size_t cut_at(std::string_view s, size_t n) {
  if (s.size() <= n) return s.size();
  size_t cut = n;
  while (cut > 0 && utf8_continuation(s[cut])) --cut;
  return cut ? cut : n;
}

void add_line(std::string &text, std::string_view piece) { text.append(" ").append(piece).append("\r\n"); }

// "[n] ..." and as much of the end of the full name as fits, from a
// backslash where one is left, so that the card's own file name shows.
std::string short_card_name(std::string_view full, size_t number) {
  std::string name = "[" + std::to_string(number) + "] ...";
  size_t start = full.size() - (kMaxCardName - name.size());
  while (start < full.size() && utf8_continuation(full[start])) ++start;
  std::string_view tail = full.substr(start);
  size_t slash = tail.find('\\');
  if (slash != std::string_view::npos && slash + 1 < tail.size()) tail.remove_prefix(slash);
  return name.append(tail);
}

// Every full name that names a card, for a short name that must not be one.
std::unordered_set<std::string_view> full_names() {
  std::unordered_set<std::string_view> names;
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) names.insert(exe->full_name);
  for (LibTarget *lib = the_run.lib_list; lib; lib = lib->next) names.insert(lib->full_name);
  for (SourceFile *source = the_run.source_list; source; source = source->next) names.insert(source->full_name);
  for (IncludeFile *include = the_run.include_list; include; include = include->next)
    names.insert(include->full_name);
  return names;
}

}  // namespace

void name_long_cards() {
  auto &short_names = the_run.short_card_names;
  std::unordered_set<std::string_view> taken;
  size_t number = 0;
  auto name = [&](const char *full) {
    if (strlen(full) <= kMaxCardName || short_names.count(full)) return;
    if (taken.empty()) taken = full_names();
    std::string short_name;
    do short_name = short_card_name(full, ++number);
    while (taken.count(short_name));
    short_names.emplace(full, std::move(short_name));
  };
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) name(exe->full_name);
  for (LibTarget *lib = the_run.lib_list; lib; lib = lib->next) name(lib->full_name);
  for (SourceFile *source = the_run.source_list; source; source = source->next) name(source->full_name);
  for (IncludeFile *include = the_run.include_list; include; include = include->next) name(include->full_name);
}

const char *card_name(const char *full_name) {
  if (strlen(full_name) <= kMaxCardName) return full_name;
  auto it = the_run.short_card_names.find(full_name);
  return it == the_run.short_card_names.end() ? full_name : it->second.c_str();
}

void add_card_header(std::string &text, const char *full_name, const char *numbers) {
  const char *name = card_name(full_name);
  text.append("\r\n#").append(name).append("# HT ").append(numbers).append("\r\n");
  if (name != full_name) add_pieces(text, full_name, kCardTextWidth);
}

void add_button(std::string &text, const char *full_name) {
  text.append("  #*").append(card_name(full_name)).append("*#\r\n");
}

void add_pieces(std::string &text, std::string_view line, size_t width, bool ends_line) {
  for (;;) {
    size_t n = cut_at(line, width);
    text.append(" ").append(line.substr(0, n));
    line.remove_prefix(n);
    if (line.empty()) break;
    text.append("\r\n");
  }
  if (ends_line) text.append("\r\n");
}

void add_wrapped(std::string &text, std::string_view line, size_t width) {
  while (line.size() > width) {
    size_t blank = line.rfind(' ', width);
    if (blank == std::string_view::npos || blank == 0) {
      size_t n = cut_at(line, width);
      add_line(text, line.substr(0, n));
      line.remove_prefix(n);
      continue;
    }
    add_line(text, line.substr(0, blank));
    line.remove_prefix(blank + 1);
  }
  add_line(text, line);
}
