// The run question: a framed form of 80 columns over the middle of the
// screen, its texts from column 2 (rows and columns count the frame), the
// one-character answer field after "Answer Y, A or N:".
#include "entry/run_question.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "entry/forms.h"
#include "support/messages.h"

namespace {

constexpr int kFormRow = 7;
constexpr int kFormHeight = 8;
constexpr int kFormWidth = 80;
constexpr int kTextColumn = 2;
// Characters of a text that fit between its column and the right frame.
constexpr size_t kTextRoom = kFormWidth - 1 - kTextColumn;

// The text cut to the room left after its label: a path keeps its end,
// where the file's own name is; a command keeps its start.
std::string fitted(const char *label, const char *text, bool keep_end) {
  size_t room = kTextRoom - strlen(label);
  std::string s(text);
  if (s.size() > room)
    s = keep_end ? "..." + s.substr(s.size() - (room - 3)) : s.substr(0, room - 3) + "...";
  return label + s;
}

void add_text(CustomScreen *form, const std::string &text, int row) {
  char line[kCustomTextSize];
  snprintf(line, sizeof line, "%s", text.c_str());
  add_custom_text(form, line, row, kTextColumn);
}

// Y, A and N answer; an empty field (Esc, or Enter without a key typed)
// answers N.
char check_run_answer(const char *text) {
  return !text[0] || (!text[1] && strchr("YyAaNn", text[0])) ? 1 : 0;
}

}  // namespace

RunAnswer Mget_run_answer(const char *card_file, const char *command) {
  // Traced whatever the module switches say, as the other questions are.
  Mtrace(1, "Mget_run_answer %s, %s", card_file, command);
  CustomScreen *form = Mcreate_custom_screen(kFormRow, 0, kFormHeight, kFormWidth);
  add_text(form, fitted("Card file: ", card_file, true), 1);
  add_text(form, fitted("Command:   ", command, false), 2);
  add_text(form, "Run the commands of this card file?", 4);
  add_text(form, "Y = yes, this time; A = always (this file with this content); N = no", 5);
  char prompt[] = "Answer Y, A or N:";
  add_custom_text(form, prompt, 7, kTextColumn);
  char initial[] = "";
  CustomEntry *field =
      add_custom_entry(form, initial, 7, kTextColumn + static_cast<int>(strlen(prompt)) + 1, 1,
                       check_run_answer, nullptr, nullptr);
  custom_data_entry(form);
  char answer = field->value[0];
  free_custom_screen(form);
  if (answer == 'Y' || answer == 'y') return RunAnswer::once;
  if (answer == 'A' || answer == 'a') return RunAnswer::always;
  return RunAnswer::no;
}
