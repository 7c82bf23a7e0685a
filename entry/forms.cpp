// Data-entry forms: building a form, running its field loop, freeing it.
//
// Coordinates: the form's operations take (row, column); the window layer
// takes (column, row), so every call below turns them round.  Field and text
// positions count in the whole window, frame included; the cursor is set
// relative to the interior, one less in each direction.
#include "entry/forms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "entry/state.h"
#include "support/click_keys.h"
#include "support/colours.h"
#include "support/files.h"
#include "support/key_labels.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "window/keyboard.h"
#include "window/pc_keys.h"
#include "window/screen.h"
#include "window/window.h"

namespace {

void free_label(KeyLabel *cell) {
  cell->next = nullptr;
  free_key_labels(cell);
}

bool in_list(const KeyLabel *cell, const KeyLabel *list) {
  for (; list; list = list->next)
    if (list == cell) return true;
  return false;
}

void make_shared_labels() {
  FormState &f = the_forms;
  if (!f.help_label) f.help_label = new_key_label("CtrlH", "ITEM HELP", kItemHelpColumn);
  if (!f.pick_label) f.pick_label = new_key_label("CtrlP", "PICK LIST", kPickListColumn);
}

// Takes the shared labels out of the form's list, so that they never sit in
// two lists and are freed only with free_custom_screen, and stops offering
// Ctrl-H and Ctrl-P to the mouse: used whenever the form hands the screen to
// something else (a help card, a pick list) and when it ends.
void step_out_of_form(CustomScreen *screen) {
  the_support.custom_item_help = nullptr;
  the_support.custom_pick_list = nullptr;
  for (KeyLabel *shared : {the_forms.help_label, the_forms.pick_label})
    if (shared && in_list(shared, screen->labels))
      screen->labels = Mremove_from(shared, screen->labels, 0, sizeof(KeyLabel));
}

// Puts the shared label into the form's labels when the field offers what
// it stands for, takes it out when not.
void offer_label(CustomScreen *screen, KeyLabel *shared, bool offered, const char *append_trace,
                 const char *remove_trace) {
  bool shown = in_list(shared, screen->labels);
  if (offered && !shown) {
    Mtrace(Mtrace_entry, "%s", append_trace);
    screen->labels = Mappend(shared, screen->labels);
  } else if (!offered && shown) {
    Mtrace(Mtrace_entry, "%s", remove_trace);
    screen->labels = Mremove_from(shared, screen->labels, 0, sizeof(KeyLabel));
  }
}

// Step 8a: offer Ctrl-H and Ctrl-P exactly when the current field has them,
// then draw the labels (which also puts the mouse into data-entry mode).
void update_labels(CustomScreen *screen, CustomEntry *entry) {
  make_shared_labels();
  the_support.custom_item_help = entry->item_help;
  the_support.custom_pick_list = entry->pick_list;
  offer_label(screen, the_forms.help_label, entry->item_help, "append H", "remove H");
  offer_label(screen, the_forms.pick_label, entry->pick_list, "append P", "remove P");
  show_entry_key_labels(the_support.Mstatus_window, screen->labels);
}

// A field can be shown when it lies wholly inside the frame.
bool field_visible(const CustomScreen *screen, const CustomEntry *entry) {
  return entry->column >= 0 && entry->column + entry->width < screen->width &&
         entry->row >= 0 && entry->row < screen->height;
}

// Writes the field's text, cut to the field's width; a field outside the
// form is never drawn, so it cannot overwrite the frame.
void draw_field(Window *w, const CustomScreen *screen, const CustomEntry *entry,
                const char *text, int slot) {
  if (!field_visible(screen, entry)) return;
  char shown[kCustomValueSize];
  snprintf(shown, sizeof shown, "%.*s", entry->width, text);
  const ColourPair &colours = the_support.colour_table[slot];
  put_window_text(w, entry->column, entry->row, colours.foreground, colours.background, shown);
}

void place_cursor(Window *w, const CustomEntry *entry, int n) {
  set_window_cursor(w, entry->column - 1 + n, entry->row - 1);
}

// The text trimmed of blanks at both ends, in place.
void trim_both(char *text) {
  Mtail_trim(text);
  const char *start = Mtrim_front(text);
  if (start != text) std::memmove(text, start, std::strlen(start) + 1);
}

void show_help_card(CustomScreen *screen, CustomEntry *entry) {
  if (!form_hooks.show_card) return;
  char path[kPathSize];
  Mlook_for_path_to("qxkit.hlp", path, sizeof path, the_support.ORVprogram_directory);
  if (!path[0]) {
    Muser("Cannot find file QXKIT.HLP");
    return;
  }
  show_cursor(0);
  step_out_of_form(screen);
  form_hooks.show_card(path, "Custom Data Entry Help");
  update_labels(screen, entry);
  show_cursor(1);
}

// Where the user goes when a field is left.
enum class Leave { previous, next, done };

// The field being edited (steps 8b, 8c): the form's window, the form and
// the field, the text being edited and the editing position n in it, the
// key last read and, once the field is left, where the user goes.
struct FieldEdit {
  Window *w;
  CustomScreen *screen;
  CustomEntry *entry;
  int entry_count;
  char edit[kCustomValueSize];
  int n;
  int character;
  uint16_t scan;
  Leave leave;
};

// The field's last position, where typing stays once it is reached.
int last_position(const FieldEdit &e) { return e.entry->width - 1; }

void redraw_edit(FieldEdit &e) { draw_field(e.w, e.screen, e.entry, e.edit, kSlotField); }
void move_cursor(FieldEdit &e) { place_cursor(e.w, e.entry, e.n); }

// Ctrl-H: the field's item help, shown literally, when it has one.
bool show_item_help(FieldEdit &e) {
  if (!e.entry->item_help) return false;
  Muser("%s", e.entry->item_help);
  show_cursor(1);
  move_cursor(e);
  return false;
}

// Ctrl-P: the field's pick list, when it has one; a choice becomes the
// edit text, cut to the field, the cursor after it but inside the field.
bool pick_from_list(FieldEdit &e) {
  if (!e.entry->pick_list) return false;
  show_cursor(0);
  step_out_of_form(e.screen);
  if (char *picked = e.entry->pick_list()) {
    snprintf(e.edit, sizeof e.edit, "%.*s", e.entry->width, picked);
    e.n = std::min(static_cast<int>(std::strlen(e.edit)), last_position(e));
    Mpadto_length(e.edit, e.entry->width);
    redraw_edit(e);
    Mfree_copy(picked);
  }
  update_labels(e.screen, e.entry);
  show_cursor(1);
  move_cursor(e);
  return false;
}

// F1: the help card of forms.
bool show_form_help(FieldEdit &e) {
  show_help_card(e.screen, e.entry);
  move_cursor(e);
  return false;
}

// Enter, Esc, Up and Down leave the field once its check accepts the text,
// which becomes its value: Esc, and Enter on a form of one field, end the
// form; Up goes to the field before, any other to the next.  A refused text
// goes back to the initial text, and the user stays.
bool leave_field(FieldEdit &e) {
  char trimmed[kCustomValueSize];
  snprintf(trimmed, sizeof trimmed, "%s", e.edit);
  trim_both(trimmed);
  if (e.entry->validate && !e.entry->validate(trimmed)) {
    snprintf(e.edit, sizeof e.edit, "%s", e.entry->initial);
    Mpadto_length(e.edit, e.entry->width);
    redraw_edit(e);
    e.n = 0;
    move_cursor(e);
    return false;
  }
  snprintf(e.entry->value, sizeof e.entry->value, "%s", e.edit);
  draw_field(e.w, e.screen, e.entry, e.entry->value, kSlotData);
  the_forms.custom_ending_character = e.character;
  if (e.character == kEsc.character || (e.character == kEnter.character && e.entry_count == 1))
    e.leave = Leave::done;
  else if (is_key(e.character, e.scan, kUp, KeyMatch::cursor))
    e.leave = Leave::previous;
  else
    e.leave = Leave::next;
  return true;
}

bool move_left(FieldEdit &e) {
  if (e.n > 0) {
    --e.n;
    move_cursor(e);
  }
  return false;
}

bool move_right(FieldEdit &e) {
  if (e.n < last_position(e)) {
    ++e.n;
    move_cursor(e);
  }
  return false;
}

// Del: the character at the cursor goes, the text keeps its length.
bool delete_here(FieldEdit &e) {
  Mremove_from_string(e.edit, e.n);
  redraw_edit(e);
  return false;
}

// Backspace: the character before the cursor goes, and the cursor with it.
bool delete_before(FieldEdit &e) {
  if (e.n < 1) return false;
  Mremove_from_string(e.edit, e.n - 1);
  redraw_edit(e);
  --e.n;
  move_cursor(e);
  return false;
}

// A character typed: at the first position it replaces the whole text,
// elsewhere the character under the cursor; the cursor moves on, except at
// the last position and after a blank typed at the first.  A form of one
// field one character wide is answered by that one key.
void type_character(FieldEdit &e) {
  if (e.n == 0) std::memset(e.edit, ' ', std::strlen(e.edit));
  e.edit[e.n] = static_cast<char>(e.character);
  if (e.n != last_position(e) && !(e.character == ' ' && e.n == 0)) ++e.n;
  redraw_edit(e);
  move_cursor(e);
  if (e.entry_count == 1 && e.entry->width == 1) stuff_enter_key();
}

// The keys of a field being edited, looked at in this order; the first
// row that is the key read acts on it.  A key in no row is typed when it is
// a character (printable ASCII, or the code page 437 characters above it,
// the accented letters a UTF-8 terminal sends), else ignored.  The order
// matters where a key could be taken by two rows: Ctrl-H and Backspace share
// the character 08h and Ctrl-H is the exact pair; an arrow or Del that gave
// a keypad digit or point with Num Lock on is no cursor key and so is typed;
// Enter and Esc are told by their character, from whichever key gives it.
// Each action returns true when the field is left.
constexpr KeyRow<bool (*)(FieldEdit &)> kFieldKeys[] = {
    {kCtrlH, KeyMatch::exact, show_item_help},
    {kCtrlP, KeyMatch::exact, pick_from_list},
    {kF1, KeyMatch::exact, show_form_help},
    {kEnter, KeyMatch::character, leave_field},
    {kEsc, KeyMatch::character, leave_field},
    {kUp, KeyMatch::cursor, leave_field},
    {kDown, KeyMatch::cursor, leave_field},
    {kLeft, KeyMatch::cursor, move_left},
    {kRight, KeyMatch::cursor, move_right},
    {kDel, KeyMatch::cursor, delete_here},
    {kBackspace, KeyMatch::exact, delete_before},
};

bool is_typed_character(int character) {
  return (character >= 32 && character <= 126) || character >= 128;
}

// Acts on one key; true when the field is left.
bool act_on_key(FieldEdit &e) {
  if (const auto *row = find_key(kFieldKeys, e.character, e.scan)) return row->action(e);
  if (is_typed_character(e.character)) type_character(e);
  return false;
}

// Reads keys for one field until it is left (steps 8b, 8c); returns where
// the user goes.
Leave edit_field(Window *w, CustomScreen *screen, CustomEntry *entry, int entry_count) {
  FieldEdit e{w, screen, entry, entry_count, "", 0, 0, 0, Leave::next};
  snprintf(e.edit, sizeof e.edit, "%s",
           std::strcmp(entry->value, kCustomUnset) == 0 ? entry->initial : entry->value);
  Mpadto_length(e.edit, entry->width);
  redraw_edit(e);
  move_cursor(e);
  for (;;) {
    e.character = Mget_key(&e.scan);
    if (act_on_key(e)) return e.leave;
  }
}

// Steps 1 and 2: the form's window, framed and filled in the Text colours
// (the styles live as long as the window).  False after the serious
// message when it cannot be made.
bool make_form_window(const CustomScreen *screen, Window **w, FrameStyle *frame,
                      ColourPair *fill) {
  if (create_window(w, screen->width, screen->height + 2) < 0) {
    Mserious("No space for custom window");
    return false;
  }
  const ColourPair &text = the_support.colour_table[kSlotText];
  frame_window(*w, frame, 'd', 'd', text.foreground, text.background);
  fill_window(*w, fill, text.foreground, text.background, ' ');
  return true;
}

// Step 3: the texts, each written even where it does not fit.
void draw_texts(Window *w, const CustomScreen *screen) {
  const ColourPair &text = the_support.colour_table[kSlotText];
  for (CustomText *t = screen->texts; t; t = t->next) {
    if (t->column < 0 || t->column >= screen->width || t->row < 0 || t->row >= screen->height)
      Mserious("Invisible text %s", t->text);
    put_window_text(w, t->column, t->row, text.foreground, text.background, t->text);
  }
}

// Step 4: the fields that can be shown, their initial texts padded to
// their widths as their values.  Returns the number of fields.
int draw_fields(Window *w, CustomScreen *screen) {
  int entry_count = 0;
  for (CustomEntry *e = screen->entries; e; e = e->next) {
    ++entry_count;
    if (!field_visible(screen, e)) {
      Mserious("Invisible data field %s", e->initial);
      continue;
    }
    Mpadto_length(e->initial, e->width);
    snprintf(e->value, sizeof e->value, "%s", e->initial);
    draw_field(w, screen, e, e->value, kSlotData);
  }
  return entry_count;
}

// What the status line held before the form, put back after it: its cells
// and the labels the mouse translation reads.
struct KeptStatusLine {
  uint16_t cells[kMaxScreenColumns];
  int count;
  LabelState labels;
};

void keep_status_line(KeptStatusLine *kept) {
  Window *status = the_support.Mstatus_window;
  kept->count = 0;
  if (status) {
    kept->count = std::min(status->width * status->height, kMaxScreenColumns);
    std::memcpy(kept->cells, status->cells, kept->count * sizeof(uint16_t));
  }
  kept->labels = current_label_state();
}

void restore_status_line(const KeptStatusLine &kept) {
  if (Window *status = the_support.Mstatus_window) {
    std::memcpy(status->cells, kept.cells, kept.count * sizeof(uint16_t));
    refresh_window(status);
  }
  restore_label_state(kept.labels);
}

// Steps 7 and 8: the field loop, from the first field, until the form is
// done.
void run_fields(Window *w, CustomScreen *screen, int entry_count) {
  show_cursor(1);
  CustomEntry *current = screen->entries;
  for (;;) {
    update_labels(screen, current);
    Leave leave = edit_field(w, screen, current, entry_count);
    if (leave == Leave::done) return;
    if (leave == Leave::previous) {
      if (CustomEntry *before = Mprevious_item(current, screen->entries)) current = before;
    } else {
      current = current->next ? current->next : screen->entries;
    }
  }
}

}  // namespace

