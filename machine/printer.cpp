// The printer target: what QXPRINTER names, else the print spooler `lp`
// when it is on the command path, else the first parallel printer device.
#include "machine/printer.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace {

bool on_path(const char *program) {
  const char *path = getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

std::string printer_target() {
  const char *setting = getenv("QXPRINTER");
  if (setting && *setting) return setting;
  return on_path("lp") ? "|lp" : "/dev/lp0";
}
