// The database conversion: the input is the database base.dat, turned into
// the card file data.tmp, whose index card is then shown, its records
// followed and left.
#include "hypertext/actions.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/viewer_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  viewer_harness_start();
  write_input("base.dat", data, size);
  viewer_run("Down Enter Esc Down Down Enter PgDn Esc Esc Esc",
             [] { show_database("Index", "base", "dat"); });
  return 0;
}
