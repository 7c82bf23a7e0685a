// Action cards: reading a DOIT card's body into a list of action lines and
// running them in order; the outside command with the repaint after it; the
// registered C functions.  Also the database conversion: a database file of
// "*name*" record lines, "&" text lines and plain lines becomes "data.tmp".
#include "hypertext/actions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "hypertext/c_functions.h"
#include "hypertext/card_file.h"
#include "hypertext/card_window.h"
#include "hypertext/command_trust.h"
#include "hypertext/engine.h"
#include "hypertext/state.h"
#include "machine/cp437.h"
#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "machine/regular_file.h"
#include "support/colours.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "support/system.h"
#include "window/mouse.h"
#include "window/screen.h"
#include "window/window.h"

namespace {

// One action line of the card being run: a trimmed owned text.
struct ActionLine {
  ActionLine *next;
  char *text;
};

ActionLine *free_actions(ActionLine *actions) {
  for (ActionLine *cell = actions; cell; cell = cell->next) Mfree_copy(cell->text);
  return list_free(actions, sizeof(ActionLine));
}

// The card's action lines, up to the next header.  A card whose lines
// memory cannot hold runs none of them: it is refused as a card too large
// to show.
ActionLine *read_actions(DosFile *file, const char *card_name) {
  ActionLine *actions = nullptr;
  char line[kLineChunk + 1];
  while (Mgets(line, kLineChunk, file, nullptr, nullptr)) {
    if (line[0] == '#') break;
    char *text = Mtrim_front(line);
    if (!*text) continue;
    Mtail_trim(text);
    if (!memory_left_for(static_cast<uint32_t>(sizeof(ActionLine) + strlen(text) + 1))) {
      Muser("Insufficient memory to show %s", card_name);
      actions = free_actions(actions);
      break;
    }
    auto *cell = static_cast<ActionLine *>(ORValloc(sizeof(ActionLine)));
    cell->text = Mcopyof(text);
    actions = Mappend(cell, actions);
  }
  Mgets(nullptr, 0, file, nullptr, nullptr);
  return actions;
}

// The text of an action line as the host is to have it: a UTF-8 card file's
// characters are UTF-8 again, a code page 437 file's bytes stay as they are.
std::string for_the_host(const char *text, bool utf8_text) {
  return utf8_text ? cp437_text_to_utf8(text) : std::string(text);
}

// Runs one action line; the texts that leave the card for a command or
// for generated code go in the card file's own encoding.  A command, and
// generated code, run only when the card file's commands may run.
void run_action(const ActionLine *action, const char *card_name, bool utf8_text) {
  const char *text = action->text;
  if (Mbegins_with(text, "BAT")) {
    if (!card_command_may_run(Mtrim_front(text + 3))) return;
    hide_mouse(1);
    execute_bat_file(for_the_host(text + 3, utf8_text).c_str());
    // A run of BAT lines is one sequence with one repaint at its end.
    if (!action->next || !Mbegins_with(action->next->text, "BAT")) restore_screen();
  } else if (text[0] == 'C') {
    execute_C_program(text + 1, card_name);
    Mtrace(Mtrace_hypertext, "C returned");
  } else if (Mbegins_with(text, "EDIT")) {
    if (engine_hooks.execute_data_edit) {
      if (!card_command_may_run(text)) return;
      engine_hooks.execute_data_edit(for_the_host(text + 4, utf8_text).c_str());
      Mtrace(Mtrace_hypertext, "execute_data_edit returned");
    } else {
      Mserious("EDIT:No generated code");
    }
  } else if (Mbegins_with(text, "REPORT")) {
    if (engine_hooks.execute_report) {
      if (!card_command_may_run(text)) return;
      engine_hooks.execute_report(for_the_host(text + 6, utf8_text).c_str());
      Mtrace(Mtrace_hypertext, "execute_report returned");
    } else {
      Mserious("REPORT:No generated code");
    }
  } else if (Mbegins_with(text, "MESSAGE")) {
    // The card's text is shown as written, never used as a format.
    if (std::strlen(text) > 8) Muser("%s", text + 8);
  } else {
    Mfatal("Unknown type in DOIT");
  }
}

// The record names of one pass of the database conversion, each the record
// line cut before its second '*'.
struct NameTable {
  char *names[kDatabaseNames];
  int count;
};

// Cuts a record line before its second '*'; a line without one loses its
// line end instead, so that the name stays on one line.
void cut_record_line(char *line) {
  if (char *close = std::strchr(line + 1, '*')) {
    *close = '\0';
    return;
  }
  line[std::strcspn(line, "\r\n")] = '\0';
}

bool known_name(const NameTable *table, const char *name) {
  for (int i = 0; i < table->count; ++i)
    if (std::strcmp(table->names[i], name) == 0) return true;
  return false;
}

void release_names(NameTable *table) {
  for (int i = 0; i < table->count; ++i)
    Mfree_copy(table->names[i]);
  table->count = 0;
}

// What becomes of one record line in a pass.
enum class Record { duplicate, full, kept };

Record take_record(NameTable *table, const char *name) {
  if (known_name(table, name)) {
    Mserious("Duplicate %s", name);
    return Record::duplicate;
  }
  if (table->count == kDatabaseNames) return Record::full;
  table->names[table->count++] = Mcopyof(name);
  return Record::kept;
}

// The first pass: the index card with one button per record.
void write_index_card(DosFile *out, const char *database, const char *index_card,
                      const char *remainder) {
  DosFile *in = open_read_file(database);
  NameTable table{};
  Mprintf(out, "#%s# %s", index_card, remainder);
  Mprintf(out, "\n");
  char line[kLineChunk + 1];
  while (Mgets(line, kLineChunk, in, nullptr, nullptr)) {
    if (line[0] != '*') continue;
    cut_record_line(line);
    Record record = take_record(&table, line);
    if (record == Record::full) {
      Mok("Cards in excess of 74 are skipped");
      break;
    }
    if (record == Record::kept) Mprintf(out, "   #%s*#\n", line);
  }
  Mgets(nullptr, 0, in, nullptr, nullptr);
  finish_input_file(in);
  release_names(&table);
}

// The second pass: one card per record, named as its index button names it.
// Records beyond the index's 74 are left out with the lines that follow them.
void write_record_cards(DosFile *out, const char *database, const char *remainder) {
  DosFile *in = open_read_file(database);
  NameTable table{};
  Mprintf(out, "\n");
  char line[kLineChunk + 1];
  while (Mgets(line, kLineChunk, in, nullptr, nullptr)) {
    if (line[0] == '&') {
      Mprintf(out, "%s\n", line + 1);
    } else if (line[0] == '*') {
      cut_record_line(line);
      Record record = take_record(&table, line);
      if (record == Record::full) break;
      if (record == Record::kept) Mprintf(out, "\n#%s# %s\n", line + 1, remainder);
    } else {
      Mprintf(out, "%s", line);
    }
  }
  Mgets(nullptr, 0, in, nullptr, nullptr);
  finish_input_file(in);
  release_names(&table);
}

}  // namespace

