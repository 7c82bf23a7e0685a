// The analysis card file qxbldg.ht and the display batch file qxviewg.bat.
#include "make/analysis.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "machine/dos_file.h"
#include "make/card_text.h"
#include "make/disk_file.h"
#include "make/explain.h"
#include "make/generated_file.h"
#include "make/path_lookup.h"
#include "make/reading_pool.h"
#include "make/records.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/safe_names.h"
#include "make/shell_script.h"

namespace {

// The card file is made in memory as the DOS text it is on disk
// (make/card_text) and written a large piece at a time.
constexpr size_t kCardPiece = 1 << 20;

// The text of the card file as it is made.
struct CardText {
  std::string text;
  // Writes the text made so far once it is large.
  void piece_made() {
    if (text.size() >= kCardPiece) flush();
  }
  void flush() {
    dos_write(the_run.card_file, text.data(), text.size());
    text.clear();
  }
};

void none(std::string &text) { text.append("\r\n     NONE\r\n"); }

void analysis_card(std::string &text) {
  char when[40];
  time_t now = time(nullptr);
  strftime(when, sizeof when, "%a %b %d %H:%M:%S %Y", localtime(&now));
  text.append("#QXBLD Analysis# HT 1 1 24 80 3 15\r\n");
  text.append("Run on: ").append(when).append("\r\n\r\n");
  text.append(" From #*Input File*# = ").append(the_run.input_dir).append(the_run.input_file_name).append("\r\n");
  text.append("\r\n Processed EXE Targets:\r\n");
  if (!the_run.exe_list) none(text);
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) add_button(text, exe->full_name);
  text.append("\r\n Processed LIB Targets:\r\n");
  if (!the_run.lib_list) none(text);
  for (LibTarget *lib = the_run.lib_list; lib; lib = lib->next)
    if (lib->defined) add_button(text, lib->full_name);
}

// One line of the input file, however long, without its line end; false at
// the end of the file.
bool read_whole_line(DosFile *input, std::string &line, bool &ended) {
  line.clear();
  char piece[250];
  for (size_t n; (n = dos_gets(input, piece, sizeof piece)) > 0;) {
    line.append(piece, n);
    if (line.back() == '\n') {
      line.pop_back();
      ended = true;
      return true;
    }
  }
  ended = false;
  return !line.empty();
}

// The input file, every line behind one blank so that none reads as a
// header, comment or section line; a line too long for the viewer goes
// over in pieces, each on a line of its own.
void input_file_card(CardText &card) {
  card.text.append("\r\n\r\n#Input File# HT 3 1 22 80 7 11\r\n");
  DosFile *input = open_run_file((the_run.input_dir + the_run.input_file_name).c_str());
  if (!input) return;
  std::string line;
  for (bool ended; read_whole_line(input, line, ended);) {
    add_pieces(card.text, line, kCardLineLimit - 1, ended);
    card.piece_made();
  }
  dos_close(input);
}

void source_buttons(std::string &text, const RefCell<SourceFile> *cell) {
  text.append("\r\n Contains Source:\r\n");
  if (!cell) none(text);
  for (; cell; cell = cell->next) add_button(text, cell->item->full_name);
}

void target_cards(CardText &card) {
  std::string &text = card.text;
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) {
    add_card_header(text, exe->full_name, "3 1 22 80 2 15");
    source_buttons(text, exe->sources);
    text.append("\r\n Using Libraries:\r\n");
    if (!exe->libraries) none(text);
    for (RefCell<LibTarget> *cell = exe->libraries; cell; cell = cell->next)
      add_button(text, cell->item->full_name);
    if (the_run.explain_flag) add_why(text, exe);
    card.piece_made();
  }
  for (LibTarget *lib = the_run.lib_list; lib; lib = lib->next) {
    add_card_header(text, lib->full_name, "3 1 22 80 6 14");
    if (lib->defined)
      source_buttons(text, lib->sources);
    else
      text.append("\r\n\r\n  NOT DEFINED\r\n");
    if (the_run.explain_flag) add_why(text, lib);
    card.piece_made();
  }
}

// With /S, the include that is the same file as the source (a source that
// other files include), whose card the source's card is; null when there is
// none.
const IncludeFile *source_included(const SourceFile *source) {
  return host_names() ? find_include(source->full_name) : nullptr;
}

// True when the include has a card of its own: with /S, unless it is a
// source of the run.
bool own_card(const IncludeFile *include) { return !host_names() || !find_source(include->full_name); }

// What the card of an include found nowhere says.
const char kNotFoundText[] =
    "Warning:Cannot find this file.  Only include lines that are indented or have blanks after their # "
    "name it, and such a line may stand behind an #ifdef: the run went on, and the compiler judges it.";

// One card of a source or an include: its header and a button for each
// file it includes (and for an include found nowhere, the warning); with
// /W, why a source is compiled and what includes an include.
template <typename Record>
void include_card(std::string &text, const Record *record, const char *numbers) {
  add_card_header(text, record->full_name, numbers);
  text.append("\r\n Includes:\r\n");
  if (!record->includes) none(text);
  for (RefCell<IncludeFile> *cell = record->includes; cell; cell = cell->next)
    add_button(text, cell->item->full_name);
  if constexpr (std::is_same_v<Record, IncludeFile>)
    if (record->not_found) {
      text.append("\r\n");
      add_wrapped(text, kNotFoundText);
    }
  if (!the_run.explain_flag) return;
  if constexpr (std::is_same_v<Record, SourceFile>) {
    add_why(text, record);
    if (const IncludeFile *include = source_included(record)) add_included_by(text, include);
  } else {
    add_included_by(text, record);
  }
}

