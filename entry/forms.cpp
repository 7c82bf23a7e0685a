// Data-entry forms: building a form, running its field loop, freeing it.
//
// Coordinates: the form's operations take (row, column); the window layer
// takes (column, row), so every call below turns them round.  Field and text
// positions count in the whole window, frame included; the cursor is set
// relative to the interior, one less in each direction.
#include "entry/forms.h"

#include <cstdio>
#include <cstring>

#include "support/click_keys.h"
#include "support/colours.h"
#include "support/files.h"
#include "support/key_labels.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/strings.h"
#include "window/keyboard.h"
#include "window/pc_keys.h"
#include "window/screen.h"
#include "window/window.h"

int (*show_card)(const char *file, const char *card_name) = nullptr;
int custom_ending_character = 0;

namespace {

// The two labels shared by all forms, appended to the running form's labels
// while its current field offers item help or a pick list.
KeyLabel *help_label = nullptr;
KeyLabel *pick_label = nullptr;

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
  if (!help_label) help_label = new_key_label("CtrlH", "ITEM HELP", kItemHelpColumn);
  if (!pick_label) pick_label = new_key_label("CtrlP", "PICK LIST", kPickListColumn);
}

// Takes the shared labels out of the form's list, so that they never sit in
// two lists and are freed only with free_custom_screen, and stops offering
// Ctrl-H and Ctrl-P to the mouse: used whenever the form hands the screen to
// something else (a help card, a pick list) and when it ends.
void step_out_of_form(CustomScreen *screen) {
  custom_item_help = nullptr;
  custom_pick_list = nullptr;
  if (help_label && in_list(help_label, screen->labels))
    screen->labels = Mremove_from(help_label, screen->labels, 0, sizeof(KeyLabel));
  if (pick_label && in_list(pick_label, screen->labels))
    screen->labels = Mremove_from(pick_label, screen->labels, 0, sizeof(KeyLabel));
}

