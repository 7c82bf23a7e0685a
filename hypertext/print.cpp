// Printing a text card into print.tmp, page by page, and sending that file
// to the printer.  A page is an empty line, the "Printed at" header and at
// most 55 counted lines; a run of heading lines is never broken and is
// repeated at the top of every page that follows it.
#include "hypertext/print.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "entry/prompts.h"
#include "hypertext/card_file.h"
#include "hypertext/card_labels.h"
#include "hypertext/card_window.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "machine/heap.h"
#include "machine/printer.h"
#include "machine/regular_file.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"

namespace {

constexpr const char *kPrintFile = "print.tmp";
// A page holds this many counted lines; the check comes before each plain line.
constexpr int kPageLines = 55;
// Heap that must be free for the copy to the printer.
constexpr size_t kPrinterMemory = 6000;

// One remembered heading line.
struct HeadingCell {
  HeadingCell *next;
  char *text;
};

// The layout in progress.
struct Printout {
  DosFile *out;
  int page;
  int lines;  // counted lines on the current page
  HeadingCell *headings;
};

void write_header(Printout &p) {
  char date_time[kDateTimeSize];
  print_date_time(date_time);
  Mprintf(p.out, "\nPrinted at %s", date_time);
  Mprintf(p.out, "%20s Page %d", "", p.page);
}

void new_page(Printout &p) {
  Mprintf(p.out, "\f");
  ++p.page;
  write_header(p);
  p.lines = 0;
}

void forget_headings(Printout &p) {
  for (HeadingCell *cell = p.headings; cell; cell = cell->next)
    Mfree_copy(cell->text);
  p.headings = list_free(p.headings, sizeof(HeadingCell));
}

void remember_heading(Printout &p, const char *line) {
  HeadingCell *cell = static_cast<HeadingCell *>(ORValloc(sizeof(HeadingCell)));
  cell->next = nullptr;
  cell->text = Mcopyof(line);
  p.headings = Mappend(cell, p.headings);
}

// The line without its button markers "#*" and "*#".
void remove_markers(const char *line, char *out, size_t out_size) {
  size_t n = 0;
  for (const char *s = line; *s && n + 1 < out_size; ++s) {
    if ((s[0] == '#' && s[1] == '*') || (s[0] == '*' && s[1] == '#')) {
      ++s;
      continue;
    }
    out[n++] = *s;
  }
  out[n] = '\0';
}

// The end of a card's text: a comment, the next header or a key block.
bool ends_card_text(const char *line) {
  return line[0] == '!' || line[0] == '#' || Mbegins_with(line, "BEGIN");
}

void cannot_write_print_tmp() {
  Muser("Cannot write %s in %s, nothing printed", kPrintFile, dos_current_directory().c_str());
}

// Sends the print job, written under the job's own name, to the printer
// as print.tmp, telling the user what became of it.  The job's file is
// opened before it takes the name print.tmp, so that the printer gets this
// job's pages whatever else is printed in the directory meanwhile.
void send_job(const std::string &job, bool written) {
  // A job not written in full never took its file's name.
  if (!written) {
    Muser("%s could not be written in full, nothing printed", kPrintFile);
    return;
  }
  DosFile *printout = dos_open(job.c_str(), "rb");
  if (!printout || dos_rename_regular(job.c_str(), kPrintFile) != 0) {
    if (printout) dos_close(printout);
    dos_remove(job.c_str());
    cannot_write_print_tmp();
    return;
  }
  void *probe = heap_take(kPrinterMemory);
  if (!probe) {
    dos_close(printout);
    Muser("Insufficient memory to access printer, see print.tmp");
    return;
  }
  heap_give(probe);
  Mdisplay_progress("Printing %s - Esc cancels", kPrintFile);
  PrintOutcome outcome = printer_send(dos_fileno(printout));
  dos_close(printout);
  std::string here = dos_current_directory();
  if (outcome == PrintOutcome::no_printer)
    Muser("Cannot access printer, see print.tmp in %s", here.c_str());
  else if (outcome == PrintOutcome::cancelled)
    Muser("Printing cancelled, see print.tmp in %s", here.c_str());
}

}  // namespace

