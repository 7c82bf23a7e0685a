#include "machine/signals.h"

#include <signal.h>

#include <cstdlib>

namespace {

void (*float_handler)(int, int) = nullptr;

int fpe_cause(const siginfo_t *info) {
  if (info->si_code <= 0) return FPE_CAUSE_USER;
  switch (info->si_code) {
    case FPE_INTDIV: return FPE_CAUSE_INT_DIVIDE;
    case FPE_INTOVF: return FPE_CAUSE_INTO;
    case FPE_FLTDIV: return FPE_CAUSE_ZERO_DIVIDE;
    case FPE_FLTOVF: return FPE_CAUSE_OVERFLOW;
    case FPE_FLTUND: return FPE_CAUSE_UNDERFLOW;
    case FPE_FLTRES: return FPE_CAUSE_PRECISION;
    case FPE_FLTINV: return FPE_CAUSE_INVALID;
    default: return 0;
  }
}

void on_float(int sig, siginfo_t *info, void *) {
  if (float_handler) float_handler(sig, fpe_cause(info));
}

// A stack of its own for the handlers, so that a stack overflow is caught.
void ensure_alternate_stack() {
  static bool done = false;
  if (done) return;
  done = true;
  static char stack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = stack;
  ss.ss_size = sizeof stack;
  sigaltstack(&ss, nullptr);
}

}  // namespace

void catch_signal(int host_signal, void (*handler)(int)) {
  ensure_alternate_stack();
  struct sigaction sa{};
  sa.sa_handler = handler;
  sa.sa_flags = SA_ONSTACK | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  sigaction(host_signal, &sa, nullptr);
}

void catch_float_signal(void (*handler)(int, int)) {
  ensure_alternate_stack();
  float_handler = handler;
  struct sigaction sa{};
  sa.sa_sigaction = on_float;
  sa.sa_flags = SA_ONSTACK | SA_SIGINFO | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGFPE, &sa, nullptr);
}
