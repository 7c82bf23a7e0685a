// Catching the host's signals for the toolkit's orderly termination.  The
// handlers are told the host signal; floating-point errors also get the
// cause as the DOS run-time library numbered it.
#pragma once

// DOS's floating-point causes, from the host's codes.
enum FpeCause {
  FPE_CAUSE_INTO = 126,        // INTO with the overflow flag set (integer overflow)
  FPE_CAUSE_INT_DIVIDE = 127,  // integer divide by zero
  FPE_CAUSE_INVALID = 129,     // invalid operation
  FPE_CAUSE_ZERO_DIVIDE = 131, // floating-point divide by zero
  FPE_CAUSE_OVERFLOW = 132,    // numeric overflow
  FPE_CAUSE_UNDERFLOW = 133,   // numeric underflow
  FPE_CAUSE_PRECISION = 134,   // precision (inexact result)
  FPE_CAUSE_USER = 140,        // raised by a program, not by the processor
};

// Installs a handler for a host signal (SIGINT, SIGTERM, SIGABRT, SIGILL,
// SIGSEGV, SIGHUP, ...); it runs on its own stack, so a stack overflow can
// still be reported, after a command that is running has been ended.
void catch_signal(int host_signal, void (*handler)(int host_signal));
// Installs the floating-point handler, told the signal and the DOS cause.
void catch_float_signal(void (*handler)(int host_signal, int cause));
// Installs the handler for every other signal whose default action would end
// the process (SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, SIGBUS, the real-time
// signals, ...) and that the program neither catches with the routines above
// nor ignores, so that no signal ends the program without its termination.
void catch_every_ending_signal(void (*handler)(int host_signal));
