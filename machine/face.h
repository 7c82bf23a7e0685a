// The face the machine shows the user: the terminal face (ncursesw) for
// people, or the headless face (QX_HEADLESS) for tests and scripted runs.
// Nothing above machine/ knows which one is running.
#pragma once

// Chooses the face and takes the screen.  When the terminal cannot address
// the screen, says so in one line on standard error and ends with status 1.
void face_open();
// True while a face holds the screen.
bool face_is_open();
// Gives the user's terminal back as it was (cooked mode, cursor shown, main
// screen).  Safe to call twice and from a signal handler.
void face_close();
// Hands the terminal to an outside command whose output is shown, and takes
// it back afterwards; the caller repaints the whole screen after resuming.
void face_suspend();
void face_resume();

// The reason given when the terminal has gone or the key script is used up.
constexpr const char *kKeyboardInputEnded = "Keyboard input ended";

// The machine layer's hooks: behaviour that only the program above can give.
struct MachineHooks {
  // Set by the program to end through its orderly termination when keyboard
  // input has ended (the terminal is gone, the key script is used up); it
  // should not return.  Unset (or returning), the face gives the terminal
  // back, prints the reason on standard output and ends with status 1.
  void (*input_ended)(const char *reason) = nullptr;
};
extern MachineHooks machine_hooks;

// Within machine: presents the page and waits until input arrives (keys into
// the keyboard buffer, presses to the mouse driver).  When input has ended
// (or a headless run cannot write its screen file) it calls
// machine_hooks.input_ended with the reason; a key wait while that runs
// returns with Enter in the buffer once, a further one ends the process.
void face_wait_for_input();
// Within machine: rings the bell of the terminal face.
void face_bell();
// Within machine: a face has started, so keyboard input flows (again).
void face_input_restart();
