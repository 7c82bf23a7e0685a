// The make run's line reader, checked against dos_gets, the text stream it
// stands for (with a lone CR ending a line as LF does): the same pieces of
// the same bytes for every line end (CR LF, LF, a lone CR), zero bytes, a
// Ctrl-Z that ends the text, lines longer than the buffer, and reads that
// fall across the reader's refills.  The input's first byte picks a buffer
// size; the rest is the file, repeated (for inputs whose length is a multiple
// of three) past the reader's first 64 KB.
#include <cstdlib>
#include <string>

#include "make/text_lines.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/make/line_pieces.h"

namespace {

constexpr const char *kFile = "lines.txt";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz_work_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  size_t buffer = 2 + data[0] % 200;
  std::string body(reinterpret_cast<const char *>(data) + 1, size - 1);
  std::string file = body;
  if (size % 3 == 0 && !body.empty())
    while (file.size() <= kTextBuffer + 300) file += body;
  write_input(kFile, file);
  if (pieces_by_text_lines(kFile, buffer) != pieces_by_dos_gets(kFile, buffer)) abort();
  return 0;
}
