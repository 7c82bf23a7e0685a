// qxbldg.sh: its fixed part, which runs the steps, and the lines of one run.
#include "make/shell_script.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "machine/command.h"
#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "make/generated_file.h"
#include "make/host_names.h"
#include "make/records.h"
#include "make/report.h"
#include "make/run_state.h"

namespace {

// What every qxbldg.sh holds after its settings: the routines that run the
// steps.  The compiles' ends come back through a FIFO, so the script waits
// for any of them without polling; each step's output goes to a file of its
// own and is shown as one piece when the step has ended.  Every failed step
// is named, with its status, in the line that ends a failed script.
const char kRunner[] = R"SH(qx_aborted=
qx_tmp=
qx_running=0
qx_started=0
qx_failed=0
qx_failures=
case ${QX_JOBS:-} in
'' | 0* | *[!0-9]*) qx_jobs=$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 1) ;;
*) qx_jobs=$QX_JOBS ;;
esac
trap 'if [ -n "$qx_tmp" ]; then rm -rf "$qx_tmp"; fi' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Says a line of a message.
qx_say() {
  printf '%s\n' "$1"
}

# Shows a step's output and adds it to the log.
qx_show() {
  cat "$1"
  cat "$1" >>"$qx_log"
  rm -f "$1"
}

# The directory of the steps' outputs and of the FIFO of the compiles' ends.
qx_start() {
  qx_tmp=$(mktemp -d "${TMPDIR:-/tmp}/qxbldg.XXXXXX") || exit 1
  mkfifo "$qx_tmp/ends" || exit 1
  exec 3<>"$qx_tmp/ends"
}

# Notes a failed step, what it builds and its status; the first failure's
# status is the script's.
qx_note() {
  qx_failures="$qx_failures${qx_failures:+, }$1 (status $2)"
  if [ "$qx_failed" -eq 0 ]; then qx_failed=$2; fi
}

# Ends the script after its failures: the line that names them, and the
# first one's status.
qx_fail() {
  qx_say "Failed: $qx_failures"
  exit "$qx_failed"
}

# One compile, in the background: its output in a file of its own, then its
# number and status to the script.
qx_job() {
  qx_n=$1
  shift
  "$@" >"$qx_tmp/out.$qx_n" 2>&1
  qx_status=$?
  if [ "$qx_status" -ne 0 ]; then : >"$qx_tmp/failed"; fi
  echo "$qx_n $qx_status" >&3
}

# Waits for a compile to end: shows its output, notes a failure.
qx_take() {
  read -r qx_n qx_status <&3 || exit 1
  qx_running=$((qx_running - 1))
  qx_show "$qx_tmp/out.$qx_n"
  if [ "$qx_status" -ne 0 ]; then
    read -r qx_what <"$qx_tmp/what.$qx_n"
    qx_note "$qx_what" "$qx_status"
  fi
}

# A compile (the script, then NAME EXT TEST SOURCE-DIR ...), started once
# fewer than QX_JOBS run; with the test word TEST, none starts after one
# has failed.
qx_compile() {
  if [ -n "$qx_aborted" ]; then return; fi
  if [ -z "$qx_tmp" ]; then qx_start; fi
  while [ "$qx_running" -ge "$qx_jobs" ]; do qx_take; done
  if [ "$qx_test" = TEST ] && [ -e "$qx_tmp/failed" ]; then return; fi
  qx_started=$((qx_started + 1))
  qx_running=$((qx_running + 1))
  printf '%s\n' "${5%/}/$2$3" >"$qx_tmp/what.$qx_started"
  qx_job "$qx_started" "$@" &
}

# The end of the compiles: every one has ended, and none failed.
qx_compiled() {
  while [ "$qx_running" -gt 0 ]; do qx_take; done
  wait
  if [ "$qx_failed" -ne 0 ]; then qx_fail; fi
}

# A library or link step, which must succeed; what it builds comes first.
qx_step() {
  if [ -n "$qx_aborted" ]; then return; fi
  if [ -z "$qx_tmp" ]; then qx_start; fi
  qx_what=$1
  shift
  "$@" >"$qx_tmp/out" 2>&1
  qx_status=$?
  qx_show "$qx_tmp/out"
  if [ "$qx_status" -ne 0 ]; then
    qx_note "$qx_what" "$qx_status"
    qx_fail
  fi
}

