#include "tests/fuzz/make_harness.h"

#include <cstdio>
#include <cstdlib>

#include "make/run.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// The exit of a run, carrying its code.
struct RunExit {
  int code;
};

bool in_run = false;

}  // namespace

extern "C" [[noreturn]] void __real_exit(int code);

// exit as the make code sees it in the fuzz programs.
extern "C" [[noreturn]] void __wrap_exit(int code) {
  if (!in_run) __real_exit(code);
  in_run = false;
  throw RunExit{code};
}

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
  int code = -1;
  in_run = true;
  try {
    run_qxbld(2, argv);
  } catch (const RunExit &end) {
    code = end.code;
  }
  in_run = false;
  return code;
}
