// The header search of the card file reader, checked against the line
// reader it stands for.  The search reads a file's raw bytes in big chunks
// and cuts them into lines itself; it must find the same header line, count
// the same lines, give the same remainder and leave the file where reading
// line by line would, also across chunk boundaries and for lines of any
// length.  So the input becomes a large file: its first line names the card,
// the rest is the body, repeated (a multiple of three of the input's length
// repeats it past several chunks), then, for inputs of even length, the
// card's header line at the end.  The card is searched for from the start,
// then once more from where the first search left the file, and its header
// position is asked for as a button's card is.  The file is read as card
// files are: a UTF-8 text file in code page 437, one byte a character.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hypertext/card_file.h"
#include "machine/dos_file.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/viewer_harness.h"

namespace {

constexpr const char *kFile = "search.ht";

struct Found {
  long start = -1;      // where the header line begins
  int32_t lines = 0;
  std::string remainder;
  long after = -1;      // where the file is left
  std::string next;     // the line read from there
};

// The header found reading line by line, as the engine's 149-byte line
// buffer reads, from the offset; on a miss from a later offset, once more
// from the start.
Found by_lines(DosFile *file, long from, const std::string &search) {
  for (long start : {from, 0L}) {
    dos_seek(file, start);
    Found found;
    char line[kCardLineSize];
    for (long at = dos_tell(file); dos_gets(file, line, sizeof line) > 0; at = dos_tell(file)) {
      ++found.lines;
      if (strncmp(line, search.c_str(), search.size()) == 0) {
        found.start = at;
        found.remainder.assign(line + search.size(),
                               strnlen(line + search.size(), kRemainderSize - 1));
        found.after = dos_tell(file);
        if (dos_gets(file, line, sizeof line) > 0) found.next = line;
        return found;
      }
    }
    if (start == 0) break;
  }
  return Found{};
}

Found by_search(DosFile *file, long from, const std::string &search) {
  dos_seek(file, from);
  Found found;
  char remainder[kRemainderSize];
  found.lines = ORVfind_card(kFile, file, search.c_str(), remainder);
  if (found.lines == 0) return Found{};
  found.remainder = remainder;
  found.after = dos_tell(file);
  char line[kCardLineSize];
  if (dos_gets(file, line, sizeof line) > 0) found.next = line;
  return found;
}

void compare(const Found &lines, const Found &search, const char *which) {
  if (lines.lines == search.lines && lines.remainder == search.remainder &&
      lines.after == search.after && lines.next == search.next)
    return;
  fprintf(stderr,
          "==qx-fuzz== the %s search differs from the line reader:\n"
          "  lines %d / %d, left at %ld / %ld\n  remainder \"%s\" / \"%s\"\n"
          "  next line \"%s\" / \"%s\"\n",
          which, lines.lines, search.lines, lines.after, search.after, lines.remainder.c_str(),
          search.remainder.c_str(), lines.next.c_str(), search.next.c_str());
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  viewer_harness_start();
  std::string input(reinterpret_cast<const char *>(data), size);
  size_t end = input.find('\n');
  std::string name;
  for (char c : input.substr(0, end).substr(0, 40))
    if (c != '\r' && c != '#' && c != '\0' && c != '\n') name += c;
  // A name ending in blanks is looked for without them.
  while (!name.empty() && (name.back() == ' ' || (name.back() >= 9 && name.back() <= 13)))
    name.pop_back();
  if (name.empty() || name == "WHOLEFILE") name = "A";
  std::string body = end == std::string::npos ? "" : input.substr(end + 1);
  size_t repeats = 1;
  if (size % 3 == 0 && !body.empty()) repeats = 1 + 400000 / body.size();
  std::string text;
  text.reserve(body.size() * repeats + name.size() + 8);
  for (size_t i = 0; i < repeats; ++i) text += body;
  if (size % 2 == 0) text += "#" + name + "# HT 1 1 5 20 1 15\r\n";
  write_input(kFile, text);

  const std::string search = "#" + name + "#";
  viewer_run("Esc Esc Esc Esc", [&] {
    DosFile *file = dos_open(kFile, "r");
    if (!file) abort();
    dos_read_utf8_text(file);
    Found first_lines = by_lines(file, 0, search);
    Found first = by_search(file, 0, search);
    compare(first_lines, first, "first");
    if (first.after > 0) {
      Found again_lines = by_lines(file, first.after, search);
      Found again = by_search(file, first.after, search);
      compare(again_lines, again, "second");
    }
    dos_close(file);
    const int32_t at = Mhave_card(kFile, name.c_str(), nullptr);
    if (at != first_lines.start) {
      fprintf(stderr, "==qx-fuzz== Mhave_card gives %ld, the line reader %ld\n",
              static_cast<long>(at), first_lines.start);
      abort();
    }
  });
  return 0;
}