void do_the_card(DosFile *file, const char *card_name) {
  // 1, 2. The body.
  Mtrace(Mtrace_hypertext, "do_the_card %s", card_name);
  ActionLine *actions = read_actions(file, card_name);
  const bool utf8_text = dos_utf8_text(file);
  // The card file is judged by its name once its commands are met.
  const char *name = open_file_name(file);
  std::string card_file = name ? name : "";
  finish_input_file(file);
  // 3. Each line in order, released after its action.
  CardActions interrupted = begin_card_actions(card_file.c_str());
  while (actions) {
    run_action(actions, card_name, utf8_text);
    ActionLine *done = actions;
    actions = actions->next;
    Mfree_copy(done->text);
    Mfree(done, sizeof(ActionLine));
  }
  end_card_actions(interrupted);
}

void execute_bat_file(const char *command) {
  Mtrace(Mtrace_hypertext, "execute_bat_file %s", command);
  Msystem(command, 1);
}

void restore_screen() {
  // 1. Cover the whole screen and uncover it again: every window is redrawn
  // from the window layer's own cells.
  Window *cover = nullptr;
  if (create_window(&cover, 80, 25) > 0) {
    ColourPair colours{};
    fill_window(cover, &colours, the_support.colour_black, the_support.colour_black, ' ');
    display_window(cover, 0, 0, 1);
    remove_window(cover);
    destroy_window(&cover);
  }
  // 2. The screen as the viewer keeps it.
  show_cursor(0);
  the_support.ORVscreen_state = 'W';
  set_blink(0);
  // 3. The program that ran may have reset the mouse driver.  (It ran as a
  // process of its own, so this program's floating-point state is untouched.)
  hide_mouse(1);
  if (engine_hooks.install_mouse) engine_hooks.install_mouse();
}

void execute_C_program(const char *text, const char *card_name) {
  Mdump("execute_C_program %s button %s", text, card_name);
  const char *name = Mtrim_front(text);
  if (!*name) return;
  std::string argument(card_name);
  if (!ORVcall_Cfunction(name, argument.data())) Muser("Cannot execute_C_program -%s-", name);
}

int prepared_data_as_HT(const char *index_card, const char *base, const char *extension) {
  // 1. The database.
  Mdump("prepared_data_as_HT htname %s, first %s, second %s", index_card, base, extension);
  char database[kPathSize];
  snprintf(database, sizeof database, "%s.%s", base, extension);
  if (!file_exists(database)) {
    Muser("No database %s", database);
    return 0;
  }
  // The conversion reads through the line reader and writes through the
  // writer, each with a buffer of its own.
  if (!memory_left_for(kLineReaderSize + kLineWriterSize)) {
    Muser("Insufficient memory to show %s", index_card);
    return 0;
  }
  // A data.tmp that is no file (a link to a device, say) is never replaced.
  if (!dos_may_replace(kDatabaseCardFile)) {
    Muser("Cannot write %s in %s, database %s not shown", kDatabaseCardFile,
          dos_current_directory().c_str(), database);
    return 0;
  }
  // 2. The output and the header of every card.
  DosFile *out = open_write_file(kDatabaseCardFile);
  const ColourPair &generated = the_support.colour_table[kSlotGenerated];
  char remainder[40];
  snprintf(remainder, sizeof remainder, "HT 1 1 24 80 %d %d", generated.foreground,
           generated.background);
  // 3, 4. The index card, then the record cards.
  write_index_card(out, database, index_card, remainder);
  write_record_cards(out, database, remainder);
  // 5. The end.
  Mprintf(out, "\n");
  Mprintf(out, nullptr);
  // The output buffer is given back, as after printing: the conversion
  // keeps nothing of the program's memory.
  Mprintf(nullptr, nullptr);
  // No card is shown from a cut file; none takes the old one's place.
  if (!finish_output_file(out)) {
    Muser("%s could not be written in full, database %s not shown", kDatabaseCardFile, database);
    return 0;
  }
  return 1;
}

int show_database(const char *index_card, const char *base, const char *extension) {
  if (!prepared_data_as_HT(index_card, base, extension)) return 0;
  return orvht(kDatabaseCardFile, index_card);
}
