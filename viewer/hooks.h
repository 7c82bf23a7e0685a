// The display program's hooks: the routines it gives the layers below at
// start-up (each layer's hooks are routine pointers gathered in its hooks
// record, declared in its state header), and the application hooks
// (APPL...) that the shell calls at fixed points, where an application built
// on the library would put its own code.
#pragma once

// Gives the layers below the routines they call upward, before anything
// else runs: the end of keyboard input and Mfatal end in ORVcleanup, the
// screen's adapter fixes the named colours, a form's F1 and the engine's
// mouse reinstallation reach the viewer's routines, the engine's
// C-function table is the viewer's, and every command waits for the
// engine's judgement of the card file whose actions start it.
void install_hooks();

// Called by ORVcleanup near its end with its message (null: normal end).
void APPLcleanup(const char *message);
// Called once at start-up with the trace file name buffer (20 bytes).
void APPLtrace_name(char *buffer);
// Called by floating_point_handler before the program ends.
void APPLfloat_error();
