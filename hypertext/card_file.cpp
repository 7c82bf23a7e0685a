// Reading card files: the header search, the position cache and redirects.
//
// The header search reads a regular file's raw bytes in big chunks and cuts
// them into lines exactly as the engine's 149-byte text-mode line reader
// would (a CR just before an LF belongs to the line end, a line piece holds
// at most 148 characters), so that it finds the same header and leaves the
// file at the same byte offset without copying every line.
#include "hypertext/card_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "hypertext/engine.h"
#include "hypertext/keys.h"
#include "hypertext/threads.h"
#include "machine/dos_file.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/strings.h"

FilePosCell *file_positions = nullptr;

namespace {

// Characters a line piece holds at most, its line end included.
constexpr size_t kPiece = kCardLineSize - 1;
// Raw bytes read at a time.  A static block: the search takes nothing from
// the program's memory budget.
constexpr size_t kChunkSize = size_t{1} << 20;
char chunk[kChunkSize];

// Where a search found its header line.
struct HeaderHit {
  int32_t lines;  // lines read, the header's included
  long start;     // byte offset of the header line
  long end;       // byte offset of the line after it
};

std::string trimmed(const char *text) {
  std::string s = text;
  while (!s.empty() && (s.back() == ' ' || (s.back() >= 9 && s.back() <= 13))) s.pop_back();
  return s;
}

// Copies the text after the search text up to the piece's end (a zero byte
// ends it too, as it ends a line read into a buffer).
void copy_remainder(char *remainder, const char *text, size_t length) {
  size_t n = std::min(length, static_cast<size_t>(kRemainderSize - 1));
  const char *zero = static_cast<const char *>(memchr(text, '\0', n));
  if (zero) n = static_cast<size_t>(zero - text);
  memcpy(remainder, text, n);
  remainder[n] = '\0';
}

// The search over a stream that cannot be read at offsets (a device): line
// by line through the stream itself.
bool find_by_lines(DosFile *file, const std::string &search, char *remainder, HeaderHit *hit) {
  char line[kCardLineSize];
  hit->lines = 0;
  while (dos_gets(file, line, sizeof line) > 0) {
    ++hit->lines;
    if (strncmp(line, search.c_str(), search.size()) == 0) {
      copy_remainder(remainder, line + search.size(), strlen(line + search.size()));
      hit->start = hit->end = -1;
      return true;
    }
  }
  return false;
}

// Searches from the file's current position for the first line piece that
// begins with the search text.  Found: fills the hit and the remainder and
// leaves the file at the next piece.  Not found: leaves the file at its end.
bool find_header(DosFile *file, const std::string &search, char *remainder, HeaderHit *hit) {
  if (dos_length(file) < 0) return find_by_lines(file, search, remainder, hit);
  const int fd = dos_fileno(file);
  const size_t want = search.size();
  long base = dos_tell(file);  // byte offset of chunk[0]
  size_t length = 0, pos = 0;
  bool at_end = false;
  hit->lines = 0;
  for (;;) {
    // Keep a whole piece and its line end in view (and the search text).
    if (!at_end && length - pos < 2 * kCardLineSize + want) {
      memmove(chunk, chunk + pos, length - pos);
      base += static_cast<long>(pos);
      length -= pos;
      pos = 0;
      while (length < kChunkSize) {
        ssize_t got = pread(fd, chunk + length, kChunkSize - length, base + static_cast<long>(length));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
          at_end = true;
          break;
        }
        length += static_cast<size_t>(got);
      }
    }
    if (pos >= length) break;
    const char *piece = chunk + pos;
    const size_t avail = length - pos;
    size_t raw, characters;  // bytes the piece takes in the file; its text without line end
    bool line_end;
    const char *nl = static_cast<const char *>(memchr(piece, '\n', std::min(avail, kPiece + 1)));
    size_t text = 0;
    if (nl) {
      size_t i = static_cast<size_t>(nl - piece);
      text = (i > 0 && piece[i - 1] == '\r') ? i - 1 : i;
    }
    if (nl && text + 1 <= kPiece) {
      raw = static_cast<size_t>(nl - piece) + 1;
      characters = text;
      line_end = true;
    } else {
      raw = characters = std::min(avail, kPiece);
      line_end = false;
    }
    ++hit->lines;
    if (characters >= want && piece[0] == search[0] && memcmp(piece, search.data(), want) == 0) {
      copy_remainder(remainder, piece + want, characters - want);
      if (line_end && strlen(remainder) == characters - want) strcat(remainder, "\n");
      hit->start = base + static_cast<long>(pos);
      hit->end = hit->start + static_cast<long>(raw);
      dos_seek(file, hit->end);
      return true;
    }
    pos += raw;
  }
  dos_seek(file, base + static_cast<long>(length));
  return false;
}

