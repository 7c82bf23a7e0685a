// The threads file: the input is "threads", replayed on the start of the
// viewer over a small card file whose cards lead to each other.
#include "hypertext/threads.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/viewer_harness.h"

namespace {

const char kCards[] =
    "#A# HT 3 5 10 60 1 15\r\n"
    "  Card A goes to #*B*# and #*C*#.\r\n"
    "#B# HT 4 6 10 60 2 15\r\n"
    "  Card B goes to #*C*# and back to #*A*#.\r\n"
    "#C# HT 5 7 10 60 3 15\r\n"
    "  Card C goes to #*Far*#.\r\n"
    "#Far# FILE other.ht CARD D\r\n";

const char kOther[] =
    "#D# HT 6 8 8 50 3 0\r\n"
    "  Card D of the other file, back to #*A*#.\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  viewer_harness_start();
  write_input("cards.ht", kCards);
  write_input("other.ht", kOther);
  write_input("threads", data, size);
  viewer_run("Enter Esc Down Enter Esc Esc Esc Esc Esc Esc", [] { restart_ht("cards.ht", "A"); });
  return 0;
}
