// The analysis of a run as a card file, qxbldg.ht, and the batch file
// qxviewg.bat that shows it in the viewer.  The first card lists the
// targets; buttons lead from targets to their sources and libraries, and
// from sources and includes to every file they include.
#pragma once

// Writes qxbldg.ht (already created) and closes it, then qxviewg.bat; adds
// the hint line to qxbldg.bat when no calls are written.
void write_analysis();

// The closing lines of a run that was not aborted: with /HD the console
// names qxviewg.bat, with /HY qxbldg.bat ends by showing the analysis.
void write_display_lines();
