// Copying a card file with or without one of its cards.  A card is its
// header line, which begins with "<marker><name><marker>", and the lines up
// to the next line beginning with the marker.
#include "support/card_copy.h"

#include <cstdio>
#include <cstring>

#include "machine/dos_file.h"
#include "support/file_table.h"
#include "support/line_reader.h"
#include "support/messages.h"

namespace {

// The line the reader gives for the end of the data, which the file does
// not hold: copying it would add an empty line to every copy.
bool end_of_data_line(const char *line, DosFile *in) {
  return strcmp(line, "\n") == 0 && dos_eof(in);
}

// Closes both streams and releases the line reader.
void finish_copy(DosFile *in, DosFile *out) {
  finish_output_file(out);
  Mgets(nullptr, 0, in, nullptr, nullptr);
  finish_input_file(in);
}

}  // namespace

void Mcopy_except(DosFile *in, DosFile *out, const char *name, char marker) {
  char key[kLineChunk + 1];
  snprintf(key, sizeof key, "%c%s%c", marker, name ? name : "", marker);
  Mdump("copy_except look for %s", key);
  if (!in || !out) {
    Muser("Mcopy_except has NULL file: %p,%p,%s,%c", static_cast<void *>(in),
          static_cast<void *>(out), name ? name : "", marker);
    return;
  }
  size_t key_length = strlen(key);
  char line[kLineChunk + 1];
  bool copying = true;
  while (Mgets(line, kLineChunk, in, nullptr, nullptr)) {
    if (line[0] == marker) copying = strncmp(line, key, key_length) != 0;
    if (copying && !end_of_data_line(line, in)) dos_puts(out, line);
  }
  finish_copy(in, out);
}

void Mcopy_only(DosFile *in, DosFile *out, const char *name, char marker) {
  char key[kLineChunk + 1];
  snprintf(key, sizeof key, "%c%s%c", marker, name ? name : "", marker);
  Mdump("copy_only look for %s", key);
  if (!in || !out) {
    Muser("Mcopy_only has NULL file: %p,%p,%s,%c", static_cast<void *>(in),
          static_cast<void *>(out), name ? name : "", marker);
    return;
  }
  size_t key_length = strlen(key);
  char line[kLineChunk + 1];
  bool found = false;
  while (Mgets(line, kLineChunk, in, nullptr, nullptr)) {
    if (found && line[0] == marker) break;
    if (!found && strncmp(line, key, key_length) == 0) found = true;
    if (found && !end_of_data_line(line, in)) dos_puts(out, line);
  }
  finish_copy(in, out);
}