# A library step: the script, then LIBRARY-DIR NAME CURRENT-DIR EXT.
qx_library() {
  qx_step "$2$3$5" "$@"
}

# A link step: the script, then EXE-DIR NAME EXT.
qx_link() {
  qx_step "$2$3$4" "$@"
}

qx_main() {
)SH";

// Writes one line (a line break added) into qxbldg.sh when it is open.
void script_line(const std::string &line) {
  // The handle is null once finish_script has closed the script, and a line said then is dropped
  // without a word, so callers need no test of their own.
  if (!the_run.script_file) return;
  dos_puts(the_run.script_file, line.c_str());
  dos_puts(the_run.script_file, "\n");
}

// Anything that comes from a file name, an option or a message passes through here before it joins
// a line; only the fixed words of the script are written bare.
std::string quoted(const std::string &text) { return dos_quote_word(text.c_str()); }

// The extension of a target's full name, from its last dot (empty when it
// has none).
std::string extension(const char *full_name) {
  // Only the last component is searched, so a dot in a directory name is not taken for an
  // extension: C:\LIB.V2\TOOLS gives an empty one.
  std::string name = full_name + dos_last_component(full_name);
  size_t dot = name.rfind('.');
  // The dot stays in the result (MAIN.EXE gives .EXE), because the runner joins name and extension
  // with nothing between them.
  return dot == std::string::npos ? "" : name.substr(dot);
}

// A call line: the routine, the script and its arguments, each quoted.
void call_line(const char *routine, const std::string &master_dir, const char *name,
               const std::vector<std::string> &arguments) {
  // The script's path becomes $1 of the routine and the arguments follow from $2. The routines
  // pick them by number, so their order must match the runner's. master_dir must end in its own
  // separator, as none is added here.
  std::string line = std::string(routine) + " " + quoted(host_path(master_dir + name));
  for (const std::string &argument : arguments) line += " " + quoted(argument);
  script_line(line);
}

}  // namespace

void write_script_header() {
  script_line("#!/bin/sh");
  script_line("# The build steps of qxbldg.bat for this host, written by qxbld: run it with");
  script_line("# sh.  Compiles run up to QX_JOBS at once (default: the cores), each step's");
  script_line("# output kept together, shown and added to the log; the libraries, then the");
  script_line("# links follow once every compile has succeeded.  The first failing step");
  script_line("# ends the script with its status, after a line that names every step");
  script_line("# that failed.");
  std::string log = host_dir(the_run.output_dir) + "makeoutg";
  script_line("qx_log=" + quoted(log));
  // qx_compile compares this with TEST before each start; the test word among a compile's
  // arguments is only handed on to qxcomp.
  script_line("qx_test=" + quoted(the_run.test_word));
  if (!the_run.include_dirs.empty()) {
    // One directory a line: a directory may hold any other character.
    std::string dirs;
    // The line break goes before every directory but the first, so none trails. Inside the quotes
    // it is plain text, and the one assignment spans several lines of the script.
    for (const std::string &dir : the_run.include_dirs) dirs += (dirs.empty() ? "" : "\n") + host_path(dir);
    script_line("QXINCLUDE=" + quoted(dirs));
    script_line("export QXINCLUDE");
  }
  // The fixed part ends with the opening of qx_main, so the settings must be written before it and
  // run at once, while every line written after it belongs to the function's body and waits for
  // the call in finish_script.
  dos_puts(the_run.script_file, kRunner);
  script_say(host_dir(the_run.output_dir) + "qxbldg.sh:" + kQxbldNotice);
  // The modes are ordered: one below kModeDelay gets the notice alone, and an existing log is left
  // as it is.
  if (the_run.run_mode < kModeDelay) return;
  script_line("QXERR=NO");
  script_line("export QXERR");
  // qx_show only appends to the log, so the last run's text has to go first; -f keeps a missing
  // log from being an error.
  script_line("rm -f " + quoted(log));
  if (!the_run.listing_flag) return;
  std::string input_file = host_path(the_run.input_dir + the_run.input_file_name);
  std::string input = quoted(input_file);
  std::string listing = quoted("LISTING of " + input_file);
  script_line("qx_say " + listing);
  // This line creates the log with > and the listing below is added with >>; the other way round
  // the title would wipe the listing.
  script_line("qx_say " + listing + " >" + quoted(log));
  script_line("cat " + input);
  script_line("cat " + input + " >>" + quoted(log));
}

