// Printing a text card: its lines laid out into pages of at most 55 lines,
// each page opened by a "Printed at" header with the date, time and page
// number, heading lines (first character ':') repeated at the top of each new
// page and button markers removed.  The result goes to print.tmp in the
// current directory, which is then copied to the printer (LPT1); each job
// writes its pages under a name of its own first and sends them from there,
// so that jobs printing in one directory at once never mix their pages.
#pragma once
#include <ctime>

#include "hypertext/records.h"

struct DosFile;

// Smallest buffer print_date_time writes into.
inline constexpr int kDateTimeSize = 50;

// print_date_time takes the present time from the hook print_clock
// (hypertext/state.h): time by default, a fixed clock in tests.

// Asks "Is the printer on?" and prints the card, then shows the card's labels
// again.  Returns 1 when printing was done, 0 when the user said no, memory
// is too short to print, the card was not found or is no text card.
int print_the_card(CardRecord *card);
// Writes print.tmp from the card file (positioned just after the card's
// header line; for a whole file, at its start, every line then printed as
// it stands), closes the card file and sends print.tmp to the printer,
// telling the user to print print.tmp another way when that cannot be done
// or the user cancels it.  Nothing is printed when print.tmp cannot be
// written in full, or is no file (a link to a device, say).
void do_the_printing(DosFile *card_file, int whole_file);
// The present local date and time as "3-5-1996, 14:07" into the buffer of at
// least kDateTimeSize bytes.
void print_date_time(char *buffer);
