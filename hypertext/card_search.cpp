// The fast card file reader.  It reads a regular file's raw bytes in big
// chunks and cuts them into lines exactly as the engine's 149-byte
// text-mode line reader would (a CR just before an LF belongs to the line
// end, a line piece holds at most 148 characters), so that it finds the same
// header and leaves the file at the same byte offset without copying every
// line.  Its slow twin, reading line by line, is the fuzz target
// tests/fuzz/card_search.cpp, which checks the two against each other.
#include "hypertext/card_search.h"

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "hypertext/card_file.h"
#include "hypertext/card_window.h"
#include "machine/cp437.h"
#include "machine/dos_file.h"

namespace {

// Characters a line piece holds at most, its line end included.
constexpr size_t kPiece = kCardLineMax;
// Raw bytes read at a time.  A static block: the search takes nothing from
// the program's memory budget.
constexpr size_t kChunkSize = size_t{1} << 17;
// One byte more than a chunk: a test may look one byte past the last.
char chunk[kChunkSize + 1];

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

// Byte offsets below are into chunk; base is the file offset of chunk[0].
struct RawChunk {
  DosFile *file;
  int fd;
  long base;
  size_t length;  // bytes held
  bool at_end;    // nothing more in the file
};

// Keeps the bytes from keep on, moved to the front, and reads more after them;
// the file's text ends at its Ctrl-Z, as text-mode reads end there.
void refill(RawChunk &c, size_t keep) {
  memmove(chunk, chunk + keep, c.length - keep);
  c.base += static_cast<long>(keep);
  c.length -= keep;
  while (c.length < kChunkSize && !c.at_end) {
    ssize_t got = pread(c.fd, chunk + c.length, kChunkSize - c.length, c.base + static_cast<long>(c.length));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      c.at_end = true;
      return;
    }
    size_t text = dos_text_length_in_file(c.fd, c.base + static_cast<long>(c.length),
                                          chunk + c.length, static_cast<size_t>(got));
    c.at_end = text < static_cast<size_t>(got);
    c.length += text;
  }
}

// One bit per byte of chunk[at, at + count), count at most 64: set where a
// line ends.  Sixteen bytes are compared at a time where the processor can;
// finding the line ends is most of what the search costs.
uint64_t line_end_bits(size_t at, size_t count) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  if (count == 64) {
    const __m128i newline = _mm_set1_epi8('\n');
    for (int i = 0; i < 4; ++i) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chunk + at + 16 * i));
      unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
      bits |= static_cast<uint64_t>(found) << (16 * i);
    }
    return bits;
  }
#endif
  for (size_t i = 0; i < count; ++i) bits |= static_cast<uint64_t>(chunk[at + i] == '\n') << i;
  return bits;
}

bool high_bytes(const char *text, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
  return false;
}
bool high_bytes(size_t from, size_t to) { return high_bytes(chunk + from, to - from); }

// A character of the search text that a UTF-8 file's character can stand
// for only when the file has that very byte.
bool same_in_utf8(unsigned char c) {
  return (c >= 0x20 && c < 0x7F && c != '?') || (c >= 0x09 && c <= 0x0D) || c == 0;
}

// One character of a UTF-8 text file at text[0] (n bytes on), as line
// reads deliver it: its code page 437 byte.  Returns the bytes it takes.
size_t utf8_character(const char *text, size_t n, unsigned char *out) {
  unsigned char c = static_cast<unsigned char>(text[0]);
  if (c < 0x80) {
    *out = c;
    return 1;
  }
  char32_t u;
  int length = utf8_decode(reinterpret_cast<const unsigned char *>(text), n, &u);
  *out = length > 0 ? cp437_for_text(u) : '?';
  return length > 0 ? static_cast<size_t>(length) : 1;
}
size_t utf8_character(size_t at, size_t end, unsigned char *out) {
  return utf8_character(chunk + at, end - at, out);
}

