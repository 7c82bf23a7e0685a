// Catching the host's signals for the program's orderly termination.  Every
// handler runs on a stack of its own (so that a stack overflow is still
// reported) and first ends a command that is running (so that its process
// group does not outlive the program), then calls the program's handler.
#include "machine/signals.h"

#include <signal.h>

#include <cstddef>

#include "machine/command.h"

namespace {

// The program's handlers by host signal, its floating-point handler, and
// the stack of their own they run on (set up once).
struct Catching {
  void (*handlers[NSIG])(int);
  void (*float_handler)(int, int);
  bool stack_set;
  alignas(std::max_align_t) char stack[64 * 1024];  // aligned as a stack must be
};
constinit Catching catching{};

// The signals whose default action ends the process (the real-time ones
// apart); stopping signals and those ignored by default are not here.
const int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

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

void on_signal(int sig) {
  command_end_running(sig);
  if (catching.handlers[sig]) catching.handlers[sig](sig);
}

void on_float(int sig, siginfo_t *info, void *) {
  command_end_running(sig);
  if (catching.float_handler) catching.float_handler(sig, fpe_cause(info));
}

// A stack of its own for the handlers, so that a stack overflow is caught.
void ensure_alternate_stack() {
  if (catching.stack_set) return;
  catching.stack_set = true;
  stack_t ss{};
  ss.ss_sp = catching.stack;
  ss.ss_size = sizeof catching.stack;
  sigaltstack(&ss, nullptr);
}

// True when the program has a handler of its own for the signal, or has
// it ignored.
bool handled_here(int host_signal) {
  if (catching.handlers[host_signal] || (host_signal == SIGFPE && catching.float_handler))
    return true;
  struct sigaction current {};
  return sigaction(host_signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
         current.sa_handler == SIG_IGN;
}

}  // namespace

void catch_signal(int host_signal, void (*handler)(int)) {
  if (host_signal <= 0 || host_signal >= NSIG) return;
  ensure_alternate_stack();
  catching.handlers[host_signal] = handler;
  struct sigaction sa{};
  sa.sa_handler = on_signal;
  sa.sa_flags = SA_ONSTACK | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  sigaction(host_signal, &sa, nullptr);
}

void catch_float_signal(void (*handler)(int, int)) {
  ensure_alternate_stack();
  catching.float_handler = handler;
  struct sigaction sa{};
  sa.sa_sigaction = on_float;
  sa.sa_flags = SA_ONSTACK | SA_SIGINFO | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGFPE, &sa, nullptr);
}

void catch_every_ending_signal(void (*handler)(int)) {
  for (int host_signal : kEndingSignals)
    if (!handled_here(host_signal)) catch_signal(host_signal, handler);
  for (int host_signal = SIGRTMIN; host_signal <= SIGRTMAX; ++host_signal)
    if (!handled_here(host_signal)) catch_signal(host_signal, handler);
}
