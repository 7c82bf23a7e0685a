// The card file reader: the input is a card file; the card asked for is the
// one named by the input's first header line ("A" when it has none).  Its
// position is found and remembered, then the card is shown as the viewer
// shows it (header, measuring, rows and buttons, key block, redirects and
// action bodies), then moved about in: buttons followed by key and mouse,
// the card paged, panned and printed, its own function keys pressed (on the
// keyboard and on the status line), and left with Esc.
// Inputs of odd length run in 48 KB of memory, so that small cards reach the
// paths of a card too large for memory too; inputs whose length is a multiple
// of three are shown for picking a button.
#include <string>

#include "hypertext/card_file.h"
#include "hypertext/engine.h"
#include "machine/heap.h"
#include "support/strings.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/viewer_harness.h"

namespace {

std::string first_card_name(const std::string &text) {
  size_t line = 0;
  while (line < text.size()) {
    size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    if (text[line] == '#') {
      size_t close = text.find('#', line + 1);
      if (close != std::string::npos && close < end) return text.substr(line + 1, close - line - 1);
    }
    line = end + 1;
  }
  return "A";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  viewer_harness_start();
  write_input("cards.ht", data, size);
  std::string text(reinterpret_cast<const char *>(data), size);
  std::string name = first_card_name(text.substr(0, text.find('\0')));
  heap_set_budget_kb(size % 2 ? 48 : 640);
  const char *keys =
      "Down Enter Down Enter PgDn Right F2 Esc F5 Esc F6 Esc Click:12,4 Esc Click:30,24 Esc "
      "Esc Esc Esc Esc";
  viewer_run(keys, [&] {
    Mhave_card("cards.ht", name.c_str(), nullptr);
    if (size % 3 == 0) {
      if (char *pick = ORVpick("cards.ht", name.c_str())) Mfree_copy(pick);
    } else {
      orvht("cards.ht", name.c_str());
    }
  });
  heap_set_budget_kb(640);
  return 0;
}
