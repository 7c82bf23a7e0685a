// The analysis card file qxbldg.ht and the display batch file qxviewg.bat.
#include "make/analysis.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "machine/dos_file.h"
#include "make/disk_file.h"
#include "make/path_lookup.h"
#include "make/records.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/safe_names.h"

namespace {

// Every button stands on a line of its own and names a card of this file.
void button(const char *card) { dos_printf(the_run.card_file, "  #*%s*#\n", card); }

void none() { dos_puts(the_run.card_file, "\n     NONE\n"); }

void header(const char *name, const char *numbers) {
  dos_printf(the_run.card_file, "\n#%s# HT %s\n", name, numbers);
}

void analysis_card() {
  char when[40];
  time_t now = time(nullptr);
  strftime(when, sizeof when, "%a %b %d %H:%M:%S %Y", localtime(&now));
  dos_puts(the_run.card_file, "#QXBLD Analysis# HT 1 1 24 80 3 15\n");
  dos_printf(the_run.card_file, "Run on: %s\n\n", when);
  dos_printf(the_run.card_file, " From #*Input File*# = %s%s\n", the_run.input_dir.c_str(), the_run.input_file_name.c_str());
  dos_puts(the_run.card_file, "\n Processed EXE Targets:\n");
  if (!the_run.exe_list) none();
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) button(exe->full_name);
  dos_puts(the_run.card_file, "\n Processed LIB Targets:\n");
  if (!the_run.lib_list) none();
  for (LibTarget *lib = the_run.lib_list; lib; lib = lib->next)
    if (lib->defined) button(lib->full_name);
}

// The input file, every line behind one blank so that none reads as a
// header, comment or section line.
void input_file_card() {
  dos_puts(the_run.card_file, "\n\n#Input File# HT 3 1 22 80 7 11\n");
  DosFile *input = open_run_file((the_run.input_dir + the_run.input_file_name).c_str(), "r");
  if (!input) return;
  char line[250];
  while (dos_gets(input, line, sizeof line) > 0) dos_printf(the_run.card_file, " %s", line);
  dos_close(input);
}

void target_cards() {
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) {
    header(exe->full_name, "3 1 22 80 2 15");
    dos_puts(the_run.card_file, "\n Contains Source:\n");
    if (!exe->sources) none();
    for (RefCell<SourceFile> *cell = exe->sources; cell; cell = cell->next)
      button(cell->item->full_name);
    dos_puts(the_run.card_file, "\n Using Libraries:\n");
    if (!exe->libraries) none();
    for (RefCell<LibTarget> *cell = exe->libraries; cell; cell = cell->next)
      button(cell->item->full_name);
  }
  for (LibTarget *lib = the_run.lib_list; lib; lib = lib->next) {
    header(lib->full_name, "3 1 22 80 6 14");
    if (!lib->defined) {
      dos_puts(the_run.card_file, "\n\n  NOT DEFINED\n");
      continue;
    }
    dos_puts(the_run.card_file, "\n Contains Source:\n");
    if (!lib->sources) none();
    for (RefCell<SourceFile> *cell = lib->sources; cell; cell = cell->next)
      button(cell->item->full_name);
  }
}

void include_cards() {
  for (SourceFile *source = the_run.source_list; source; source = source->next) {
    header(source->full_name, "3 1 22 80 7 9");
    dos_puts(the_run.card_file, "\n Includes:\n");
    if (!source->includes) none();
    for (RefCell<IncludeFile> *cell = source->includes; cell; cell = cell->next)
      button(cell->item->full_name);
  }
  for (IncludeFile *include = the_run.include_list; include; include = include->next) {
    header(include->full_name, "3 1 22 80 8 11");
    dos_puts(the_run.card_file, "\n Includes:\n");
    if (!include->includes) none();
    for (RefCell<IncludeFile> *cell = include->includes; cell; cell = cell->next)
      button(cell->item->full_name);
  }
}

void write_view_batch(const std::string &card_name) {
  std::string name = the_run.output_dir + "qxviewg.bat";
  DosFile *view = open_run_file(name.c_str(), "w");
  if (!view) report("IO ERROR - Can't write ", name.c_str(), kReportFatal);
  std::string viewer;
  Mlook_for_path_to("qxview.exe", viewer, the_run.program_dir.c_str());
  // The viewer's path becomes a command line of its own.
  if (!viewer.empty() && batch_special(viewer.c_str())) {
    printf("QXBLD ERROR - %s%s\n", kRefusedNameText, viewer.c_str());
    viewer.clear();
  }
  dos_puts(view, "@echo off\n");
  if (viewer.empty())
    dos_puts(view, "echo Unable to find program qxview.exe");
  else
    dos_printf(view, "%s %s 2", viewer.c_str(), card_name.c_str());
  if (dos_close(view) != 0) report("IO ERROR - Can't write ", name.c_str(), kReportFatal);
}

}  // namespace

void write_analysis() {
  std::string card_name = the_run.output_dir + "qxbldg.ht";
  analysis_card();
  input_file_card();
  target_cards();
  include_cards();
  int closed = dos_close(the_run.card_file);
  the_run.card_file = nullptr;
  if (closed != 0) report("IO ERROR - Can't write ", card_name.c_str(), kReportFatal);
  write_view_batch(card_name);
  if (the_run.run_mode == kModeNo) batch_line("echo Use QXVIEW to display analysis in Hypertext");
}

void write_display_lines() {
  if (the_run.analysis_mode == kModeDelay) {
    printf("Use QXVIEWG.bat to Display Include Analysis (%sqxbldg.ht)\n\n", the_run.output_dir.c_str());
  } else if (the_run.analysis_mode == kModeYes) {
    batch_line("echo Hit enter to display analysis");
    batch_line("pause");
    batch_line("call %sqxviewg", the_run.output_dir.c_str());
    batch_line("echo Use QXVIEWG.BAT to repeat view of analysis");
  }
}
