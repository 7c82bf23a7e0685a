// The fast header search of the card file reader: from an open card file's
// current position to the first line piece that begins with a search text
// ("#name#"), the file cut into pieces as the engine's 149-byte line buffer
// reads it (hypertext/card_file.h).  Positions are true byte offsets.
#pragma once
#include <cstdint>
#include <string>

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
