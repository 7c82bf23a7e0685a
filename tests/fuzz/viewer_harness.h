// Running the viewer's code once per fuzz input in one process.
//
// The viewer ends through its orderly termination (a fatal card error, the
// end of the key script); here that returns control to the harness, which then puts the
// program back as it was before the input: files closed, the card windows
// gone, every block the input took given back.  Those ends are documented
// outcomes.  A run that returns normally but leaves a block, a window, an
// open file or a thread behind is a leak and aborts the process.
#pragma once
#include <functional>

// Once per process: the work directory (toolkit home, printer and command
// interpreter that touch nothing outside it), the headless screen set up
// as the viewer sets it up.
void viewer_harness_start();

// Runs the body on the headless screen with the key script, then resets.
void viewer_run(const char *keys, const std::function<void()> &body);
