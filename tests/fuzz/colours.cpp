// The colour file: the input is qxcolor.dat in the current directory, read
// as the viewer reads it at start-up.
#include "support/colours.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/viewer_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  viewer_harness_start();
  write_input("qxcolor.dat", data, size);
  viewer_run("Esc Esc", [] { ORVread_colors(); });
  set_default_colors();
  return 0;
}
