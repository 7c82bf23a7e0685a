// qxbld: the toolkit's make utility for C programs.  It reads the make input
// file, time-stamps targets, sources and includes, and writes qxbldg.bat with
// the compile, library and link calls (and, on request, the analysis card
// file); it never runs the batch file itself.
#include "make/analysis.h"
#include "make/batch_file.h"
#include "make/input_file.h"
#include "make/options.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/scan.h"

int main(int argc, char **argv) {
  start_run(argc, argv);
  open_run_files();
  read_targets();
  source_phase();
  include_phase();
  if (run_mode >= mode_delay) {
    decide_rebuilds();
    write_calls();
  }
  if (analysis_mode >= mode_delay) write_analysis();
  finish_run();
}
