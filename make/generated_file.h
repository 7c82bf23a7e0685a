// The files a run generates for its user: qxbldg.bat, the response files,
// qxbldg.ht and qxviewg.bat, and any further one.  Each is written under a
// temporary name in its own directory and takes its name only when it is
// complete and committed to disk, so that it is either the whole new file
// or the old one, whatever fails (a full disk, a run that ends early).
// Only a regular file is ever replaced: a name that stands for a device, a
// FIFO, a directory or a link that leads nowhere is not generated.  The
// temporaries that a run killed while writing left behind go when the next
// run first writes in their directory (make/stale_temporaries).
//
// A run holds its output directory while it writes there, so that a second
// run in the same directory waits for the first and never mixes its lines
// with the first's.
#pragma once
#include <string>

struct DosFile;

// One generated file being written (kept in the run record's list).
struct GeneratedFile {
  GeneratedFile *next;
  DosFile *stream;
  int dir;                 // a handle of its directory
  std::string temporary;   // the host names in that directory
  std::string name;
};

// Holds the output directory (a DOS path ending in a backslash) until the
// run's files are closed; while another run holds it, the console is told
// and the run waits.  False when it cannot be held.
bool hold_output_directory(const std::string &dos_dir);

// Starts a generated file of that DOS name in mode "w" or "wb" (as
// dos_open takes them).  Null (errno set) when its directory cannot be
// listed, the name is a device or stands for something that may not be
// replaced, or the temporary cannot be made.
DosFile *create_generated(const char *dos_name, const char *mode);

// Ends a generated file: written out, committed to disk and renamed over
// its name.  0, or -1 when any of it failed: the temporary is removed and
// the old file kept.
int commit_generated(DosFile *file);

// Drops every generated file still being written (the run ended before
// them: the old files stay) and lets go of the output directory.
void discard_generated_files();
