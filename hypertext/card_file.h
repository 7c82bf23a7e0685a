// Reading card files: finding a card's header line from the current position
// of an open card file, and the position cache that lets a search start at a
// known header.
//
// Lines are read as the engine's 149-byte line buffer reads them: a line
// holds at most 148 characters including its line end, and the rest of a
// longer line begins a new line.  CR LF and a lone LF both end a line.
// Positions are true byte offsets into the file.
#pragma once
#include <cstdint>

#include "hypertext/records.h"

struct DosFile;
struct HeaderHit;

// The engine's card line buffer of 149 bytes, and so the longest line piece
// it holds: 148 characters with the line end (147 before it) and the zero.
inline constexpr int kCardLineSize = 149;
inline constexpr int kCardLineMax = kCardLineSize - 1;
// Size of a card header's remainder buffer (and of a search text's).
inline constexpr int kRemainderSize = 150;
// The header a "WHOLEFILE" request is shown with.
inline constexpr const char kWholeFileHeader[] = " HT 2 1 23 80 -2 -2";

// The remembered card header positions (file_positions, newest first, keyed
// by card name alone) are the engine's record's (hypertext/state.h).

// Reads lines from the file's current position up to the first that begins
// with the search text ("#name#"), copies the rest of that line into remainder
// (kRemainderSize bytes) and leaves the file at the next line.  Returns the
// number of lines read, the header's included; for "#WHOLEFILE#" reads nothing,
// sets the default header and returns 1.  Returns 0 after the user message
// "cannot find card %s on file %s" when the file holds no such line.
int32_t ORVfind_card(const char *file_name, DosFile *file, const char *search_text,
                     char *remainder);
// Moves the file to the card's remembered header: 1 when the cache knows the
// card (trailing white space of the name ignored), else 0 (file not moved).
int position_file(DosFile *file, const char *card_name);
// Finds the card's header line in the file: true with the hit's offsets,
// false when the file does not exist or hold the card (or is a device).  The
// search starts at the card's or else at the hint card's remembered position
// when known; nothing new is remembered.
bool find_card_header(const char *file, const char *card_name, const char *hint_name,
                      HeaderHit *hit);
// The byte offset of the card's header line in the file, remembered in the
// cache, or -1 when the file does not hold the card (find_card_header).
int32_t Mhave_card(const char *file, const char *card_name, const char *hint_name);
// Remembers the header position of the card, replacing an older one.
void add_read_filepos(int32_t position, const char *card_name);
