// The message window: 80 x 21 cells, made at the first message shown while
// the windows are up and kept for the rest of the run.  A message of n text
// rows fills window rows 0 to n - 1 (text from column 1), "Hit any key"
// stands at column 50 of row n, and the window is placed so that this row
// falls on screen row 24.  Rows after the twentieth are not shown.
#include "support/message_window.h"

#include <cstring>

#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "window/mouse.h"
#include "window/window.h"

namespace {

constexpr int kMessageRows = 20;  // text rows the window holds above the prompt

// The window the message is shown in: the message window, or the title line
// once the message window could not be made.
Window *message_target() {
  SupportState &s = the_support;
  if (!s.message_window && !s.message_on_title_line) {
    if (create_window(&s.message_window, 80, kMessageRows + 1) < 0) {
      s.message_window = nullptr;
      Mdump("Insuff. memory - Mshow_message");
      s.message_on_title_line = true;
    }
  }
  return s.message_on_title_line ? s.Mtitle_window : s.message_window;
}

}  // namespace

void Mshow_message(int foreground, int background, char *text) {
  Mtrace(Mtrace_messages, "Mshow_message %d,%d", foreground, background);
  if (!text) Mfatal("Mshow_message NULL text");
  if (strlen(text) >= static_cast<size_t>(kMessageSize)) Mfatal("message too long");
  Window *w = message_target();
  if (!w) return;
  int prompt = background == 0 ? 15 : background == 15 ? 0 : foreground;
  // The title line standing in keeps its own colours for its next title.
  ColourPair *own_colours = w->colours;
  ColourPair kept = own_colours ? *own_colours : ColourPair{};
  fill_window(w, &the_support.message_colours, foreground, background, -1);

  char *start = Mtrim_front(text);
  Mtail_trim(start);
  int row = 0;
  char line[kMessageSize];
  size_t length = 0;
  for (const char *p = start;; ++p) {
    bool at_end = *p == '\0';
    bool breaks = *p == '\n' || (*p == ' ' && length > 70);
    if (at_end || breaks) {
      line[length] = '\0';
      if (row < kMessageRows) put_window_text(w, 1, row, foreground, background, line);
      if (at_end) break;
      ++row;
      length = 0;
      continue;
    }
    line[length++] = *p;
  }
  int last = row < kMessageRows ? row : kMessageRows - 1;
  put_window_text(w, 50, last + 1, prompt, background, "Hit any key");

  hide_mouse(1);
  bool shown_here = w->level == 0 && display_window(w, 0, 23 - last, 1) == 0;
  Mget_key(nullptr);
  if (shown_here) remove_window(w);
  hide_mouse(0);
  if (w != the_support.message_window) {
    w->colours = own_colours;
    if (own_colours) *own_colours = kept;
  }
}
