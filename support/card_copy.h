// Copying a card file with or without one of its cards.  A card is its
// header line, which begins with "<marker><name><marker>", and the lines up
// to the next line beginning with the marker.
#pragma once

struct DosFile;

// Copies the card file on in to out leaving out the card marked
// "<marker><name><marker>"; closes both streams and releases the line reader.
void Mcopy_except(DosFile *in, DosFile *out, const char *name, char marker);
// Copies only that card; closes both streams and releases the line reader.
void Mcopy_only(DosFile *in, DosFile *out, const char *name, char marker);
