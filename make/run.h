// One run of qxbld: its phases in their fixed order.
#pragma once

// From a fresh run record: options, opening, targets, source and include
// scans, the decisions and calls (run mode at least D), the analysis
// (analysis mode at least D), and finish_run.  Every way out of the run ends
// here; returns the run's exit code, with the files the run left open closed.
int run_qxbld(int argc, char **argv);
