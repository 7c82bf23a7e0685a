// The colour file: the input is qxcolor.dat in the current directory, read
// as the viewer reads it at start-up; then the colours are used as the
// viewer uses them: a message, a card with buttons and its status line, a
// form, a card made from a database.
#include "entry/prompts.h"
#include "hypertext/actions.h"
#include "hypertext/engine.h"
#include "support/colours.h"
#include "support/messages.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/viewer_harness.h"

namespace {

const char kCards[] =
    "#A# HT 3 5 10 60 -2 -2\r\n"
    "  Card A goes to #*B*# and #*C*#.\r\n"
    "BEGIN KEY\r\n"
    "F5 Other HT cards.ht B\r\n"
    "#B# HT 4 6 10 60 1 15\r\n"
    "  Card B.\r\n";

const char kDatabase[] = "*One*\r\n&first record\r\n*Two*\r\n&second record\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  viewer_harness_start();
  write_input("cards.ht", kCards);
  write_input("base.dat", kDatabase);
  write_input("qxcolor.dat", data, size);
  viewer_run("Esc Down Enter Esc F5 Esc Esc y Enter Down Enter Esc Esc Esc", [] {
    ORVread_colors();
    Muser("A message in the user's colours");
    orvht("cards.ht", "A");
    Mget_yes_or_no("A question in the form's colours");
    show_database("Index", "base", "dat");
  });
  set_default_colors();
  return 0;
}
