// The colour table and the colour file qxcolor.dat.  A line of the file
// that is not a comment ("*" or "&" first) holds a description in columns 1
// to 21, a slot name from column 22 (the first slot, in slot order, whose
// name that text begins with), and after the first blank from there one or
// two numbers: the foreground and the background.
#include "support/colours.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "machine/dos_file.h"
#include "support/files.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "window/screen.h"
#include "window/state.h"

const char *const colour_slot_names[kColourSlots] = {
    "Acti", "Inac", "Edit_F", "Othe", "Head", "Text", "Fiel", "Data", "OK",   "USER",
    "SERI", "Top",  "Bott",   "Func", "Tick", "Memo", "Gene", "Ext",  "Pick", "Edit_C"};

namespace {

constexpr int kNameColumn = 21;  // column 22, counted from 0

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Reads one colour number; false for anything that is not a whole number
// of 16 bits followed by white space or the end.
bool read_number(const char *&p, int16_t &value) {
  while (*p && strchr(" \t\r\n", *p)) ++p;
  if (!*p) return false;
  char *end = nullptr;
  errno = 0;
  long n = strtol(p, &end, 10);
  if (end == p || errno || n < INT16_MIN || n > INT16_MAX || (*end && !strchr(" \t\r\n", *end)))
    return false;
  value = static_cast<int16_t>(n);
  p = end;
  return true;
}

}  // namespace

void set_default_colors() {
  Mtrace(Mtrace_messages, "set_default_colors");
  the_support.colour_table = kDefaultColours;
}

void apply_colour_line(const char *line) {
  Mtrace(Mtrace_messages, "apply_colour_line %s", line ? line : "");
  if (!line || line[0] == '*' || line[0] == '&') return;
  if (strlen(line) < static_cast<size_t>(kNameColumn) + 1) return;
  const char *name = line + kNameColumn;
  int slot = 0;
  while (slot < kColourSlots && !Mbegins_with(name, colour_slot_names[slot])) ++slot;
  if (slot == kColourSlots) return;
  const char *p = name;
  while (*p && !is_blank(*p)) ++p;
  if (!*p) return;
  int16_t foreground, background;
  if (!read_number(p, foreground)) return;
  the_support.colour_table[slot].foreground = foreground;
  if (read_number(p, background)) the_support.colour_table[slot].background = background;
}

void ORVread_colors() {
  Mdump("ORVread_colors");
  the_support.colours_missing = 1;
  set_default_colors();
  char path[kPathSize];
  Mlook_for_path_to("qxcolor.dat", path, sizeof path, the_support.ORVprogram_directory);
  if (!path[0]) {
    Muser("Cannot find qxcolor.dat, using default colors");
    return;
  }
  the_support.colours_missing = 0;
  DosFile *in = open_read_file(path);
  char line[kLineChunk + 2];
  int number = 0;
  for (size_t n; (n = dos_gets(in, line, sizeof line)) > 0;) {
    ++number;
    if (line[n - 1] != '\n' && !dos_eof(in)) {
      // An over-long line changes nothing; the rest of it is skipped.
      Muser("qxcolor.dat line %d is too long, ignored", number);
      while ((n = dos_gets(in, line, sizeof line)) > 0 && line[n - 1] != '\n') {
      }
      continue;
    }
    apply_colour_line(line);
  }
  finish_input_file(in);
}

void set_colour_names() {
  Mtrace(Mtrace_messages, "set_colour_names");
  SupportState &s = the_support;
  int16_t *names[16] = {
      &s.colour_black,     &s.colour_blue,          &s.colour_green,       &s.colour_cyan,
      &s.colour_red,       &s.colour_magenta,       &s.colour_brown,       &s.colour_light_grey,
      &s.colour_dark_grey, &s.colour_light_blue,    &s.colour_light_green, &s.colour_light_cyan,
      &s.colour_light_red, &s.colour_light_magenta, &s.colour_yellow,      &s.colour_white};
  for (int16_t c = 0; c < 16; ++c) {
    int16_t value = c;
    // A monochrome display knows black, normal (7) and bright white.
    if (the_windows.screen_state.mono) value = c < 7 ? 0 : c < 15 ? 7 : 15;
    *names[c] = value;
  }
}
