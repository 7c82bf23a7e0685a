// Running the viewer's code once per fuzz input in one process.
//
// The viewer ends through its orderly termination (a fatal card error, the
// end of the key script); here that returns control to the harness, which
// then makes the program's state as at start (the layers' reset), gives the
// heap's blocks back and sets the screen up again for the next input.
// Those ends are documented outcomes.  A run that returns normally but
// leaves a block, a window, an open file or a thread behind is a leak and
// aborts the process.
#pragma once
#include <functional>

// Once per process: the work directory (toolkit home, printer and command
// interpreter that touch nothing outside it), the viewer's hooks, and the
// headless screen set up as the viewer sets it up.
void viewer_harness_start();

// Runs the body on the headless screen with the key script, then resets.
void viewer_run(const char *keys, const std::function<void()> &body);
