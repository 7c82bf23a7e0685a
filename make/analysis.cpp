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
#include "make/disk_file.h"
#include "make/generated_file.h"
#include "make/path_lookup.h"
#include "make/reading_pool.h"
#include "make/records.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/safe_names.h"

namespace {

// The card file is made in memory as the DOS text it is on disk (every line
// ending in CR LF) and written a large piece at a time.
constexpr size_t kCardPiece = 1 << 20;

// Adds text to DOS text, each LF as CR LF.
void put(std::string &text, const char *piece) {
  for (const char *nl; (nl = strchr(piece, '\n')); piece = nl + 1) text.append(piece, nl).append("\r\n");
  text.append(piece);
}

// The text of the card file as it is made.
struct CardText {
  std::string text;
  CardText &operator<<(const char *piece) {
    put(text, piece);
    if (text.size() >= kCardPiece) flush();
    return *this;
  }
  // Text made elsewhere, DOS text already.
  void add(const std::string &made) {
    text += made;
    if (text.size() >= kCardPiece) flush();
  }
  void flush() {
    dos_write(the_run.card_file, text.data(), text.size());
    text.clear();
  }
};

// Every button stands on a line of its own and names a card of this file:
// "  #*%s*#\n".
void button(CardText &card, const char *name) { card << "  #*" << name << "*#\n"; }

void none(CardText &card) { card << "\n     NONE\n"; }

// "\n#%s# HT %s\n" with the card's name and header numbers.
void header(CardText &card, const char *name, const char *numbers) {
  card << "\n#" << name << "# HT " << numbers << "\n";
}

void analysis_card(CardText &card) {
  char when[40];
  time_t now = time(nullptr);
  strftime(when, sizeof when, "%a %b %d %H:%M:%S %Y", localtime(&now));
  card << "#QXBLD Analysis# HT 1 1 24 80 3 15\n";
  card << "Run on: " << when << "\n\n";
  card << " From #*Input File*# = " << the_run.input_dir.c_str() << the_run.input_file_name.c_str() << "\n";
  card << "\n Processed EXE Targets:\n";
  if (!the_run.exe_list) none(card);
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) button(card, exe->full_name);
  card << "\n Processed LIB Targets:\n";
  if (!the_run.lib_list) none(card);
  for (LibTarget *lib = the_run.lib_list; lib; lib = lib->next)
    if (lib->defined) button(card, lib->full_name);
}

// The input file, every line behind one blank so that none reads as a
// header, comment or section line.
void input_file_card(CardText &card) {
  card << "\n\n#Input File# HT 3 1 22 80 7 11\n";
  DosFile *input = open_run_file((the_run.input_dir + the_run.input_file_name).c_str());
  if (!input) return;
  char line[250];
  while (dos_gets(input, line, sizeof line) > 0) card << " " << line;
  dos_close(input);
}

void target_cards(CardText &card) {
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) {
    header(card, exe->full_name, "3 1 22 80 2 15");
    card << "\n Contains Source:\n";
    if (!exe->sources) none(card);
    for (RefCell<SourceFile> *cell = exe->sources; cell; cell = cell->next)
      button(card, cell->item->full_name);
    card << "\n Using Libraries:\n";
    if (!exe->libraries) none(card);
    for (RefCell<LibTarget> *cell = exe->libraries; cell; cell = cell->next)
      button(card, cell->item->full_name);
  }
  for (LibTarget *lib = the_run.lib_list; lib; lib = lib->next) {
    header(card, lib->full_name, "3 1 22 80 6 14");
    if (!lib->defined) {
      card << "\n\n  NOT DEFINED\n";
      continue;
    }
    card << "\n Contains Source:\n";
    if (!lib->sources) none(card);
    for (RefCell<SourceFile> *cell = lib->sources; cell; cell = cell->next)
      button(card, cell->item->full_name);
  }
}

// One card of a source or an include, as DOS text: its header and a button
// for each file it includes (the header and buttons of CardText).
template <typename Record>
void include_card(std::string &text, const Record *record, const char *numbers) {
  text.append("\r\n#").append(record->full_name).append("# HT ").append(numbers).append("\r\n");
  text.append("\r\n Includes:\r\n");
  if (!record->includes) text.append("\r\n     NONE\r\n");
  for (RefCell<IncludeFile> *cell = record->includes; cell; cell = cell->next)
    text.append("  #*").append(cell->item->full_name).append("*#\r\n");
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
      include_card(part.text, include, "3 1 22 80 8 11");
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
    card.add(parts[i].text);
    std::string().swap(parts[i].text);
    ++written;
    written.notify_all();
  }
  for (std::thread &thread : threads) thread.join();
}

void write_view_batch(const std::string &card_name) {
  std::string name = the_run.output_dir + "qxviewg.bat";
  DosFile *view = create_generated(name.c_str(), "w");
  if (!view) report("IO ERROR - Can't write ", name.c_str(), kReportFatal);
  std::string viewer;
  Mlook_for_path_to("qxview.exe", viewer, the_run.program_dir.c_str());
  // The viewer's path becomes a command line of its own.
  if (!viewer.empty() && batch_special(viewer.c_str())) {
    printf("QXBLD ERROR - %s%s\n", kRefusedNameText, viewer.c_str());
    viewer.clear();
  }
  dos_puts(view, "@echo off\n");
  if (viewer.empty())
    dos_puts(view, "echo Unable to find program qxview.exe");
  else
    dos_printf(view, "%s %s 2", viewer.c_str(), card_name.c_str());
  if (commit_generated(view) != 0) report("IO ERROR - Can't write ", name.c_str(), kReportFatal);
}

}  // namespace

void write_analysis() {
  std::string card_name = the_run.output_dir + "qxbldg.ht";
  CardText card;
  analysis_card(card);
  input_file_card(card);
  target_cards(card);
  include_cards(card);
  card.flush();
  int closed = commit_generated(the_run.card_file);
  the_run.card_file = nullptr;
  if (closed != 0) report("IO ERROR - Can't write ", card_name.c_str(), kReportFatal);
  write_view_batch(card_name);
  if (the_run.run_mode == kModeNo) batch_line("echo Use QXVIEW to display analysis in Hypertext");
}

void write_display_lines() {
  if (the_run.analysis_mode == kModeDelay) {
    printf("Use QXVIEWG.bat to Display Include Analysis (%sqxbldg.ht)\n\n", the_run.output_dir.c_str());
  } else if (the_run.analysis_mode == kModeYes) {
    batch_line("echo Hit enter to display analysis");
    batch_line("pause");
    batch_line("call %sqxviewg", the_run.output_dir.c_str());
    batch_line("echo Use QXVIEWG.BAT to repeat view of analysis");
  }
}
