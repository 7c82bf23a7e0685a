// Messages of a make run and its end.  Every message of the phases goes
// through `report`, which shows it on the console and echoes it into
// qxbldg.bat; parameter errors go to the console only.  Every way out of a
// run (finish_run, the parameter and opening failures, the usage text, a
// program error) throws a RunEnd that run_qxbld catches, so a run ends in one
// place and hands its exit code to main.
#pragma once
#include <string>

// The end of a run, carrying its exit code.
struct RunEnd {
  int code;
};

// Ends the run with the exit code (standard output flushed).
[[noreturn]] void end_run(int code);

// Message levels of `report`.
constexpr int kReportProgress = 0;  // shown only with the detail flag
constexpr int kReportError = 1;     // counted
constexpr int kReportFatal = -1;    // sets the abort flag
constexpr int kReportFinal = -2;    // the final notice
constexpr int kReportNote = 2;      // always shown, no other effect (the /W lines)

// Shows text and data (console "%s%s", batch "echo %s%s", one echo line per
// line of the message, each line's control characters shown as make/
// shown_text shows them); ends the run through finish_run once the abort
// flag is set, unless the level is final.
void report(const char *text, const char *data, int level);

// As report, for a message whose data is a name that may hold a line end
// (a name refused): the message stays one line, its line ends shown too.
void report_name(const char *text, const char *name, int level);

// Prints "QXBLD ERROR - %s%s" on the console (shown as console_line shows
// it) and sets the abort flag.
void parameter_error(const char *message, const char *data);

// Prints one line on the console, a line break added, its control
// characters shown (make/shown_text): for lines that carry a name.
void console_line(const std::string &line);

// Writes one line (a line break added) into qxbldg.bat when it is open.
void batch_line(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Ends the run: final notice after an abort, writes the closing display
// lines and closes the batch file and, with /S, the shell script (each takes
// its name then) and, unless the run was aborted, writes the compilation
// database; exit code 99 after an abort, 22 when the batch file could not be
// written in full, else 24 when the script could not, else 25 when the
// database could not (a file not written in full leaves the old one).  Only
// then, when the run ended well, does the card file take its name (23 when
// it cannot); else the old qxbldg.ht stays as it was.  The output directory
// stays held until the run's files are closed (close_run_files).
[[noreturn]] void finish_run();
