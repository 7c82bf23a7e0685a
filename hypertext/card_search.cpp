// The fast header search.  It reads a regular file's raw bytes in big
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
#include "machine/dos_file.h"

namespace {

// Characters a line piece holds at most, its line end included.
constexpr size_t kPiece = kCardLineMax;
// Raw bytes read at a time.  A static block: the search takes nothing from
// the program's memory budget.
constexpr size_t kChunkSize = size_t{1} << 17;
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
  int fd;
  long base;
  size_t length;  // bytes held
  bool at_end;    // nothing more in the file
};

// Keeps the bytes from keep on, moved to the front, and reads more after them.
void refill(RawChunk &c, size_t keep) {
  memmove(chunk, chunk + keep, c.length - keep);
  c.base += static_cast<long>(keep);
  c.length -= keep;
  while (c.length < kChunkSize) {
    ssize_t got = pread(c.fd, chunk + c.length, kChunkSize - c.length, c.base + static_cast<long>(c.length));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      c.at_end = true;
      return;
    }
    c.length += static_cast<size_t>(got);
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

// Looks at the pieces of one line whose text is chunk[start, text_end) (start
// being where a piece begins) and whose line end, when it has one, ends at
// raw_end.  A hit fills the remainder and the hit; every piece is counted.
bool match_line(const RawChunk &c, size_t start, size_t text_end, bool has_end, size_t raw_end,
                const std::string &search, char *remainder, HeaderHit *hit) {
  const size_t want = search.size();
  for (size_t s = start;; s += kPiece) {
    const size_t text = std::min(text_end - s, kPiece);
    // The last piece holds the line end with at most 147 characters.
    const bool last = has_end ? text_end - s < kPiece : text_end - s <= kPiece;
    ++hit->lines;
    if (text >= want && chunk[s] == search[0] && chunk[s + 1] == search[1] &&
        memcmp(chunk + s, search.data(), want) == 0) {
      copy_remainder(remainder, chunk + s + want, text - want);
      if (last && has_end && strlen(remainder) == text - want) strcat(remainder, "\n");
      hit->start = c.base + static_cast<long>(s);
      hit->end = c.base + static_cast<long>(last && has_end ? raw_end : s + text);
      return true;
    }
    if (last) return false;
  }
}

// Searches from the file's current position for the first line piece that
// begins with the search text.  Found: fills the hit and the remainder and
// leaves the file at the next piece.  Not found: leaves the file at its end.
bool find_header(DosFile *file, const std::string &search, char *remainder, HeaderHit *hit) {
  if (dos_length(file) < 0) return find_by_lines(file, search, remainder, hit);
  RawChunk c{dos_fileno(file), dos_tell(file), 0, false};
  hit->lines = 0;
  refill(c, 0);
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
        const bool candidate = chunk[start] == search[0] && chunk[start + 1] == search[1];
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
      for (; scanned - start > kPiece; start += kPiece)
        if (match_line(c, start, start + kPiece, false, 0, search, remainder, hit)) {
          dos_seek(file, hit->end);
          return true;
        }
    }
    scanned -= start;
    refill(c, start);
    start = 0;
  }
}

}  // namespace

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