// Where the piece that begins at s of the line text chunk[s, text_end)
// ends: kPiece characters at most, bytes or, in a UTF-8 text file, its
// characters.  last: the line's last piece (with a line end after it,
// fewer than kPiece characters; without, at most kPiece).
struct Piece {
  size_t end;
  bool last;
};
Piece cut_piece(const RawChunk &c, size_t s, size_t text_end, bool has_end) {
  size_t bytes = text_end - s;
  if (bytes >= kPiece && high_bytes(s, s + kPiece) && dos_utf8_text(c.file)) {
    size_t at = s, characters = 0;
    unsigned char ignored;
    while (characters < kPiece && at < text_end) {
      at += utf8_character(at, text_end, &ignored);
      ++characters;
    }
    return {at, at == text_end && (!has_end || characters < kPiece)};
  }
  return {s + std::min(bytes, kPiece), has_end ? bytes < kPiece : bytes <= kPiece};
}

// True when the piece chunk[s, e) begins with the search text as line reads
// deliver it; *after is where the piece's text goes on.
bool begins_with(const RawChunk &c, size_t s, size_t e, const std::string &search,
                 size_t *after) {
  const size_t want = search.size();
  bool plain = !high_bytes(s, std::min(e, s + want));
  for (unsigned char ch : search) plain = plain && same_in_utf8(ch);
  if (plain || !dos_utf8_text(c.file)) {
    *after = s + want;
    return e - s >= want && memcmp(chunk + s, search.data(), want) == 0;
  }
  size_t at = s;
  for (unsigned char wanted : search) {
    unsigned char got;
    if (at >= e) return false;
    at += utf8_character(at, e, &got);
    if (got != wanted) return false;
  }
  *after = at;
  return true;
}

// Copies the piece's text chunk[from, e) after the search text into the
// remainder as line reads deliver it.  True when all of it was copied (no
// zero byte ended it).
bool take_remainder(const RawChunk &c, char *remainder, size_t from, size_t e) {
  if (!high_bytes(from, e) || !dos_utf8_text(c.file)) {
    copy_remainder(remainder, chunk + from, e - from);
    return strlen(remainder) == e - from;
  }
  size_t n = 0;
  for (size_t at = from; at < e && n + 1 < static_cast<size_t>(kRemainderSize);) {
    unsigned char got;
    at += utf8_character(at, e, &got);
    if (got == 0) break;
    remainder[n++] = static_cast<char>(got);
    if (at == e) {
      remainder[n] = '\0';
      return true;
    }
  }
  remainder[n] = '\0';
  return from == e;
}

// Looks at the pieces of one line whose text is chunk[start, text_end) (start
// being where a piece begins) and whose line end, when it has one, ends at
// raw_end.  A hit fills the remainder and the hit; every piece is counted.
bool match_line(const RawChunk &c, size_t start, size_t text_end, bool has_end, size_t raw_end,
                const std::string &search, char *remainder, HeaderHit *hit) {
  for (size_t s = start;;) {
    const Piece piece = cut_piece(c, s, text_end, has_end);
    ++hit->lines;
    size_t after;
    if (chunk[s] == search[0] && begins_with(c, s, piece.end, search, &after)) {
      bool whole = take_remainder(c, remainder, after, piece.end);
      if (piece.last && has_end && whole) strcat(remainder, "\n");
      hit->start = c.base + static_cast<long>(s);
      hit->end = c.base + static_cast<long>(piece.last && has_end ? raw_end : piece.end);
      return true;
    }
    if (piece.last) return false;
    s = piece.end;
  }
}

