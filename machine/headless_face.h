// The headless face: no terminal.  Keys come from a script, one each time the
// program waits for a key and none is waiting; the page can be read back as
// text rows and attribute rows and is written to a screen file before every
// key wait; the clock is virtual.  The speaker, the mouse cursor and the
// terminal are not touched.
//
// Script: blank-separated key names - Esc Enter Bksp Tab Del Space Up Down
// Left Right Home End PgUp PgDn F1..F10 C-PgUp C-PgDn C-Left C-Right S-Up
// S-Down, C-<letter>, Click:COL,ROW (a left press on that cell), WheelUp and
// WheelDown (a turn of the wheel over the cell of the last click, or the
// page's centre before any), and any other single printable character as
// itself: one of more than a byte (UTF-8) as a terminal's would be, its code
// page 437 character or '?' (machine/key_decoder.h).
#pragma once
#include <string>
#include <vector>

// Starts the headless face with the key script; screen_file (null for none)
// receives the screen before every key wait, written as the files the
// programs write are (machine/regular_file.h).  The adapter is reset (mode 7
// when monochrome), the keyboard buffer emptied, the mouse driver loaded and
// the clock made virtual.  Returns false with the reason in *error (nothing
// started) for a name that is not a key or a screen file that cannot be
// written.
bool headless_start(const char *keys, const char *screen_file, bool monochrome,
                    std::string *error);
// Ends the headless face and puts the machine back as at power-up.
void headless_stop();
// True while the headless face runs.
bool headless_running();
// The page's rows as UTF-8 text, trailing blanks kept.
std::vector<std::string> headless_text_rows();
// The page's rows of attributes, two hexadecimal digits a cell.
std::vector<std::string> headless_attribute_rows();
// The screen in the screen file's form: the text rows, an empty line, the
// attribute rows, each line ending in a newline.
std::string headless_screen();
// Script entries not yet used.
int headless_keys_left();
// Within machine: serves a key wait - writes the screen file, then types the
// next script entry.  Returns false with the reason in *ended when the
// script is used up or the screen file cannot be written.
bool headless_wait_for_input(std::string *ended);
