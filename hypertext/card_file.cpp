// Reading card files: finding a card's header line from the file's current
// position (through the fast search, hypertext/card_search.h) and the cache
// of remembered header positions that lets a search start at a known header.
#include "hypertext/card_file.h"

#include <cstring>
#include <string>

#include "hypertext/card_search.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/strings.h"

// Header lookups share the_engine.file_positions: Mhave_card searches through find_card_header and
// records the offset it finds, and position_file later moves a file there so that the next search
// begins at that point. A remembered offset is just a starting place, as the header line itself
// must still be matched. ORVfind_card works on a file its caller has opened, from wherever it
// stands, and leaves the cache alone.
int32_t ORVfind_card(const char *file_name, DosFile *file, const char *search_text,
                     char *remainder) {
  Mtrace(Mtrace_hypertext, "ORVfind_card %s, %s", file_name, search_text);
  std::string search = Mtail_trimmed(search_text);
  if (search == "#WHOLEFILE#") {
    strcpy(remainder, kWholeFileHeader);
    return 1;
  }
  HeaderHit hit;
  if (find_header_anywhere(file, search, remainder, &hit)) return hit.lines;
  remainder[0] = '\0';
  Muser("cannot find card %s on file %s", search.c_str(), file_name);
  return 0;
}

int position_file(DosFile *file, const char *card_name) {
  std::string name = Mtail_trimmed(card_name);
  Mtrace(Mtrace_hypertext, "position_file %s", name.c_str());
  for (FilePosCell *cell = the_engine.file_positions; cell; cell = cell->next) {
    if (name == cell->card_name) {
      dos_seek(file, cell->position);
      Mtrace(Mtrace_hypertext, "positioned at %ld for %s", static_cast<long>(cell->position),
             name.c_str());
      return 1;
    }
  }
  return 0;
}

// The name is compared and stored as given, while position_file trims the name it looks up; pass
// it trimmed, or an entry with trailing blanks is never matched.
void add_read_filepos(int32_t position, const char *card_name) {
  Mtrace(Mtrace_hypertext, "add_read_filepos %ld, %s", static_cast<long>(position), card_name);
  for (FilePosCell *cell = the_engine.file_positions; cell; cell = cell->next) {
    if (strcmp(cell->card_name, card_name) == 0) {
      cell->position = position;
      return;
    }
  }
  auto *cell = static_cast<FilePosCell *>(ORVcalloc(1, sizeof(FilePosCell)));
  cell->position = position;
  cell->card_name = Mcopyof(card_name);
  the_engine.file_positions = Mcons(cell, the_engine.file_positions);
}

bool find_card_header(const char *file, const char *card_name, const char *hint_name,
                      HeaderHit *hit) {
  std::string name = Mtail_trimmed(card_name);
  // Trimming comes before the closing '#': "Intro  " is searched as "#Intro#".
  std::string search = "#" + name + "#";
  if (!file_exists(file)) return false;
  DosFile *stream = open_read_file(file);
  // The hint is tried when the card itself is not remembered; with neither known, the search
  // begins at the start of the newly opened file.
  if (!position_file(stream, name.c_str()) && hint_name) position_file(stream, hint_name);
  char remainder[kRemainderSize];
  // The start is read after a successful search, since the caller may pass the hit unset.
  bool found = find_header_anywhere(stream, search, remainder, hit) && hit->start >= 0;
  finish_input_file(stream);
  return found;
}

int32_t Mhave_card(const char *file, const char *card_name, const char *hint_name) {
  Mtrace(Mtrace_hypertext, "Mhave_card %s, %s", file, card_name);
  HeaderHit hit;
  bool found = find_card_header(file, card_name, hint_name, &hit);
  Mtrace(Mtrace_hypertext, "found_pos %ld", found ? hit.end : -1L);
  if (!found) return -1;
  add_read_filepos(static_cast<int32_t>(hit.start), Mtail_trimmed(card_name).c_str());
  return static_cast<int32_t>(hit.start);
}
