// One make run, its phases in their fixed order, and the one place where it
// ends.
#include "make/run.h"

#include "make/analysis.h"
#include "make/batch_file.h"
#include "make/explain.h"
#include "make/input_file.h"
#include "make/options.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/scan.h"

namespace {

[[noreturn]] void run_phases(int argc, char **argv) {
  start_run(argc, argv);
  open_run_files();
  read_targets();
  source_phase();
  include_phase();
  if (the_run.run_mode >= kModeDelay) {
    decide_rebuilds();
    if (the_run.explain_flag) explain_rebuilds();
    write_calls();
  }
  if (the_run.analysis_mode >= kModeDelay) write_analysis();
  finish_run();
}

}  // namespace

int run_qxbld(int argc, char **argv) {
  reset_run();
  int code;
  try {
    run_phases(argc, argv);
  } catch (const RunEnd &end) {
    code = end.code;
  }
  close_run_files();
  return code;
}
