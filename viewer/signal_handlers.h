// The signal handlers: every termination, interrupt, hang-up, abort,
// processor fault and floating-point error ends the program through
// ORVcleanup with a text naming what happened.
#pragma once

// Installs the handlers that end the program through ORVcleanup on a
// termination, interrupt, hang-up, abort, processor fault or floating-point
// error.
void install_signal_handlers();
// Ends the program for a termination, interrupt, abort or processor fault.
void catch_dead(int host_signal);
// Ends the program for a floating-point error, naming its cause first.
void floating_point_handler(int host_signal, int cause);
