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
#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "machine/heap.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/strings.h"

time_t (*print_clock)(time_t *now) = time;

namespace {

constexpr const char *kPrintFile = "print.tmp";
constexpr const char *kPrinter = "lpt1";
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

// Copies print.tmp byte for byte to the printer.  Returns false when the
// printer cannot be opened or the copy fails; print.tmp is left as it is.
bool send_to_printer() {
  DosFile *in = dos_open(kPrintFile, "rb");
  if (!in) return false;
  DosFile *printer = dos_open(kPrinter, "wb");
  if (!printer) {
    dos_close(in);
    return false;
  }
  char buffer[4096];
  bool ok = true;
  size_t got;
  while (ok && (got = dos_read(in, buffer, sizeof buffer)) > 0)
    ok = dos_write(printer, buffer, got) == got;
  if (dos_error(in)) ok = false;
  dos_close(in);
  if (dos_close(printer) != 0) ok = false;
  return ok;
}

}  // namespace

int print_the_card(CardRecord *card) {
  Mtrace(Mtrace_hypertext, "print_the_card %s button %s", card->file, card->card_name);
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
  return 1;
}

void do_the_printing(DosFile *card_file, int whole_file) {
  Mtrace(Mtrace_keys, "do_the_printing from %c", 'h');
  Printout p = {open_write_file(kPrintFile), 1, 0, nullptr};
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
  finish_output_file(p.out);
  Mgets(nullptr, 0, card_file, nullptr, nullptr);
  finish_input_file(card_file);

  void *probe = heap_take(kPrinterMemory);
  if (!probe) {
    Muser("Insufficient memory to access printer, see print.tmp");
    return;
  }
  heap_give(probe);
  if (!send_to_printer())
    Muser("Cannot access printer, see print.tmp in %s", dos_current_directory().c_str());
}

void print_date_time(char *buffer) {
  time_t now = print_clock(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  snprintf(buffer, kDateTimeSize, "%d-%d-%d, %02d:%02d", local.tm_mon + 1, local.tm_mday,
           local.tm_year + 1900, local.tm_hour, local.tm_min);
}