int print_the_card(CardRecord *card) {
  Mtrace(Mtrace_hypertext, "print_the_card %s button %s", card->file, card->card_name);
  // Printing reads the card through the line reader and writes through the
  // writer, each with a buffer of its own.
  if (!memory_left_for(kLineReaderSize + kLineWriterSize)) {
    Muser("Insufficient memory to print %s", card->card_name);
    return 0;
  }
  if (!Mget_yes_or_no("Is the printer on?")) return 0;
  // The file may have gone since the card was shown; opening it is fatal then.
  if (!file_exists(card->file)) {
    Mserious("HT error - Unable to open %s", card->file);
    return 0;
  }
  DosFile *file = open_read_file(card->file);
  std::string name = Mtail_trimmed(card->card_name);
  std::string search = "#" + name + "#";
  char remainder[kRemainderSize];
  bool printable = false;
  if (ORVfind_card(card->file, file, search.c_str(), remainder)) {
    printable = Mbegins_with(Mtrim_front(remainder), "HT");
    if (!printable) Mserious("error in print_the_card");
  }
  if (!printable) {
    Mgets(nullptr, 0, file, nullptr, nullptr);
    finish_input_file(file);
    return 0;
  }
  do_the_printing(file, name == "WHOLEFILE");
  // The status line told of the printing; it shows the card's labels again.
  show_card_key_labels(card, the_support.Mstatus_window, card->key_labels);
  return 1;
}

void do_the_printing(DosFile *card_file, int whole_file) {
  Mtrace(Mtrace_keys, "do_the_printing from %c", 'h');
  // A print.tmp that is no file (a link to a device, say) is never replaced.
  if (!dos_may_replace(kPrintFile)) {
    Mgets(nullptr, 0, card_file, nullptr, nullptr);
    finish_input_file(card_file);
    cannot_write_print_tmp();
    return;
  }
  std::string job = printer_job_name();
  Printout p = {open_write_file(job.c_str()), 1, 0, nullptr};
  // A UTF-8 card prints as UTF-8, so that the printed page reads as shown.
  if (dos_utf8_text(card_file)) dos_write_utf8_text(p.out);
  write_header(p);
  // One line is read ahead: at the end of a file whose last line is ended,
  // the line reader delivers one more, empty line, which is not card text.
  char line[kLineChunk + 1], ahead[kLineChunk + 1];
  bool in_headings = false;
  int have = Mgets(line, kLineChunk, card_file, nullptr, nullptr);
  while (have && (whole_file || !ends_card_text(line))) {
    have = Mgets(ahead, kLineChunk, card_file, nullptr, nullptr);
    if (!have && strcmp(line, "\n") == 0) break;
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
    if (line[0] == ':') {
      line[0] = ' ';
      if (!in_headings) {
        if (p.page != 1) new_page(p);
        forget_headings(p);
      }
      ++p.lines;
      Mprintf(p.out, "\n%s", line);
      remember_heading(p, line);
      in_headings = true;
    } else {
      if (p.lines >= kPageLines) {
        new_page(p);
        for (HeadingCell *cell = p.headings; cell; cell = cell->next) {
          ++p.lines;
          Mprintf(p.out, "\n%s", cell->text);
        }
      }
      ++p.lines;
      char plain[kLineChunk + 1];
      if (whole_file)
        snprintf(plain, sizeof plain, "%s", line);
      else
        remove_markers(line, plain, sizeof plain);
      Mprintf(p.out, "\n%s", plain);
      in_headings = false;
    }
    memcpy(line, ahead, sizeof line);
  }
  forget_headings(p);
  Mprintf(p.out, "\n\f");
  Mprintf(p.out, nullptr);
  Mprintf(nullptr, nullptr);
  bool written = finish_output_file(p.out) != 0;
  Mgets(nullptr, 0, card_file, nullptr, nullptr);
  finish_input_file(card_file);
  send_job(job, written);
}

void print_date_time(char *buffer) {
  time_t now = engine_hooks.print_clock(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  snprintf(buffer, kDateTimeSize, "%d-%d-%d, %02d:%02d", local.tm_mon + 1, local.tm_mday,
           local.tm_year + 1900, local.tm_hour, local.tm_min);
}
