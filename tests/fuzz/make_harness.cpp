// Whole qxbld runs for the make fuzz targets, one per input.
#include "tests/fuzz/make_harness.h"

#include <cstdio>

#include "make/run.h"
#include "tests/fuzz/fuzz_target.h"

int make_run() {
  static bool started = false;
  if (!started) {
    started = true;
    fuzz_work_directory();
    // The master batch files the calls are written with.
    for (const char *name : {"qxcomp.bat", "qxlib.bat", "qxlink.bat"}) write_input(name, "rem\r\n");
  }
  fflush(stdout);
  char program[] = "qxbld";
  char analysis[] = "/HY";
  char *argv[] = {program, analysis, nullptr};
  return run_qxbld(2, argv);
}
