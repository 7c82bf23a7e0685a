// The temporaries of generated files (make/generated_file) that a run left
// behind when it was killed while writing.  A run writes each generated
// file as ".qxbld-PID-N" beside it, PID its process and N a count; the next
// run that writes in that directory removes those whose process is gone.
#pragma once
#include <string>
#include <sys/types.h>

struct DosListing;

// The name of the process's temporary number n.
std::string temporary_name(pid_t pid, unsigned n);

// Removes from the listed directory (dir a handle of it) each regular file
// whose name is exactly one temporary_name makes, once the process that
// made it is gone: no process has its number, or the one that has it
// started after the file was last written (the number was given again, to
// this run too).  Called before the run makes a temporary there, so that
// none of the run's own is listed.
void remove_stale_temporaries(const DosListing &listing, int dir);
