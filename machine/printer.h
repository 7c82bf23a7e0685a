// The printer: where its output goes, and a print job sent to it.
// QXPRINTER names a file or device, or a command after a leading '|'; by
// default the print spooler `lp` when it is on the path, else /dev/lp0.
// Opening the printer never makes a file where a device is missing.
#pragma once
#include <cstdio>
#include <string>

// The printer target: a host path, or '|' followed by a command.
std::string printer_target();
// Opens a printer target that is a path for writing as open_for_writing
// does (machine/regular_file.h): a device or a pipe as it stands, a regular
// file emptied.  A path where nothing stands is created as a file only when
// QXPRINTER names it outside /dev, so that a missing printer device is
// never replaced by a file.  Null (errno set) otherwise.
FILE *printer_open_path(const std::string &path);

// A file name of this process's own, in the current directory, for a
// print job while it is written, so that print jobs of programs printing in
// one directory at the same time never write into each other's file.
std::string printer_job_name();

// How a print job ended.
enum class PrintOutcome { printed, no_printer, cancelled };
// Sends the bytes of the open file, from its start, to the printer (the DOS
// device LPT1) and waits until the printer has taken them, its command
// included.  While it waits, Esc or Ctrl-C typed at the terminal cancels the
// job (on the headless face: the script's next key, once the job has run a
// second): the printer's command and all it started are ended.  Other keys
// and clicks typed meanwhile are dropped.  Returns no_printer when the
// printer cannot be opened or did not take the whole job.
PrintOutcome printer_send(int fd);
