// Running qxbld once per fuzz input in one process.  Every end of a make run
// is an exit (finish_run, the "Program error" and parameter exits); the fuzz
// programs are linked with exit wrapped, so that during a run it returns
// control to the harness; the next run starts from a fresh run record.
#pragma once

// Makes a whole qxbld run in the work directory, on the make input file
// "qxbldin" there, with the analysis written (/HY).  Returns its exit code.
int make_run();
