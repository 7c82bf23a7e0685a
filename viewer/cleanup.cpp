// ORVcleanup: the program's one orderly termination, for a normal end, a
// fatal error, a signal or the end of keyboard input.  It takes the screen
// down and gives the terminal back before anything is printed, reports why
// the program ends, warns about files left open, closes them and ends with
// status 1 whatever the reason.
#include "viewer/cleanup.h"

#include <cstdio>
#include <cstdlib>

#include "machine/dos_file.h"
#include "machine/face.h"
#include "support/files.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/state.h"
#include "support/strings.h"
#include "viewer/hooks.h"
#include "viewer/start_up.h"
#include "viewer/state.h"
#include "window/mouse.h"
#include "window/screen.h"
#include "window/window.h"

namespace {

// The console's last line ends, after the dots of the trace points passed,
// so that the shell's prompt starts on a line of its own.
void end_console_line() {
  putchar('\n');
  fflush(stdout);
}

void take_down(Window *line) {
  if (line) remove_window(line);
}

// Ends the run with status 1 (at once: without the exit handlers); inside
// a signal handler, where nothing can be unwound, the process itself.
[[noreturn]] void end_program(bool at_once) {
  if (the_viewer.in_signal_handler) {
    if (at_once) _Exit(1);
    exit(1);
  }
  Mend_program(1, at_once);
}

// The key the user presses after the open-file warning.  While a face still
// holds the input (the headless face keeps its key script) the key comes
// from it; once the terminal has been given back, the console is in its
// normal mode and the key is the end of a line (or the end of input).
void wait_for_enter() {
  if (face_is_open()) {
    Mget_key(nullptr);
    return;
  }
  int c;
  while ((c = getchar()) != EOF && c != '\n') {
  }
}

}  // namespace

void ORVcleanup(const char *message) {
  // A fatal error, a signal or the end of input met while terminating (a
  // Ctrl-C at the open-file prompt, a fault in a report) ends the program at
  // once with its reason instead of starting the termination over.
  if (the_viewer.terminating) {
    face_close();
    if (message) printf("\n\n\nTermination:%s", Mcontrols_as_carets(message).c_str());
    end_console_line();
    end_program(true);
  }
  the_viewer.terminating = true;

  SupportState &s = the_support;
  if (s.Mtrace_file) {
    s.Mtrace_all = 1;
    Mdump("ORVcleanup %s, ORVscreen_state %c", message ? message : "ORVcleanup and terminate",
          s.ORVscreen_state);
  }
  if (s.ORVscreen_state == 'W') {
    hide_mouse(1);
    take_down(s.Mtitle_window);
    take_down(s.Mthird_window);
    take_down(s.Mstatus_window);
    show_cursor(1);
    clear_screen(7, 0);
  }
  face_close();
  s.ORVscreen_state = 'T';

  // The reason may quote a card file: its control characters are shown,
  // never sent to the terminal.
  if (message)
    printf("\n\n\nTermination:%s", Mcontrols_as_carets(message).c_str());
  else
    printf("\n\nCompletion of %s.\n", ORVprogram_name);
  if (the_viewer.ORVtrace_name[0]) printf("\nTrace output is in %s", the_viewer.ORVtrace_name);
  if (open_files_report()) {
    printf("\nWarning - FILES WERE OPEN\n");
    printf("\nHit enter to continue");
    fflush(stdout);
    wait_for_enter();
  }
  Mmemory_report();
  if (s.Mtrace_file) {
    dos_flush(s.Mtrace_file);
    commit_handle(dos_fileno(s.Mtrace_file));
  }
  close_all_open_files();
  APPLcleanup(message);
  if (s.Mtrace_file) {
    dos_close(s.Mtrace_file);
    s.Mtrace_file = nullptr;
  }
  end_console_line();
  end_program(false);
}