CustomScreen *Mcreate_custom_screen(int row, int column, int height, int width) {
  Mtrace(Mtrace_entry, "Mcreate_custom_screen row %d, col %d, height %d, width %d", row, column,
         height, width);
  auto *screen = static_cast<CustomScreen *>(ORValloc(sizeof(CustomScreen)));
  screen->row = static_cast<int16_t>(row);
  screen->column = static_cast<int16_t>(column);
  screen->width = static_cast<int16_t>(width);
  screen->height = static_cast<int16_t>(height);
  screen->texts = nullptr;
  screen->entries = nullptr;
  make_shared_labels();
  KeyLabel *esc = new_key_label("Esc", "Exec", 0);
  screen->labels = Mappend(esc, static_cast<KeyLabel *>(nullptr));
  screen->labels = Mappend(new_key_label("F1", "Help", esc->end_column + 1), screen->labels);
  return screen;
}

void add_custom_text(CustomScreen *screen, char *text, int row, int column) {
  Mtrace(Mtrace_entry, "add_custom_text %s, row %d, col %d", text, row, column);
  if (std::strlen(text) > kCustomTextSize - 1) text[kCustomTextSize - 1] = '\0';
  auto *cell = static_cast<CustomText *>(ORValloc(sizeof(CustomText)));
  cell->row = static_cast<int16_t>(row);
  cell->column = static_cast<int16_t>(column);
  snprintf(cell->text, sizeof cell->text, "%s", text);
  screen->texts = Mcons(cell, screen->texts);
}

