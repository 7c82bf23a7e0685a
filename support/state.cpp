// The support library's record, its hooks, and its reset.
#include "support/state.h"

#include "machine/dos_file.h"
#include "window/state.h"

// Holds the shared record and its hooks; a reset closes the files first, because overwriting the
// record loses the trace file and the table.
SupportState the_support;
SupportHooks support_hooks;

void reset_support() {
  SupportState &s = the_support;
  if (s.Mtrace_file) dos_close(s.Mtrace_file);
  for (OpenFile *entry = s.open_file_table; entry; entry = entry->next) {
    if (entry->operation == 'r')
      dos_close(entry->stream);
    else
      dos_abandon(entry->stream);
  }
  s = SupportState{};
  reset_windows();
}
