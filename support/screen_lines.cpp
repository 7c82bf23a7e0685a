// The frame's screen lines: the title line (row 0) and the status line
// (row 24).  This file writes the progress text in status columns 0 to 74,
// the tick in columns 75 and 76 and the free-memory indicator in columns 77
// to 79; the key labels share the rest of the status line.  Window columns
// are those of put_window_text, counted from 0.
#include "support/screen_lines.h"

#include <cstdarg>
#include <cstdio>

#include "machine/heap.h"
#include "support/colours.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "window/window.h"

namespace {

const char tick_characters[4] = {'|', '/', '-', '\\'};

void put_line_text(Window *w, int column, int slot, const char *text) {
  const ColourPair &colours = the_support.colour_table[slot];
  put_window_text(w, column, 0, colours.foreground, colours.background, text);
}

}  // namespace

void Mdisplay_title(const char *text) {
  SupportState &s = the_support;
  if (!text) text = "";
  Mdump("Mdisplay_title %s", text);
  if (s.ORVscreen_state != 'W') {
    printf("\n%s", text);
    return;
  }
  if (!s.Mtitle_window) {
    Mserious("display_title:Null window,%s", text);
    return;
  }
  fill_window(s.Mtitle_window, nullptr, -1, -1, -1);
  put_line_text(s.Mtitle_window, 0, kSlotTop, text);
}

void Mdisplay_error(const char *text) {
  SupportState &s = the_support;
  if (!text) text = "";
  Mdump("Mdisplay_error %s", text);
  if (s.ORVscreen_state != 'W') {
    printf("\n%s", text);
    return;
  }
  if (!s.Mtitle_window) {
    Mserious("display_error:Null window,%s", text);
    return;
  }
  put_line_text(s.Mtitle_window, 40, kSlotTop, text);
}

void Mdisplay_extra_progress(const char *text) {
  SupportState &s = the_support;
  Mdump("Mdisplay_extra_progress %s", text ? text : "");
  if (!text) return;
  if (s.ORVscreen_state != 'W') {
    printf("\n%s", text);
    return;
  }
  char field[41];
  snprintf(field, sizeof field, "%-40.40s", text);
  if (!s.Mstatus_window) {
    Mserious("display_progress:Null window,%s", field);
    return;
  }
  put_line_text(s.Mstatus_window, 30, kSlotTop, field);
}

void Mdisplay_progress(const char *format, ...) {
  SupportState &s = the_support;
  char text[150] = "";
  int n = 0;
  if (format && format[0]) {
    va_list ap;
    va_start(ap, format);
    n = vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
  }
  if (s.ORVscreen_state == 'W' && !s.Mstatus_window) {
    Mserious("display_progress:Null window,%s", text);
    return;
  }
  if (!format || !format[0]) return;
  if (n >= static_cast<int>(sizeof text)) Mserious("Message %.60s... too long", text);
  Mdump("Mdisplay_progress %s", text);
  if (s.ORVscreen_state == 'W') {
    // The progress text keeps to its 75 columns, clear of the tick and the
    // memory indicator.
    Mpadto_length(text, 75);
    text[75] = '\0';
    put_line_text(s.Mstatus_window, 0, kSlotTop, text);
  } else {
    printf("\n%s", text);
  }
}

void Mshow_memory_left() {
  SupportState &s = the_support;
  if (s.ORVscreen_state != 'W' || !s.Mstatus_window) return;
  // Three columns: a budget above 999 KB shows as 999.
  uint32_t left = heap_free_bytes() / 1024;
  char kb[16];
  snprintf(kb, sizeof kb, "%-3d", static_cast<int>(left > 999 ? 999 : left));
  put_line_text(s.Mstatus_window, 77, kSlotMemory, kb);
}

void Mtick(char character) {
  SupportState &s = the_support;
  if (s.ORVscreen_state == 'T') {
    putchar(character == ' ' ? '.' : character);
    return;
  }
  if (s.ORVscreen_state != 'W' || !s.Mstatus_window) return;
  int16_t fg = s.colour_table[kSlotTick].foreground, bg = s.colour_table[kSlotTick].background;
  if (character == ' ') {
    put_window_char(s.Mstatus_window, 76, 0, fg, bg, tick_characters[s.tick_index]);
    s.tick_index = (s.tick_index + 1) % 4;
  } else {
    put_window_char(s.Mstatus_window, 75, 0, fg, bg, static_cast<unsigned char>(character));
  }
}