// The search from the file's current position; when that began after the
// start of the file and found nothing, once more from the start (a position
// remembered for the name may belong to another file or an older version).
bool find_header_anywhere(DosFile *file, const std::string &search, char *remainder,
                          HeaderHit *hit) {
  long from = dos_tell(file);
  if (find_header(file, search, remainder, hit)) return true;
  if (from <= 0 || dos_seek(file, 0) != 0) return false;
  return find_header(file, search, remainder, hit);
}

}  // namespace

int32_t ORVfind_card(const char *file_name, DosFile *file, const char *search_text,
                     char *remainder) {
  Mtrace(Mtrace_hypertext, "ORVfind_card %s, %s", file_name, search_text);
  std::string search = trimmed(search_text);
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
  std::string name = trimmed(card_name);
  Mtrace(Mtrace_hypertext, "position_file %s", name.c_str());
  for (FilePosCell *cell = file_positions; cell; cell = cell->next) {
    if (name == cell->card_name) {
      dos_seek(file, cell->position);
      Mtrace(Mtrace_hypertext, "positioned at %ld for %s", static_cast<long>(cell->position),
             name.c_str());
      return 1;
    }
  }
  return 0;
}

void add_read_filepos(int32_t position, const char *card_name) {
  Mtrace(Mtrace_hypertext, "add_read_filepos %ld, %s", static_cast<long>(position), card_name);
  for (FilePosCell *cell = file_positions; cell; cell = cell->next) {
    if (strcmp(cell->card_name, card_name) == 0) {
      cell->position = position;
      return;
    }
  }
  auto *cell = static_cast<FilePosCell *>(ORVcalloc(1, sizeof(FilePosCell)));
  cell->position = position;
  cell->card_name = Mcopyof(card_name);
  file_positions = Mcons(cell, file_positions);
}

int32_t Mhave_card(const char *file, const char *card_name, const char *hint_name) {
  Mtrace(Mtrace_hypertext, "Mhave_card %s, %s", file, card_name);
  std::string name = trimmed(card_name);
  std::string search = "#" + name + "#";
  if (!file_exists(file)) return -1;
  DosFile *stream = open_read_file(file);
  if (!position_file(stream, name.c_str()) && hint_name) position_file(stream, hint_name);
  char remainder[kRemainderSize];
  HeaderHit hit;
  bool found = find_header_anywhere(stream, search, remainder, &hit) && hit.start >= 0;
  Mtrace(Mtrace_hypertext, "found_pos %ld", found ? hit.end : -1L);
  finish_input_file(stream);
  if (!found) return -1;
  add_read_filepos(static_cast<int32_t>(hit.start), name.c_str());
  return static_cast<int32_t>(hit.start);
}

void change_file(CardRecord *request, const char *remainder, int picking) {
  Mtrace(Mtrace_hypertext, "change file,rem -%s-", remainder);
  // The file name is the second word; "CARD" is looked for after it.
  const char *p = Mtrim_front(remainder);
  while (*p && *p != ' ' && *p != '\t') ++p;
  p = Mtrim_front(p);
  const char *name_end = p;
  while (*name_end && *name_end != ' ' && *name_end != '\t') ++name_end;
  std::string name(p, name_end);

  std::string directory;
  if (is_full_path(request->file)) {
    const char *last = strrchr(request->file, '\\');
    directory.assign(request->file, static_cast<size_t>(last + 1 - request->file));
  }
  char path[kPathSize];
  path[0] = '\0';
  if (!name.empty())
    Mlook_for_path_to(name.c_str(), path, sizeof path, directory.empty() ? nullptr : directory.c_str());
  if (path[0] == '\0') {
    Muser("Unable to find file %s (not even from environment)", name.c_str());
    return;
  }
  if (name != path) Mdump("File %s does not exist, using %s", name.c_str(), path);

  const char *card = strstr(name_end, "CARD");
  if (card) card = Mtrim_front(card + 4);
  suppress_next_thread = 1;
  if (card && *card) {
    Mdump("Changed to file %s,card %s", path, card);
    char *pick = ORVshow_ht(new_card(path, card), picking);
    if (picking && pick) Mfree(pick, static_cast<int32_t>(strlen(pick) + 1));
    show_card_key_labels(request, Mstatus_window, request->key_labels);
    Mtrace(Mtrace_hypertext, "change_file returning");
    if (Mtrace_hypertext) list_threads();
  } else {
    orvht(path, request->card_name);
    show_card_key_labels(request, Mstatus_window, request->key_labels);
  }
  suppress_next_thread = 0;
}
