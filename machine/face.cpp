// Choosing the face: the headless one when QX_HEADLESS is set, else the
// terminal on /dev/tty.  Also the one way keyboard input ends.
#include "machine/face.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/headless_face.h"
#include "machine/keyboard_buffer.h"
#include "machine/terminal_face.h"

constinit MachineHooks machine_hooks;

namespace {

// What the faces share: how keyboard input ends.
struct Face {
  // The terminal is given back at exit (registered once).
  bool closes_at_exit = false;
  // Input has ended and the program is on its way out, for this reason.
  bool input_ending = false;
  std::string ending_reason;
  // The one Enter given to a key wait while the program ends.
  bool ending_enter_given = false;
};
Face the_face;

bool set(const char *name) {
  const char *v = getenv(name);
  return v && *v;
}

// Says why the screen cannot be shown, in one line, and ends with status 1.
[[noreturn]] void refuse(const std::string &why) {
  fprintf(stderr, "%s\n", why.c_str());
  exit(1);
}

void close_at_exit() { face_close(); }

// Keyboard input has ended: the program ends through its own termination; a
// key wait during it gets Enter once, and the next one ends the process.
void input_ended(const std::string &reason) {
  Face &f = the_face;
  if (f.input_ending) {
    if (!f.ending_enter_given) {
      f.ending_enter_given = true;
      keyboard_type(0x0D, 0x1C, 0);
      return;
    }
  } else {
    f.input_ending = true;
    f.ending_reason = reason;
    if (machine_hooks.input_ended) machine_hooks.input_ended(f.ending_reason.c_str());
  }
  face_close();
  printf("%s\n", f.ending_reason.c_str());
  fflush(stdout);
  exit(1);
}

}  // namespace

void face_open() {
  if (face_is_open()) return;
  if (!the_face.closes_at_exit) {
    the_face.closes_at_exit = true;
    atexit(close_at_exit);
  }
  bool monochrome = set("NO_COLOR");
  std::string why;
  if (getenv("QX_HEADLESS")) {
    if (!headless_start(getenv("QX_KEYS"), getenv("QX_SCREEN"), monochrome, &why)) refuse(why);
    return;
  }
  const char *term = getenv("TERM");
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) refuse("No terminal to show the screen on (set QX_HEADLESS for a run without one)");
  if (!terminal_open(fd, term, getenv("COLORTERM"), monochrome, set("QX_NOMOUSE"), &why)) {
    close(fd);
    refuse(why);
  }
}

bool face_is_open() { return headless_running() || terminal_is_open(); }

void face_close() {
  if (terminal_is_open()) terminal_close();
}

void face_suspend() {
  if (terminal_is_open()) terminal_suspend();
}

void face_resume() {
  if (terminal_is_open()) terminal_resume();
}

void face_wait_for_input() {
  if (the_face.input_ending) {
    input_ended(the_face.ending_reason);
    return;
  }
  std::string ended = kKeyboardInputEnded;
  bool more = false;
  if (headless_running())
    more = headless_wait_for_input(&ended);
  else if (terminal_is_open())
    more = terminal_wait_for_input();
  if (!more) input_ended(ended);
}

void face_bell() {
  if (terminal_is_open()) terminal_bell();
}

void face_input_restart() {
  the_face.input_ending = false;
  the_face.ending_enter_given = false;
}
