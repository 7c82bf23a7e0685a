// qxbldg.bat: its header, the compile, library and link calls with their
// response files, and the lookup of the master batch files.
#include "make/batch_file.h"

#include <cstdio>

#include "machine/dos_file.h"
#include "make/disk_file.h"
#include "make/generated_file.h"
#include "make/path_lookup.h"
#include "make/records.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/safe_names.h"
#include "make/scan.h"
#include "make/shell_script.h"

namespace {

// Yields only the directory prefix of the master, so the caller writes the bare name straight
// behind it, as in "call %sqxcomp".
std::string find_master_batch(const char *name) { return find_master(std::string(name) + ".bat", false); }

// True when qxbldg.bat makes the calls: every name of the run fits DOS.
bool batch_calls() { return the_run.beyond_dos.empty(); }

// For each source marked for compiling, writes a call to qxbldg.bat when the names fit DOS and a
// step to the script when there is one, then deletes the old object.
void write_compile_lines() {
  for (SourceFile *source = the_run.source_list; source; source = source->next) {
    if (!source->needs_compile) continue;
    std::string dir = source->path;
    dir.resize(dir.rfind('\\'));
    if (batch_calls()) {
      std::string master = find_master_batch("qxcomp");
      batch_line("call %sqxcomp %s %s %s %s %s %s", master.c_str(), source->name, source->extension,
                 the_run.test_word.c_str(), dir.c_str(), the_run.base_dir.c_str(), source->options);
    }
    if (the_run.script_file) script_compile(find_master("qxcomp", true), source);
    // Until the compile step makes it again, a later run finds no object.
    remove_run_file(object_file(source).c_str());
  }
  if (the_run.script_file) script_compiles_end();
}

// Ends the run through finish_run, so callers may use the file pointer after their null check
// without a return of their own.
[[noreturn]] void cannot_write(const char *what, const char *path, const char *name) {
  std::string data = std::string("in ") + path + " for " + name;
  report(what, data.c_str(), kReportFatal);
  finish_run();
}

void close_response(DosFile *file, const char *what, const char *path, const char *name) {
  if (commit_generated(file) != 0) cannot_write(what, path, name);
}

// Writes a response file for each defined library to be rebuilt, then the call that uses it. Only
// members compiled in this run are listed: with A and C changed out of A, B and C in C:\L\, the
// file reads "-+C:\L\OBJ\A &" and, on the next line, "-+C:\L\OBJ\C".
void write_library_lines() {
  static const char what[] = "IO ERROR - Can't write .lbm ";
  for (LibTarget *lib = the_run.lib_list; lib; lib = lib->next) {
    if (!lib->defined || !lib->needs_rebuild) continue;
    std::string name = std::string(lib->path) + lib->name + ".lbm";
    DosFile *file = create_generated(name.c_str(), "w");
    if (!file) cannot_write(what, lib->path, lib->name);
    const char *separator = "";
    for (RefCell<SourceFile> *cell = lib->sources; cell; cell = cell->next) {
      if (!cell->item->needs_compile) continue;
      // With /S a member's object is where the kit's qxcomp puts it, in
      // OBJ beside the member, also when that is not beside the library.
      const char *dir = host_names() ? cell->item->path : lib->path;
      dos_printf(file, "%s-+%sOBJ\\%s", separator, dir, cell->item->name);
      // Set only after an entry is written, so the continuation mark stands between entries and
      // never after the last one.
      separator = " &\n";
    }
    close_response(file, what, lib->path, lib->name);
    if (batch_calls()) {
      std::string master = find_master_batch("qxlib");
      batch_line("call %sqxlib %s %s %s", master.c_str(), lib->path, lib->name, the_run.output_dir.c_str());
    }
    if (the_run.script_file) script_library(find_master("qxlib", true), lib);
  }
}

// Appends the lines of qxlibsin unchanged; false when it does not exist.
bool copy_library_list(DosFile *to) {
  std::string name = the_run.input_dir + "qxlibsin";
  if (!file_exists(name.c_str())) return false;
  DosFile *from = open_run_file(name.c_str());
  if (!from) return false;
  // Continues the library list already in the response file. It is written only once qxlibsin is
  // open, so the list doesn't end in a dangling plus when there is no such file.
  dos_puts(to, " +\n");
  // A longer line arrives in several pieces, which are written back to back and so come out whole.
  char line[256];
  while (dos_gets(from, line, sizeof line) > 0) dos_puts(to, line);
  dos_close(from);
  return true;
}

void write_link_lines() {
  static const char what[] = "IO ERROR - Can't write .exm ";
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) {
    if (!exe->needs_link) continue;
    std::string name = std::string(exe->path) + exe->name + ".exm";
    DosFile *file = create_generated(name.c_str(), "w");
    if (!file) cannot_write(what, exe->path, exe->name);
    const char *separator = "";
    for (RefCell<SourceFile> *cell = exe->sources; cell; cell = cell->next) {
      dos_printf(file, "%s%sobj\\%s.obj", separator, cell->item->path, cell->item->name);
      separator = " +\n";
    }
    dos_printf(file, "\n%s%s,%s%s,", exe->path, exe->name, exe->path, exe->name);
    separator = "";
    for (RefCell<LibTarget> *cell = exe->libraries; cell; cell = cell->next) {
      dos_printf(file, "%s%s", separator, cell->item->full_name);
      separator = "+\n";
    }
    // The result is ignored because qxlibsin is optional.
    copy_library_list(file);
    close_response(file, what, exe->path, exe->name);
    if (batch_calls()) {
      std::string master = find_master_batch("qxlink");
      batch_line("call %sqxlink %s %s", master.c_str(), exe->path, exe->name);
    }
    if (the_run.script_file) script_link(find_master("qxlink", true), exe);
  }
}

}  // namespace

