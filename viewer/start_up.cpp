// The start-up steps between the command line and the screen: the program's
// own path and directory, and the trace file the application may name.
#include "viewer/start_up.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "support/files.h"
#include "support/messages.h"
#include "support/strings.h"
#include "viewer/hooks.h"

char ORVtitle[kShellTextSize] = "Hypertext Display";
const char ORVprogram_name[] = "QXVIEW";
char ORVtrace_name[kTraceNameSize] = "";

// The host gives the executable's real path, so that the kit beside the
// program is found whatever the first argument vector entry says.
void keep_program_path() {
  std::string path = dos_program_path();
  ORVprogram_path = Mcopyof(path.c_str());
  std::string::size_type cut = path.rfind('\\');
  ORVprogram_directory = Mcopyof(path.substr(0, cut == std::string::npos ? 0 : cut).c_str());
}

void open_trace_file() {
  APPLtrace_name(ORVtrace_name);
  if (strnlen(ORVtrace_name, kTraceNameSize) >= kTraceNameSize) {
    printf("\nTrace filename too long %.*s", kTraceNameSize, ORVtrace_name);
    exit(1);
  }
  if (ORVtrace_name[0]) Mtrace_file = dos_open(ORVtrace_name, "w");
}