// Searches from the file's current position for the first line piece that
// begins with the search text.  Found: fills the hit and the remainder and
// leaves the file at the next piece.  Not found: leaves the file at its end.
bool find_header(DosFile *file, const std::string &search, char *remainder, HeaderHit *hit) {
  if (dos_length(file) < 0) return find_by_lines(file, search, remainder, hit);
  RawChunk c{file, dos_fileno(file), dos_tell(file), 0, false};
  hit->lines = 0;
  refill(c, 0);
  // A second character that a UTF-8 file may give from other bytes lets
  // only the first one pick the lines to look at.
  const bool loose = !same_in_utf8(static_cast<unsigned char>(search[1]));
  size_t start = 0;    // where the next piece begins
  size_t scanned = 0;  // line ends before this have been handled
  for (;;) {
    // Blocks of 64 bytes, and the last bytes once the file has ended.
    while (scanned + 64 <= c.length || (c.at_end && scanned < c.length)) {
      const size_t count = std::min<size_t>(64, c.length - scanned);
      for (uint64_t bits = line_end_bits(scanned, count); bits; bits &= bits - 1) {
        const size_t nl = scanned + static_cast<size_t>(std::countr_zero(bits));
        // A line of one piece whose first two characters are not the
        // search text's is only counted (the test reads at most one byte
        // past the line end, which the chunk has room for).
        const bool candidate = chunk[start] == search[0] && (loose || chunk[start + 1] == search[1]);
        if (nl - start < kPiece && !candidate) {
          ++hit->lines;
        } else {
          const size_t text_end = nl > start && chunk[nl - 1] == '\r' ? nl - 1 : nl;
          if (match_line(c, start, text_end, true, nl + 1, search, remainder, hit)) {
            dos_seek(file, hit->end);
            return true;
          }
        }
        start = nl + 1;
      }
      scanned += count;
    }
    if (c.at_end) {
      if (start < c.length && match_line(c, start, c.length, false, c.length, search, remainder, hit)) {
        dos_seek(file, hit->end);
        return true;
      }
      dos_seek(file, c.base + static_cast<long>(c.length));
      return false;
    }
    // A line longer than half the chunk: its pieces followed by a byte that
    // is not a line end (chunk[start, scanned) holds none) are whole, so
    // they are settled before reading on.
    if (c.length - start > kChunkSize / 2) {
      for (;;) {
        const Piece piece = cut_piece(c, start, scanned, false);
        if (piece.last || piece.end + 3 > scanned) break;
        if (match_line(c, start, piece.end, false, 0, search, remainder, hit)) {
          dos_seek(file, hit->end);
          return true;
        }
        start = piece.end;
      }
    }
    scanned -= start;
    refill(c, start);
    start = 0;
  }
}

// Bits of chunk[at, at + count), count at most 64, set where a byte that
// may be the first character (bit 20h set, so either case of a letter) is
// followed by one that may be the second or by a button marker's '#' or
// '*', which take no room on the screen: where a row may show the two
// characters one after the other.  Other characters may pass too; the row
// itself decides.
uint64_t pair_bits(size_t at, size_t count, unsigned char first, unsigned char second) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  if (count == 64) {
    const __m128i case_bit = _mm_set1_epi8(0x20);
    const __m128i f = _mm_set1_epi8(static_cast<char>(first));
    const __m128i n = _mm_set1_epi8(static_cast<char>(second));
    const __m128i hash = _mm_set1_epi8('#'), star = _mm_set1_epi8('*');
    for (int i = 0; i < 4; ++i) {
      const char *p = chunk + at + 16 * i;
      __m128i x = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), case_bit);
      __m128i y = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1)), case_bit);
      __m128i b = _mm_or_si128(_mm_cmpeq_epi8(y, n),
                               _mm_or_si128(_mm_cmpeq_epi8(y, hash), _mm_cmpeq_epi8(y, star)));
      unsigned found =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, f), b)));
      bits |= static_cast<uint64_t>(found) << (16 * i);
    }
    return bits;
  }
#endif
  for (size_t i = 0; i < count; ++i) {
    unsigned char x = static_cast<unsigned char>(chunk[at + i]) | 0x20;
    unsigned char y = static_cast<unsigned char>(chunk[at + i + 1]) | 0x20;
    bits |= static_cast<uint64_t>(x == first && (y == second || y == '#' || y == '*')) << i;
  }
  return bits;
}