// A run of cards of one list, made into text of its own.
struct CardPart {
  const SourceFile *sources = nullptr;  // the first source card, or null
  const IncludeFile *includes = nullptr;  // else the first include card
  size_t count = 0;
  std::string text;
  std::atomic<bool> made{false};
};

// The cards are made this many at a time.
constexpr size_t kCardsPerPart = 512;
// Threads make parts at most this far ahead of the part being written.
constexpr size_t kPartsAhead = 64;

template <typename Record>
void cut_into_parts(const Record *list, std::deque<CardPart> &parts) {
  for (size_t n = 0; list; list = list->next, ++n) {
    if (n % kCardsPerPart == 0) {
      parts.emplace_back();
      if constexpr (std::is_same_v<Record, SourceFile>)
        parts.back().sources = list;
      else
        parts.back().includes = list;
    }
    ++parts.back().count;
  }
}

void make_part(CardPart &part) {
  const SourceFile *source = part.sources;
  const IncludeFile *include = part.includes;
  for (size_t i = 0; i < part.count; ++i) {
    if (source) {
      include_card(part.text, source, "3 1 22 80 7 9");
      source = source->next;
    } else {
      if (own_card(include)) include_card(part.text, include, "3 1 22 80 8 11");
      include = include->next;
    }
  }
}

// The cards of every source, then of every include: the most of the file.
// Threads make them a part at a time, each into text of its own, and the
// parts are written in their order, so the file is the one a single thread
// writes.
void include_cards(CardText &card) {
  std::deque<CardPart> parts;
  cut_into_parts(the_run.source_list, parts);
  cut_into_parts(the_run.include_list, parts);
  std::atomic<size_t> next{0};
  std::atomic<size_t> written{0};
  auto make_parts = [&] {
    for (size_t i; (i = next++) < parts.size();) {
      for (size_t done; (done = written.load()) + kPartsAhead <= i;) written.wait(done);
      make_part(parts[i]);
      parts[i].made = true;
      parts[i].made.notify_one();
    }
  };
  // The run's own thread writes; as many others as it reads with make.
  std::vector<std::thread> threads;
  size_t makers = std::min(parts.size(), static_cast<size_t>(reading_threads())) - 1;
  for (size_t t = 0; parts.size() > 1 && t < makers; ++t) {
    try {
      threads.emplace_back(make_parts);
    } catch (const std::system_error &) {
      break;
    }
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (threads.empty())
      make_part(parts[i]);
    else
      parts[i].made.wait(false);
    card.text += parts[i].text;
    card.piece_made();
    std::string().swap(parts[i].text);
    ++written;
    written.notify_all();
  }
  for (std::thread &thread : threads) thread.join();
}

// The viewer that qxviewg.bat starts, kept in the run; empty when it is
// not found.
void find_viewer() {
  find_viewer_program(the_run.viewer, the_run.program_dir);
  // The viewer's path becomes a command line of its own.
  if (!the_run.viewer.empty() && batch_special(the_run.viewer.c_str())) {
    console_line(std::string("QXBLD ERROR - ") + kRefusedNameText + the_run.viewer);
    the_run.viewer.clear();
  }
}

void write_view_batch(const std::string &card_name) {
  std::string name = the_run.output_dir + "qxviewg.bat";
  DosFile *view = create_generated(name.c_str(), "w");
  if (!view) report("IO ERROR - Can't write ", name.c_str(), kReportFatal);
  find_viewer();
  dos_puts(view, "@echo off\n");
  if (the_run.viewer.empty())
    dos_puts(view, "echo Unable to find program qxview.exe");
  else
    dos_printf(view, "%s %s 2", the_run.viewer.c_str(), card_name.c_str());
  if (commit_generated(view) != 0) report("IO ERROR - Can't write ", name.c_str(), kReportFatal);
}

}  // namespace

void write_analysis() {
  std::string card_name = the_run.output_dir + "qxbldg.ht";
  name_long_cards();
  if (the_run.explain_flag) find_includers();
  CardText card;
  analysis_card(card.text);
  input_file_card(card);
  target_cards(card);
  include_cards(card);
  card.flush();
  // Written out now, so that a full disk is told here; the file takes its
  // name when the run ends well (finish_run).
  if (dos_commit(the_run.card_file) != 0) report("IO ERROR - Can't write ", card_name.c_str(), kReportFatal);
  write_view_batch(card_name);
  if (the_run.run_mode == kModeNo) {
    batch_line("echo Use QXVIEW to display analysis in Hypertext");
    if (the_run.script_file) script_say("Use QXVIEW to display analysis in Hypertext");
  }
}

void write_display_lines() {
  if (the_run.analysis_mode == kModeDelay) {
    printf("Use QXVIEWG.bat to Display Include Analysis (%sqxbldg.ht)\n\n", the_run.output_dir.c_str());
  } else if (the_run.analysis_mode == kModeYes) {
    batch_line("echo Hit enter to display analysis");
    batch_line("pause");
    batch_line("call %sqxviewg", the_run.output_dir.c_str());
    batch_line("echo Use QXVIEWG.BAT to repeat view of analysis");
    if (the_run.script_file) script_display(the_run.viewer);
  }
}
