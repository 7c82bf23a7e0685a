// The include-line scanner: the input is a C source and also each header it
// may name (a.h, b.h, and sub\c.h), scanned by a whole qxbld run whose make
// input file builds one program from that source.
#include <sys/stat.h>

#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/make_harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz_work_directory();
  mkdir("SUB", 0700);
  write_input("qxbldin", "PROG.EXE MAIN.C ;\nPARTS.LIB PART.C ;\n");
  write_input("qxlibsin", "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  for (const char *name : {"MAIN.C", "PART.C", "A.H", "B.H", "SUB/C.H"}) write_input(name, data, size);
  make_run();
  return 0;
}