// Walks the lines of the file from the chunk's base, in file order: visit
// gets each line's text chunk[start, text_end), whether a line end follows
// it and whether the line may hold the pair (pair_bits).  A line too long
// for the chunk comes as its pieces, without line ends.  Stops when visit
// returns false.
template <class Visit>
void walk_lines(RawChunk &c, unsigned char first, unsigned char second, Visit &&visit) {
  refill(c, 0);
  size_t start = 0, scanned = 0;
  bool marked = false;  // the line begun at start may hold the pair
  for (;;) {
    while (scanned + 64 <= c.length || (c.at_end && scanned < c.length)) {
      const size_t count = std::min<size_t>(64, c.length - scanned);
      uint64_t pairs = pair_bits(scanned, count, first, second);
      for (uint64_t ends = line_end_bits(scanned, count); ends; ends &= ends - 1) {
        const int bit = std::countr_zero(ends);
        const size_t nl = scanned + static_cast<size_t>(bit);
        const uint64_t through = bit == 63 ? ~uint64_t{0} : (uint64_t{1} << (bit + 1)) - 1;
        const bool holds = marked || (pairs & through) != 0;
        pairs &= ~through;
        marked = false;
        const size_t text_end = nl > start && chunk[nl - 1] == '\r' ? nl - 1 : nl;
        if (!visit(start, text_end, true, holds)) return;
        start = nl + 1;
      }
      marked = marked || pairs != 0;
      scanned += count;
    }
    if (c.at_end) {
      if (start < c.length) visit(start, c.length, false, marked);
      return;
    }
    if (c.length - start > kChunkSize / 2) {
      for (;;) {
        const Piece piece = cut_piece(c, start, scanned, false);
        if (piece.last || piece.end + 3 > scanned) break;
        if (!visit(start, piece.end, false, true)) return;
        start = piece.end;
      }
    }
    scanned -= start;
    refill(c, start);
    start = 0;
  }
}

// The text of a piece of the file as line reads deliver it.
std::string delivered(const RawChunk &c, const char *raw, size_t n) {
  if (!high_bytes(raw, n) || !dos_utf8_text(c.file)) return std::string(raw, n);
  std::string text;
  for (size_t at = 0; at < n;) {
    unsigned char got;
    at += utf8_character(raw + at, n - at, &got);
    text += static_cast<char>(got);
  }
  return text;
}
std::string delivered(const RawChunk &c, size_t s, size_t e) { return delivered(c, chunk + s, e - s); }

bool begins_key_block(size_t s, size_t e) { return e - s >= 5 && memcmp(chunk + s, "BEGIN", 5) == 0; }

bool is_white(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The header line that starts at byte offset at, as its first piece reads.
std::string header_line(const RawChunk &c, long at) {
  char raw[4 * kPiece];
  ssize_t got = pread(c.fd, raw, sizeof raw, at);
  size_t n = got > 0 ? dos_text_length_in_file(c.fd, at, raw, static_cast<size_t>(got)) : 0;
  const char *end = static_cast<const char *>(memchr(raw, '\n', n));
  if (end) n = static_cast<size_t>(end - raw) - (end > raw && end[-1] == '\r');
  return delivered(c, raw, n).substr(0, kPiece);
}

// A card header line's name (between its first two '#') and the rest of
// it; false for a line with no second '#'.
bool split_header(const std::string &line, std::string *name, std::string *rest) {
  size_t close = line.find('#', 1);
  if (line.empty() || line[0] != '#' || close == std::string::npos) return false;
  *name = line.substr(1, close - 1);
  *rest = line.substr(close + 1);
  return true;
}

// A text card's line as its row shows it: the leading blanks kept, white
// space at the end dropped, a ':' or '.' in the first place a blank, button
// markers gone; empty for a row of only white space.
std::string card_row_text(const std::string &line) {
  size_t column = 0;
  while (column < line.size() && line[column] == ' ') ++column;
  size_t end = line.size();
  while (end > column && is_white(static_cast<unsigned char>(line[end - 1]))) --end;
  if (end == column) return "";
  std::string shown(column, ' ');
  std::string text = line.substr(column, end - column);
  if (column == 0 && (text[0] == ':' || text[0] == '.')) text[0] = ' ';
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, 2, "#*") == 0) {
      size_t close = text.find("*#", at + 2);
      shown += text.substr(at + 2, (close == std::string::npos ? text.size() : close) - at - 2);
      at = close == std::string::npos ? text.size() : close + 2;
    } else {
      size_t open = text.find("#*", at);
      if (open == std::string::npos) open = text.size();
      shown += text.substr(at, open - at);
      at = open;
    }
  }
  return shown;
}

}  // namespace