// Step 8a: offer Ctrl-H and Ctrl-P exactly when the current field has them,
// then draw the labels (which also puts the mouse into data-entry mode).
void update_labels(CustomScreen *screen, CustomEntry *entry) {
  make_shared_labels();
  custom_item_help = entry->item_help;
  custom_pick_list = entry->pick_list;
  bool help_shown = in_list(help_label, screen->labels);
  if (entry->item_help && !help_shown) {
    Mtrace(Mtrace_entry, "append H");
    screen->labels = Mappend(help_label, screen->labels);
  } else if (!entry->item_help && help_shown) {
    Mtrace(Mtrace_entry, "remove H");
    screen->labels = Mremove_from(help_label, screen->labels, 0, sizeof(KeyLabel));
  }
  bool pick_shown = in_list(pick_label, screen->labels);
  if (entry->pick_list && !pick_shown) {
    Mtrace(Mtrace_entry, "append P");
    screen->labels = Mappend(pick_label, screen->labels);
  } else if (!entry->pick_list && pick_shown) {
    Mtrace(Mtrace_entry, "remove P");
    screen->labels = Mremove_from(pick_label, screen->labels, 0, sizeof(KeyLabel));
  }
  show_entry_key_labels(Mstatus_window, screen->labels);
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
  put_window_text(w, entry->column, entry->row, colour_table[slot].foreground,
                  colour_table[slot].background, shown);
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

// An arrow or Del is the key with that scan code unless it gave a character
// with Num Lock on, as the keypad digits and point do.
bool is_key(int character, uint16_t scan, PcKey wanted) {
  if ((scan & 0xFF) != wanted.scan) return false;
  return character == 0 || !shift_flags(kNumLock);
}

void show_help_card(CustomScreen *screen, CustomEntry *entry) {
  if (!show_card) return;
  char path[kPathSize];
  Mlook_for_path_to("qxkit.hlp", path, sizeof path, ORVprogram_directory);
  if (!path[0]) {
    Muser("Cannot find file QXKIT.HLP");
    return;
  }
  show_cursor(0);
  step_out_of_form(screen);
  show_card(path, "Custom Data Entry Help");
  update_labels(screen, entry);
  show_cursor(1);
}

// Where the user goes when a field is left.
enum class Leave { previous, next, done };

// Reads keys for one field until a leaving key is accepted (steps 8b, 8c).
Leave edit_field(Window *w, CustomScreen *screen, CustomEntry *entry, int entry_count) {
  char edit[kCustomValueSize];
  snprintf(edit, sizeof edit, "%s",
           std::strcmp(entry->value, kCustomUnset) == 0 ? entry->initial : entry->value);
  Mpadto_length(edit, entry->width);
  draw_field(w, screen, entry, edit, kSlotField);
  int n = 0;
  place_cursor(w, entry, n);
  const int last = entry->width - 1;
  for (;;) {
    uint16_t scan = 0;
    int character = Mget_key(&scan);
    int scan_code = scan & 0xFF;
    if (character == kCtrlH.character && scan_code == kCtrlH.scan) {
      if (!entry->item_help) continue;
      Muser("%s", entry->item_help);
      show_cursor(1);
      place_cursor(w, entry, n);
    } else if (character == kCtrlP.character && scan_code == kCtrlP.scan) {
      if (!entry->pick_list) continue;
      show_cursor(0);
      step_out_of_form(screen);
      if (char *picked = entry->pick_list()) {
        snprintf(edit, sizeof edit, "%.*s", entry->width, picked);
        // The cursor stays inside the field even when the choice fills it.
        n = static_cast<int>(std::strlen(edit));
        if (n > last) n = last;
        Mpadto_length(edit, entry->width);
        draw_field(w, screen, entry, edit, kSlotField);
        Mfree_copy(picked);
      }
      update_labels(screen, entry);
      show_cursor(1);
      place_cursor(w, entry, n);
    } else if (character == kF1.character && scan_code == kF1.scan) {
      show_help_card(screen, entry);
      place_cursor(w, entry, n);
    } else if (character == kEnter.character || character == kEsc.character ||
               is_key(character, scan, kUp) || is_key(character, scan, kDown)) {
      char trimmed[kCustomValueSize];
      snprintf(trimmed, sizeof trimmed, "%s", edit);
      trim_both(trimmed);
      if (entry->validate && !entry->validate(trimmed)) {
        snprintf(edit, sizeof edit, "%s", entry->initial);
        Mpadto_length(edit, entry->width);
        draw_field(w, screen, entry, edit, kSlotField);
        n = 0;
        place_cursor(w, entry, n);
        continue;
      }
      snprintf(entry->value, sizeof entry->value, "%s", edit);
      draw_field(w, screen, entry, entry->value, kSlotData);
      custom_ending_character = character;
      if (character == kEsc.character) return Leave::done;
      if (character == kEnter.character && entry_count == 1) return Leave::done;
      if (is_key(character, scan, kUp)) return Leave::previous;
      return Leave::next;
    } else if (is_key(character, scan, kLeft)) {
      if (n > 0) place_cursor(w, entry, --n);
    } else if (is_key(character, scan, kRight)) {
      if (n < last) place_cursor(w, entry, ++n);
    } else if (is_key(character, scan, kDel)) {
      Mremove_from_string(edit, n);
      draw_field(w, screen, entry, edit, kSlotField);
    } else if (character == kBackspace.character && scan_code == kBackspace.scan) {
      if (n >= 1) {
        Mremove_from_string(edit, n - 1);
        draw_field(w, screen, entry, edit, kSlotField);
        place_cursor(w, entry, --n);
      }
    } else if ((character >= 32 && character <= 126) || character >= 128) {
      // Printable ASCII, and the code page 437 characters above it (the
      // accented letters a UTF-8 terminal sends).
      if (n == 0) std::memset(edit, ' ', std::strlen(edit));
      edit[n] = static_cast<char>(character);
      if (n != last && !(character == ' ' && n == 0)) ++n;
      draw_field(w, screen, entry, edit, kSlotField);
      place_cursor(w, entry, n);
      if (entry_count == 1 && entry->width == 1) stuff_enter_key();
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
  // 1. The window.
  Mtrace(Mtrace_entry, "custom_data_entry");
  Window *w = nullptr;
  if (create_window(&w, screen->width, screen->height + 2) < 0) {
    Mserious("No space for custom window");
    return -1;
  }
  // 2. Frame and background; the styles must outlive the window.
  const ColourPair &text = colour_table[kSlotText];
  FrameStyle frame{};
  ColourPair fill{};
  frame_window(w, &frame, 'd', 'd', text.foreground, text.background);
  fill_window(w, &fill, text.foreground, text.background, ' ');
  // 3. Texts.
  for (CustomText *t = screen->texts; t; t = t->next) {
    if (t->column < 0 || t->column >= screen->width || t->row < 0 || t->row >= screen->height)
      Mserious("Invisible text %s", t->text);
    put_window_text(w, t->column, t->row, text.foreground, text.background, t->text);
  }
  // 4. Fields.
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
  // 5. Show it; keep what the status line held.
  display_window(w, screen->column, screen->row, 1);
  uint16_t saved_cells[kMaxScreenColumns] = {};
  int saved_count = 0;
  if (Mstatus_window) {
    saved_count = Mstatus_window->width * Mstatus_window->height;
    if (saved_count > kMaxScreenColumns) saved_count = kMaxScreenColumns;
    std::memcpy(saved_cells, Mstatus_window->cells, saved_count * sizeof(uint16_t));
  }
  LabelState saved_labels = current_label_state();
  // 6. Nothing to edit.
  if (!screen->entries) {
    Mserious("Custom screen has no entries");
    destroy_window(&w);
    return -1;
  }
  // 7, 8. The field loop.
  show_cursor(1);
  CustomEntry *current = screen->entries;
  for (;;) {
    update_labels(screen, current);
    Leave leave = edit_field(w, screen, current, entry_count);
    if (leave == Leave::done) break;
    if (leave == Leave::previous) {
      if (CustomEntry *before = Mprevious_item(current, screen->entries)) current = before;
    } else {
      current = current->next ? current->next : screen->entries;
    }
  }
  // 9. Values come back trimmed.
  for (CustomEntry *e = screen->entries; e; e = e->next) trim_both(e->value);
  // 10. Put everything back.
  step_out_of_form(screen);
  destroy_window(&w);
  if (Mstatus_window) {
    std::memcpy(Mstatus_window->cells, saved_cells, saved_count * sizeof(uint16_t));
    refresh_window(Mstatus_window);
  }
  restore_label_state(saved_labels);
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
  if (help_label) free_label(help_label);
  if (pick_label) free_label(pick_label);
  help_label = nullptr;
  pick_label = nullptr;
  Mfree(screen, sizeof(CustomScreen));
}
