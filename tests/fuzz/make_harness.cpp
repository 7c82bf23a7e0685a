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
    // The master batch files and the shell scripts the calls are written
    // with.
    for (const char *name : {"qxcomp.bat", "qxlib.bat", "qxlink.bat", "qxcomp", "qxlib", "qxlink"})
      write_input(name, "rem\r\n");
  }
  fflush(stdout);
  char program[] = "qxbld";
  char analysis[] = "/HY";
  char explain[] = "/W";
  char script[] = "/S";
  char *argv[] = {program, analysis, explain, script, nullptr};
  return run_qxbld(4, argv);
}
