// The signal handlers: every termination, interrupt, hang-up, abort,
// processor fault and floating-point error ends the program through
// ORVcleanup with a text naming what happened; any other signal that would
// end the process ends it the same way.
#include "viewer/signal_handlers.h"

#include <csignal>
#include <cstdio>

#include "machine/signals.h"
#include "support/messages.h"
#include "support/state.h"
#include "viewer/cleanup.h"
#include "viewer/hooks.h"
#include "viewer/state.h"

void install_signal_handlers() {
  catch_signal(SIGTERM, catch_dead);
  catch_signal(SIGINT, catch_dead);
  catch_signal(SIGHUP, catch_dead);
  catch_signal(SIGABRT, catch_dead);
  catch_signal(SIGILL, catch_dead);
  catch_signal(SIGSEGV, catch_dead);
  catch_float_signal(floating_point_handler);
  catch_every_ending_signal(catch_dead);
}

void catch_dead(int host_signal) {
  the_viewer.in_signal_handler = true;
  the_support.Mtrace_all = 1;
  switch (host_signal) {
    case SIGINT: ORVcleanup("Ctl C");
    case SIGILL: ORVcleanup("illegal instruction");
    case SIGSEGV: ORVcleanup("Segment violation");
    case SIGTERM: ORVcleanup("SIGTERM ??exit");
    // The terminal has gone away: ended as a termination request is.
    case SIGHUP: ORVcleanup("SIGHUP terminal gone");
    case SIGABRT: ORVcleanup("abort");
    default: ORVcleanup("Unknown trigger of catch_dead");
  }
}

void floating_point_handler(int host_signal, int cause) {
  the_viewer.in_signal_handler = true;
  the_support.Mtrace_all = 1;
  Mserious("Floating point error");
  if (host_signal != SIGFPE) {
    char reason[40];
    snprintf(reason, sizeof reason, "fpe sig %d unknown", host_signal);
    ORVcleanup(reason);
  }
  switch (cause) {
    case FPE_CAUSE_INTO: Mok("INTO with OF flag set"); break;
    case FPE_CAUSE_INT_DIVIDE: Mok("Integer divide"); break;
    case FPE_CAUSE_INVALID: Mok("Invalid operation"); break;
    case FPE_CAUSE_ZERO_DIVIDE: Mok("Zero divide"); break;
    case FPE_CAUSE_OVERFLOW: Mok("Numeric overflow"); break;
    case FPE_CAUSE_PRECISION: Mok("Precision"); break;
    case FPE_CAUSE_USER: Mok("user raise"); break;
    default: break;
  }
  APPLfloat_error();
  ORVcleanup("floating point");
}