void write_batch_header() {
  batch_line("@echo off");
  batch_line("echo %sQXBLDG.BAT:%s", the_run.output_dir.c_str(), kQxbldNotice);
  // Modes below kModeDelay get just the two lines above; the log and listing lines are left out.
  if (the_run.run_mode < kModeDelay) return;
  batch_line("set QXERR=NO");
  batch_line("if exist %smakeoutg del %smakeoutg", the_run.output_dir.c_str(), the_run.output_dir.c_str());
  if (!the_run.listing_flag) return;
  const char *dir = the_run.input_dir.c_str();
  const char *file = the_run.input_file_name.c_str();
  batch_line("echo LISTING of %s%s", dir, file);
  // The listing goes out twice, to the screen and to the log. The single > starts the log afresh,
  // and the >> below adds to it.
  batch_line("echo LISTING of %s%s>%smakeoutg", dir, file, the_run.output_dir.c_str());
  batch_line("type %s%s", dir, file);
  batch_line("type %s%s>>%smakeoutg", dir, file, the_run.output_dir.c_str());
}

// Looks in the input directory first, so a project's own master wins over the toolkit's; a script
// master may also lie beside the program. Returns the directory, not the file's path, and doesn't
// return at all when the search fails for good.
std::string find_master(const std::string &file_name, bool script) {
  std::string here = the_run.input_dir + file_name;
  if (file_exists(here.c_str())) return the_run.input_dir;
  std::string home = the_run.toolkit_home + file_name;
  if (file_exists(home.c_str())) return the_run.toolkit_home;
  std::string beside = the_run.program_dir + "\\";
  if (script && file_exists((beside + file_name).c_str())) return beside;
  // With a script being written, a missing batch master doesn't end the run: the batch call then
  // names the toolkit directory, though the file was not found there.
  if (!script && the_run.script_file) return the_run.toolkit_home;
  printf("ERROR: Cannot find Master Batch file %s\n", home.c_str());
  printf("Did you run QXINIT? Check environment variable QXKIT\n");
  if (!the_run.script_file)
    printf("On this host qxbld /S also writes qxbldg.sh, a shell script that builds natively: sh qxbldg.sh\n");
  // Set before finish_run, which doesn't come back, so that the run ends as an aborted one.
  the_run.abort_flag = true;
  finish_run();
}

// Writes the steps in the order they depend on each other: compiles make the objects that
// libraries take in, and links use both.
void write_calls() {
  if (!the_run.compile_flag && !the_run.rebuild_flag && !the_run.link_flag) {
    report("Nothing to Compile/Lib/Link", "", kReportError);
    return;
  }
  if (!batch_calls()) {
    // The batch file says why it builds nothing.
    batch_line("echo QXBLDG.BAT makes no calls: DOS cannot carry the name %s", echo_safe(the_run.beyond_dos.c_str()).c_str());
    batch_line("echo Build on this host with QXBLDG.SH: sh qxbldg.sh");
  }
  if (the_run.compile_flag) write_compile_lines();
  if (the_run.rebuild_flag) write_library_lines();
  if (the_run.link_flag) write_link_lines();
  // The log is shown only where calls were written; otherwise the batch file ends with its
  // explanation.
  if (batch_calls()) {
    batch_line("echo Processing Complete: Here follows the LOG:");
    batch_line("%s", "");
    batch_line("type %smakeoutg", the_run.output_dir.c_str());
  }
  if (the_run.script_file) script_build_end();
}
