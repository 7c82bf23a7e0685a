// The fast card file reader: the header search from an open card file's
// current position to the first line piece that begins with a search text
// ("#name#"), the list of a file's headers for its index, and the search of
// its text cards' rows for a text.  The file is cut into pieces as the
// engine's 149-byte line buffer reads it (hypertext/card_file.h).  Positions
// are true byte offsets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DosFile;

// Where a search found its header line.
struct HeaderHit {
  int32_t lines;  // lines read, the header's included
  long start;     // byte offset of the header line
  long end;       // byte offset of the line after it
};

// Searches from the file's current position and, when that began after the
// start of the file and found nothing, once more from the start (a position
// remembered for the name may belong to another file or an older version).
// Found: fills the hit and the remainder (kRemainderSize bytes: the piece's
// text after the search text) and leaves the file at the next piece; a
// stream that cannot be read at offsets (a device) is read line by line and
// its hit has no offsets (-1).  Not found: false, the file left at its end.
bool find_header_anywhere(DosFile *file, const std::string &search, char *remainder,
                          HeaderHit *hit);

// A card of a file as its header line gives it.
struct CardHeader {
  long start;        // byte offset of the header line
  std::string name;  // the text between the line's first two '#'
  std::string rest;  // the header after the name, as the line reader gives it
};

// The kind of card a header's rest names: "HT", "DOIT" or "FILE" (a redirect),
// tested in that order; null for a header of no known kind.
const char *card_type(const std::string &rest);
// True when a request for the name reaches its card: the name does not end
// in white space (requests are stripped of it) and is not "WHOLEFILE".
bool card_name_reachable(const std::string &name);
// Every header line of the file, from its start, in file order (a line
// with no second '#' names no card); empty for a stream that cannot be read
// at offsets.
std::vector<CardHeader> list_card_headers(DosFile *file);
// The text with its ASCII letters in lower case and its other bytes as they
// are: the form in which the searches compare texts.
std::string ascii_folded(std::string text);
// Finds a text card (a reachable name, an "HT" header) whose rows, as they
// show, hold the text without regard to the case of ASCII letters: from the
// line that starts at byte offset from up to the first header at or after
// byte offset to (-1: to the end), passing over the card whose header is at
// skip.  The first such card, or with last set the last one.  Returns false
// when there is none, or the stream cannot be read at offsets.
bool find_text_card(DosFile *file, long from, long to, long skip, const std::string &text,
                    bool last, CardHeader *hit);
