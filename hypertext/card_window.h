// Card windows: a text card measured, put into a window of its header's
// place, size and colours, and written into a virtual area behind it.
//
// Coordinates are (column, row).  Area row 0 is the title row; area row r
// (r >= 1) holds card row start_row - 1 + r, so that a card shown in segments
// keeps its own row numbers while its area holds only the chosen rows.  Card
// rows count from 1 in file order, comment lines not counted.
#pragma once
#include <cstdint>

#include "hypertext/records.h"

struct DosFile;

// The colours of the last card window made, which a header value of -2
// takes (both -2 until the first card window is made), are the engine's
// record's (hypertext/state.h).

// Most rows of a card its window shows; rows after them are neither shown,
// searched nor listed.
inline constexpr int kMaxCardRows = 32000;

// Memory for cards.  A card is built only while the heap keeps
// kCardKeepMemory free besides it: enough for its labels, a question or a
// message, and for going back to the card behind.  Beginning a request
// takes up to kCardStartMemory more (its record, thread and the line
// reader's buffer) before its window, area, buttons and keys.
inline constexpr uint32_t kCardKeepMemory = 4 * 1024;
inline constexpr uint32_t kCardStartMemory = 6 * 1024;

// True when bytes more can be taken and kCardKeepMemory still be left.
bool memory_left_for(uint32_t bytes);
// True when bytes more can be taken for the card; otherwise the card is
// refused: "Insufficient memory to show %s" is said once and its start row
// becomes -1 (not to be shown).
bool card_may_take(CardRecord *card, uint32_t bytes);

// Measures the card whose header was just read from the file, makes its
// window and area and writes its rows, buttons and title.  The remainder is
// the header's text after the card name.  Returns 1 when the card is on the
// screen, 0 when it is not (the user has been told why).
int prepare_ht_window(DosFile *file, CardRecord *card, const char *remainder);
// Makes the card's window from the header in the remainder and its area of
// columns x (rows + 1) cells, segmenting the card when the area does not fit.
// Returns 1, or 0 after a message when the card cannot be shown.
int make_ht_window(CardRecord *card, const char *remainder, int rows, int columns);
// Reads the card's lines to its end and stores its height in rows in *rows
// (at least 1); *columns comes in as the least width and leaves as the
// longest line's length, line end counted, less one, if that is more.
void size_of_card(DosFile *file, int whole_file, int *rows, int *columns);
// Lets the user choose a part of a card too large for memory: sets the
// card's start and end rows, or its start row to -1 when none is chosen.
void segment_card(CardRecord *card, int columns, int rows);
// Writes one card row into the area: leading blanks give its column, `:` or
// `.` in the first place shows as a blank, buttons are recognised unless the
// whole file is shown.  The line is trimmed in place.
void add_the_row(CardRecord *card, char *line, int row, int whole_file);
// Writes a row's text from the column, each button in the Inac colours and
// recorded, the rest in the card's colours.
void add_the_string(CardRecord *card, int row, int column, const char *text);
// Writes plain text at card row and column in the card's colours, cut at the
// area's right edge.
void add_content(CardRecord *card, int row, int column, const char *text);
// Writes a button's name in the Inac colours and puts a ButtonCell for it in
// front of the card's button list; a button that memory cannot hold refuses
// the card (card_may_take).
void add_button(CardRecord *card, int row, int column, const char *name);
// Writes the title row: the card name (the file name for a whole-file card)
// in the Top colours when active, else Inac, and one ">" per card depth
// level (at most 20) at column 50.
void draw_card_title(CardRecord *card, int active);
// Releases the card after its loop: names, key definitions, buttons, key
// labels, its window (uncovering the card behind) and area, and the record.
void free_the_card(CardRecord *card);
