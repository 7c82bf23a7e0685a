// Where the printer's output goes: QXPRINTER names a file or device, or a
// command after a leading '|'; by default the spooler `lp` when it is on the
// path, else /dev/lp0.
#pragma once
#include <string>

// The printer target: a host path, or '|' followed by a command.
std::string printer_target();