void script_say(const std::string &text) { script_line("qx_say " + quoted(text)); }

void script_compile(const std::string &master_dir, const SourceFile *source) {
  // In the runner these are $2 to $6. qx_compile names a failed compile from $5, $2 and $3: /src/,
  // main and .c give /src/main.c.
  std::vector<std::string> arguments{source->name, source->extension, the_run.test_word, host_path(source->path),
                                     host_path(the_run.output_dir)};
  // The options, up to four, as words of their own.
  std::string options = source->options;
  // Splits at single blanks and skips the empty pieces that runs of blanks leave. "/c  /Zi" gives
  // /c from 0 to 2, nothing at 3, then /Zi from 4 to 7.
  for (size_t start = 0; start < options.size();) {
    // find returns npos after the last blank, the largest size_t, so min turns it into the end of
    // the text.
    size_t end = std::min(options.find(' ', start), options.size());
    if (end > start) arguments.push_back(options.substr(start, end - start));
    start = end + 1;
  }
  call_line("qx_compile", master_dir, "qxcomp", arguments);
}

// Compiles run in the background, so this line must stand after the last of them and before the
// first library call: it waits for all and ends the script if one failed. With no compile started
// it passes straight through.
void script_compiles_end() { script_line("qx_compiled"); }

void script_library(const std::string &master_dir, const LibTarget *lib) {
  // The output directory is $4 here and the extension $5, so the runner names the library from $2,
  // $3 and $5.
  call_line("qx_library", master_dir, "qxlib",
            {host_dir(lib->path), lib->name, host_dir(the_run.output_dir), extension(lib->full_name)});
}

void script_link(const std::string &master_dir, const ExeTarget *exe) {
  // A link gets no output directory, so its extension is $4, one place earlier than a library's.
  call_line("qx_link", master_dir, "qxlink", {host_dir(exe->path), exe->name, extension(exe->full_name)});
}

// The counts come from the flags as the script is written, not from what it does later. They hold
// when shown because a failed step exits before this line is reached.
void script_build_end() {
  int compiled = 0, archived = 0, linked = 0;
  for (const SourceFile *source = the_run.source_list; source; source = source->next) compiled += source->needs_compile;
  for (const LibTarget *lib = the_run.lib_list; lib; lib = lib->next) archived += lib->defined && lib->needs_rebuild;
  for (const ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) linked += exe->needs_link;
  script_say("Processing Complete: compiled " + std::to_string(compiled) + ", archived " + std::to_string(archived) +
             ", linked " + std::to_string(linked) + "; log in " + host_dir(the_run.output_dir) + "makeoutg");
}

void script_display(const std::string &viewer) {
  script_say("Hit enter to display analysis");
  // read fails at the end of input, as with /dev/null for standard input; the || : makes that a
  // success, and the display goes on without an Enter.
  script_line("read -r qx_answer || :");
  if (viewer.empty()) {
    script_say("Unable to find program qxview.exe");
    return;
  }
  std::string card_file = host_dir(the_run.output_dir) + "qxbldg.ht";
  // The viewer runs directly and not through qx_step, so its output stays out of the log and its
  // status does not end the script.
  script_line(quoted(host_path(viewer)) + " " + quoted(card_file) + " 2");
  script_say("Use qxview " + card_file + " 2 to repeat view of analysis");
}

bool finish_script() {
  script_line("}");
  // The fixed part clears qx_aborted, so it is set here, after that and before the call.
  // qx_compile and qx_step then return at once, while qx_say still shows the messages.
  if (the_run.abort_flag) script_line("qx_aborted=1");
  script_line("qx_main");
  if (the_run.abort_flag) script_line("exit 99");
  int closed = commit_generated(the_run.script_file);
  // The handle is dropped whether or not the commit succeeded, so nothing can be written through
  // it afterwards.
  the_run.script_file = nullptr;
  return closed == 0;
}
