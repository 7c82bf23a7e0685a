// One-question forms: a 60-column framed window at row 10 with a line of
// text, a second text and one field after it; and the checks their fields use.
#include "entry/prompts.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/files.h"
#include "support/messages.h"
#include "support/strings.h"

namespace {

// The prompt window: interior rows, full width, and its row on the screen.
constexpr int kPromptHeight = 6;
constexpr int kPromptWidth = 60;
constexpr int kPromptRow = 10;
constexpr int kScreenColumns = 80;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

}  // namespace

int get_anything(char *first, char *second, int width, char *initial, char *result,
                 size_t result_size, CustomValidation validate) {
  Mtrace(Mtrace_entry, "get_anything string1 %s\n string2 %s, initial %s", first, second,
         initial);
  int needed = width + static_cast<int>(std::strlen(second)) + 3;
  if (needed > kScreenColumns) {
    int keep = kScreenColumns - 3 - width;
    if (keep < 0) keep = 0;
    if (static_cast<int>(std::strlen(second)) > keep) second[keep] = '\0';
    needed = kScreenColumns;
  }
  int column = 10 + needed > kScreenColumns ? 1 : 10;
  CustomScreen *screen = Mcreate_custom_screen(kPromptRow, column, kPromptHeight, kPromptWidth);
  add_custom_text(screen, first, 2, 2);
  add_custom_text(screen, second, 4, 2);
  CustomEntry *entry = add_custom_entry(screen, initial, 4,
                                        static_cast<int>(std::strlen(second)) + 3, width,
                                        validate, nullptr, nullptr);
  custom_data_entry(screen);
  snprintf(result, result_size, "%s", entry->value);
  free_custom_screen(screen);
  return 0;
}

int Mget_yes_or_no(const char *question) {
  // Traced whatever the module switches say.
  Mtrace(1, "Mget_yes_or_no %s", question);
  char first[kCustomTextSize];
  char second[] = "Answer Y or N:";
  char initial[] = "";
  char answer[kCustomValueSize] = "";
  snprintf(first, sizeof first, "%s", question);
  get_anything(first, second, 1, initial, answer, sizeof answer, check_yes_no);
  return answer[0] == 'Y' || answer[0] == 'y';
}

int16_t Mget_an_integer(const char *first_text, const char *second_text) {
  Mtrace(Mtrace_entry, "Mget_an_integer %s\n%s", first_text, second_text);
  char first[kCustomTextSize];
  char second[kCustomTextSize];
  char initial[] = "1";
  char answer[50] = "";
  snprintf(first, sizeof first, "%s", first_text);
  snprintf(second, sizeof second, "%s", second_text);
  get_anything(first, second, 6, initial, answer, sizeof answer, validate_integer);
  auto value = static_cast<int16_t>(std::strtol(answer, nullptr, 10));
  Mtrace(Mtrace_entry, "return %d", value);
  return value;
}

char validate_integer(const char *text) {
  Mtrace(Mtrace_entry, "validate_integer -%s-", text);
  // One number with nothing but blanks around it, as a "%ld %s" scan finding
  // exactly one item; out-of-range numbers saturate instead of overflowing.
  char *end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  bool number = end != text;
  while (number && is_blank(*end)) ++end;
  if (!number || *end) {
    Muser("Not a valid integer %s", text);
    return 0;
  }
  if (errno == ERANGE || value < -32768 || value > 32767) {
    Muser("Integers must be between -32768 and 32767 inc.");
    return 0;
  }
  return 1;
}

char check_yes_no(const char *text) {
  return text[0] && std::strchr("YNyn", text[0]) ? 1 : 0;
}

char valid_filename(const char *text) {
  Mtrace(Mtrace_entry, "valid_filename %s", text);
  // An empty text names no file at all.
  if (!text[0]) {
    Muser("Invalid filename %s", text);
    return 0;
  }
  for (const char *p = text; *p; ++p) {
    if (!is_letter(*p) && !is_digit(*p) && *p != '\\' && *p != '.') {
      Muser("Invalid filename %s", text);
      return 0;
    }
  }
  if (const char *point = std::strchr(text, '.')) {
    if (std::strchr(point + 1, '.') || std::strchr(point + 1, '\\') ||
        std::strlen(point) > 4) {
      Muser("Invalid filename %s", text);
      return 0;
    }
  }
  if (!file_exists(text)) Muser("File %s cannot be found", text);
  return 1;
}