const char *card_type(const std::string &rest) {
  size_t at = 0;
  while (at < rest.size() && is_white(static_cast<unsigned char>(rest[at]))) ++at;
  if (rest.compare(at, 2, "HT") == 0) return "HT";
  if (rest.compare(at, 4, "DOIT") == 0) return "DOIT";
  if (rest.find("FILE") != std::string::npos) return "FILE";
  return nullptr;
}

bool card_name_reachable(const std::string &name) {
  return name != "WHOLEFILE" && (name.empty() || !is_white(static_cast<unsigned char>(name.back())));
}

std::vector<CardHeader> list_card_headers(DosFile *file) {
  std::vector<CardHeader> headers;
  if (dos_seek(file, 0) != 0 || dos_length(file) < 0) return headers;
  RawChunk c{file, dos_fileno(file), 0, 0, false};
  walk_lines(c, '\n', '\n', [&](size_t start, size_t text_end, bool has_end, bool) {
    for (size_t s = start;;) {
      const Piece piece = cut_piece(c, s, text_end, has_end);
      CardHeader header;
      if (chunk[s] == '#' && split_header(delivered(c, s, piece.end), &header.name, &header.rest)) {
        header.start = c.base + static_cast<long>(s);
        headers.push_back(std::move(header));
      }
      if (piece.last) return true;
      s = piece.end;
    }
  });
  return headers;
}

std::string ascii_folded(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool find_text_card(DosFile *file, long from, long to, long skip, const std::string &text,
                    bool last, CardHeader *hit) {
  if (text.empty() || dos_length(file) < 0 || dos_seek(file, from) != 0) return false;
  const std::string folded = ascii_folded(text);
  // A text of one character marks no line, nor does one whose first two
  // characters a UTF-8 file may give from other bytes: every row is looked at.
  const unsigned char first = static_cast<unsigned char>(folded[0]) | 0x20;
  const unsigned char second =
      folded.size() > 1 ? static_cast<unsigned char>(folded[1]) | 0x20 : '#';
  const bool every_row =
      folded.size() == 1 ||
      (!(same_in_utf8(static_cast<unsigned char>(folded[0])) &&
         same_in_utf8(static_cast<unsigned char>(folded[1]))) &&
       dos_utf8_text(file));
  RawChunk c{file, dos_fileno(file), from, 0, false};

  // The card being read: where its header starts, its rows so far, and
  // whether the rows are still its text and still to be looked at; its
  // header is read only when a row holds the text.
  long card_start = -1;
  int rows = 0;
  bool in_text = false, header_read = false;
  bool found = false;
  auto look_at = [&](size_t s, size_t e, bool holds) {
    const char first_byte = chunk[s];
    if (first_byte == '#') {
      const long at = c.base + static_cast<long>(s);
      if (to >= 0 && at >= to) return false;
      card_start = at;
      rows = 0;
      in_text = at != skip;
      header_read = false;
      return true;
    }
    if (!in_text || first_byte == '!') return true;
    if (first_byte == 'B' && begins_key_block(s, e)) {
      in_text = false;
      return true;
    }
    if (++rows > kMaxCardRows || !(holds || every_row)) return true;
    if (ascii_folded(card_row_text(delivered(c, s, e))).find(folded) == std::string::npos)
      return true;
    if (!header_read) {
      header_read = true;
      CardHeader card;
      std::string line = header_line(c, card_start);
      const char *type = split_header(line, &card.name, &card.rest) ? card_type(card.rest) : nullptr;
      in_text = type && strcmp(type, "HT") == 0 && card_name_reachable(card.name);
      if (in_text) {
        card.start = card_start;
        *hit = card;
      }
    }
    if (!in_text) return true;
    found = true;
    in_text = false;
    return last;
  };
  walk_lines(c, first, second, [&](size_t start, size_t text_end, bool has_end, bool holds) {
    if (text_end - start < kPiece) return look_at(start, text_end, holds);
    for (size_t s = start;;) {
      const Piece piece = cut_piece(c, s, text_end, has_end);
      if (!look_at(s, piece.end, holds)) return false;
      if (piece.last) return true;
      s = piece.end;
    }
  });
  return found;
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

