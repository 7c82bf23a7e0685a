// The developer's trace file: "T:" lines under a module switch and "D:" dump
// lines, each preceded by its newline.  A failed write drops the file before
// the fatal error, so that the fatal path writes no further trace.
#include "support/trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "machine/dos_file.h"
#include "support/messages.h"
#include "support/state.h"
#include "window/screen.h"

namespace {

// Flushes the trace file and commits it to disk, so that it survives a
// crash; output that cannot be flushed is a failed write.
void trace_commit(const char *failure) {
  if (dos_flush(the_support.Mtrace_file) != 0) {
    the_support.Mtrace_file = nullptr;
    Mfatal("%s", failure);
  }
  commit_handle(dos_fileno(the_support.Mtrace_file));
}

// Writes the tag and the formatted text; on failure drops the file and ends
// the program with the routine's "Disk may be full" reason.
void trace_line(const char *tag, const char *failure, const char *format, va_list ap) {
  bool ok = dos_puts(the_support.Mtrace_file, tag) == 0;
  if (ok && format && format[0]) {
    va_list again;
    va_copy(again, ap);
    int n = vsnprintf(nullptr, 0, format, ap);
    std::string text(n > 0 ? n : 0, '\0');
    vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    ok = dos_write(the_support.Mtrace_file, text.data(), text.size()) == text.size();
  }
  if (!ok) {
    the_support.Mtrace_file = nullptr;
    Mfatal("%s", failure);
  }
}

}  // namespace

void Mtrace(int16_t module_switch, const char *format, ...) {
  if (!the_support.Mtrace_file) return;
  if (module_switch || the_support.Mtrace_all) {
    va_list ap;
    va_start(ap, format);
    trace_line("\nT:", "Mtrace:Disk may be full", format, ap);
    va_end(ap);
  }
  if (the_support.Mtrace_all) trace_commit("Mtrace:Disk may be full");
}

void Mdump(const char *format, ...) {
  Mtick(' ');
  if (!the_support.Mtrace_file) return;
  va_list ap;
  va_start(ap, format);
  trace_line("\nD:", "MDUMP:Disk may be full", format, ap);
  va_end(ap);
  if (the_support.Mtrace_all) trace_commit("MDUMP:Disk may be full");
}