CustomEntry *add_custom_entry(CustomScreen *screen, char *initial, int row, int column,
                              int width, CustomValidation validate, CustomPickList pick_list,
                              const char *item_help) {
  Mtrace(Mtrace_entry, "add_custom_entry initial %s, row %d, col %d, width %d", initial, row,
         column, width);
  if (width > kCustomMaxWidth) width = kCustomMaxWidth;
  if (width < 1) width = 1;
  if (std::strlen(initial) >= kCustomMaxWidth) initial[kCustomMaxWidth] = '\0';
  auto *entry = static_cast<CustomEntry *>(ORValloc(sizeof(CustomEntry)));
  snprintf(entry->value, sizeof entry->value, "%s", kCustomUnset);
  snprintf(entry->initial, sizeof entry->initial, "%s", initial);
  entry->row = static_cast<int16_t>(row);
  entry->column = static_cast<int16_t>(column);
  entry->width = static_cast<int16_t>(width);
  entry->validate = validate;
  entry->pick_list = pick_list;
  entry->item_help = item_help ? Mcopyof(item_help) : nullptr;
  screen->entries = Mappend(entry, screen->entries);
  return entry;
}

int custom_data_entry(CustomScreen *screen) {
  Mtrace(Mtrace_entry, "custom_data_entry");
  // 1, 2. The window, framed and filled.
  Window *w = nullptr;
  FrameStyle frame{};
  ColourPair fill{};
  if (!make_form_window(screen, &w, &frame, &fill)) return -1;
  // 3, 4. Texts and fields.
  draw_texts(w, screen);
  int entry_count = draw_fields(w, screen);
  // 5. Show it; keep what the status line held.
  display_window(w, screen->column, screen->row, 1);
  KeptStatusLine kept;
  keep_status_line(&kept);
  // 6. Nothing to edit.
  if (!screen->entries) {
    Mserious("Custom screen has no entries");
    destroy_window(&w);
    return -1;
  }
  // 7, 8. The field loop.
  run_fields(w, screen, entry_count);
  // 9. Values come back trimmed.
  for (CustomEntry *e = screen->entries; e; e = e->next) trim_both(e->value);
  // 10. Put everything back.
  step_out_of_form(screen);
  destroy_window(&w);
  restore_status_line(kept);
  show_cursor(0);
  return 0;
}

void free_custom_screen(CustomScreen *screen) {
  for (CustomEntry *e = screen->entries; e; e = e->next)
    if (e->item_help) e->item_help = Mfree_copy(e->item_help);
  list_free(screen->texts, sizeof(CustomText));
  list_free(screen->entries, sizeof(CustomEntry));
  step_out_of_form(screen);
  free_key_labels(screen->labels);
  FormState &f = the_forms;
  if (f.help_label) free_label(f.help_label);
  if (f.pick_label) free_label(f.pick_label);
  f.help_label = nullptr;
  f.pick_label = nullptr;
  Mfree(screen, sizeof(CustomScreen));
}
