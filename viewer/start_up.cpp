// The start-up steps between the command line and the screen: the program's
// own path and directory, and the trace file the application may name.
#include "viewer/start_up.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "support/files.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "viewer/hooks.h"
#include "viewer/state.h"

const char ORVprogram_name[] = "QXVIEW";

// The host gives the executable's real path, so that the kit beside the
// program is found whatever the first argument vector entry says.
void keep_program_path() {
  std::string path = dos_program_path();
  the_support.ORVprogram_path = Mcopyof(path.c_str());
  std::string::size_type cut = path.rfind('\\');
  the_support.ORVprogram_directory =
      Mcopyof(path.substr(0, cut == std::string::npos ? 0 : cut).c_str());
}

void open_trace_file() {
  char *name = the_viewer.ORVtrace_name;
  APPLtrace_name(name);
  if (strnlen(name, kTraceNameSize) >= kTraceNameSize) {
    printf("\nTrace filename too long %.*s", kTraceNameSize, name);
    Mend_program(1);
  }
  if (name[0]) the_support.Mtrace_file = dos_open(name, "w");
}
