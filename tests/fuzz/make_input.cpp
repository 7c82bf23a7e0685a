// The make input file reader: the input is qxbldin, read by a whole qxbld
// run (targets, sources, libraries, options) in a directory holding a few
// sources and headers the definitions can name.
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/make_harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz_work_directory();
  write_input("MAIN.C", "#include \"defs.h\"\nint main() { return 0; }\n");
  write_input("PART.C", "#include \"defs.h\"\n#include \"part.h\"\n");
  write_input("DEFS.H", "#include \"part.h\"\n");
  write_input("PART.H", "#include \"defs.h\"\n");
  write_input("qxlibsin", "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  write_input("qxbldin", data, size);
  make_run();
  return 0;
}
