// The support library's state, in one record: where messages go and their
// shared buffer, the trace file, the frame's screen lines and the message
// window, the memory accounting, the colour table and the named colours,
// the program's own path, the open-file table, the line reader and writer,
// the key labels of the status line and what the mouse translation reads.
// One instance, the_support; reset_support makes it as at start.  The hooks
// the library calls are gathered in support_hooks.
#pragma once
#include <array>
#include <cstdint>

#include "support/colours.h"
#include "support/file_table.h"
#include "support/key_labels.h"
#include "support/messages.h"
#include "window/window.h"

struct DosFile;

struct SupportState {
  // Messages (support/messages.h): 'U' start-up, 'W' windows are up, 'T'
  // terminating; and the buffer that Mserious, Muser, Mok and Mfatal share.
  char ORVscreen_state = 'U';
  char message[kMessageSize] = "";

  // The trace (support/trace.h): non-zero writes every trace line and
  // commits the file after each; the trace file, or null, dropped (set to
  // null, not closed) when a write to it fails.
  int16_t Mtrace_all = 0;
  DosFile *Mtrace_file = nullptr;

  // The frame's one-row windows (support/screen_lines.h), made at start-up,
  // null until then; and the index of the tick character shown next.
  Window *Mtitle_window = nullptr;   // title line, row kTitleRow
  Window *Mstatus_window = nullptr;  // status line, row kStatusRow
  Window *Mthird_window = nullptr;   // a third line, made but not shown
  int tick_index = 0;

  // The message window (support/message_window.h), made at the first
  // message and kept; once it could not be made the title line stands in.
  Window *message_window = nullptr;
  bool message_on_title_line = false;
  ColourPair message_colours{};

  // Accounted memory (support/memory.h): bytes allocated as the callers
  // declare them, the highest value that has reached, and the lowest free
  // heap seen right after an allocation (from 640 KB).
  int32_t Mbytes_used = 0;
  int32_t Mmax_bytes_used = 0;
  uint32_t Mmin_heap = 655360;

  // The colour table (support/colours.h), from the defaults until the
  // colour file is read; set while qxcolor.dat has not been found; and the
  // named colours, fixed for the adapter by set_colour_names.
  std::array<ColourPair, kColourSlots> colour_table = kDefaultColours;
  int16_t colours_missing = 0;
  int16_t colour_black = 0, colour_blue = 0, colour_green = 0, colour_cyan = 0;
  int16_t colour_red = 0, colour_magenta = 0, colour_brown = 0, colour_light_grey = 0;
  int16_t colour_dark_grey = 0, colour_light_blue = 0, colour_light_green = 0;
  int16_t colour_light_cyan = 0, colour_light_red = 0, colour_light_magenta = 0;
  int16_t colour_yellow = 0, colour_white = 0;

  // The program's own path (DOS form) and its directory, owned copies kept
  // by the application at start-up (support/file_search.h); null before.
  char *ORVprogram_path = nullptr;
  char *ORVprogram_directory = nullptr;

  // The open-file table (support/file_table.h), newest first, and the
  // number of its input and output entries.
  OpenFile *open_file_table = nullptr;
  int16_t open_input_count = 0;
  int16_t open_output_count = 0;

  // The line reader (support/line_reader.h): its buffer while a stream owns
  // it, the owner, whether the end of the data has been seen, and the
  // complete lines delivered since the buffer was made.
  char *reader_buffer = nullptr;
  DosFile *reader_owner = nullptr;
  bool reader_end_seen = false;
  int16_t reader_line_count = 0;

  // The buffered writer (support/line_writer.h): its buffer once used, and
  // the characters in it.
  char *writer_buffer = nullptr;
  int writer_length = 0;

  // The status line's labels (support/key_labels.h): the list last drawn
  // (not owned), the rows where "PgU" and "PgD" stand (-1: not drawn), and
  // 1 while a form's labels are shown.
  KeyLabel *current_key_labels = nullptr;
  int16_t pgu_row = -1;
  int16_t pgd_row = -1;
  int16_t entry_labels_shown = 0;

  // The mouse translation (support/click_keys.h): the cell of the last
  // click, and while a form runs its current field's item-help text and
  // pick-list routine (null when it has none, and outside forms).
  int16_t mouse_click_row = 0;
  int16_t mouse_click_column = 0;
  const char *custom_item_help = nullptr;
  char *(*custom_pick_list)() = nullptr;
};

// The support library's state.
extern SupportState the_support;

// The routines the program above gives the support library.
struct SupportHooks {
  // The program's one orderly termination, which Mfatal ends in with its
  // reason (the viewer gives ORVcleanup); it should not return.  Unset (or
  // returning), the reason is printed on standard output and the program
  // ends with status 1.
  void (*orderly_termination)(const char *message) = nullptr;
  // Asked before Msystem runs a command, with the command; false keeps it
  // from running (whoever says no tells the user).  The viewer gives the
  // engine's judgement of the card file whose actions run
  // (card_command_may_run).  Unset, every command runs.
  bool (*command_may_run)(const char *command) = nullptr;
};

// The support library's hooks.
extern SupportHooks support_hooks;

// Makes the record as at start, and the window layer's too (reset_windows),
// whose windows the record's point at: the trace file and every file of the
// open-file table are closed (a file open for output is abandoned, as
// close_all_open_files does).  The accounted blocks the record points at are
// forgotten, not freed; a harness that wants its heap back gives back the
// blocks taken since its mark (machine/heap.h).  The hooks stay.
void reset_support();
