// The terminal face: the page shown on a real terminal through ncursesw, keys
// and mouse presses decoded from what the terminal sends.  Only the cells that
// changed since the last presentation are sent, and of a cell's rendition
// only what differs from the one set.  PC colours (bright backgrounds while
// blinking is off) are drawn as machine/terminal_colours.h tells for the
// terminal's depth: its own 8 or 16, the 256-colour palette's nearest, or
// the PC's own values where COLORTERM is truecolor or 24bit; the monochrome
// adapter, and a terminal without colours, show attributes as normal,
// bright, reverse or underline, and the cells marked to stand out in bold
// reverse.  A larger terminal shows the page centred, the rest blank, and
// takes clicks on the page where they fall on it; one a row short (80 x 24)
// shows rows 1-24, its clicks a row lower on the page, and the title row in
// the window title where its description has one (given back, or cleared,
// when the face lets go or the terminal has its 25 rows again); a smaller
// one shows what fits at its top left and says what is needed.
#pragma once
#include <string>

// Takes the terminal open on fd (read and write) with the terminal type and
// the COLORTERM setting (null when unset; truecolor or 24bit: the terminal
// takes colours by value): raw mode, alternate screen, mouse reporting
// unless without_mouse, the adapter in mode 7 when monochrome.  The terminal face owns fd from then on.  Returns false with
// a one-line reason in *why, before anything is written, when the terminal
// cannot address the screen.
bool terminal_open(int fd, const char *term, const char *colorterm, bool monochrome,
                   bool without_mouse, std::string *why);
// True when a terminal whose description lists 8 colours still draws the
// bright ones with the SGR codes 90-97 and 100-107: the xterm, screen, tmux
// and rxvt families, or any terminal when COLORTERM is set.
bool terminal_bright_codes_known(const char *term, const char *colorterm);
// True when a terminal whose description lists no `rep` still repeats the
// character last written with CSI n b: the tmux family.
bool terminal_repeats_known(const char *term);
// True while the terminal face holds the terminal.
bool terminal_is_open();
// Gives the terminal back as it was (main screen, cursor shown, cooked mode,
// mouse reporting off).  Safe to call twice and from a signal handler.
void terminal_close();
// Gives the terminal back for an outside command, and takes it again; the
// next presentation repaints every cell.
void terminal_suspend();
void terminal_resume();
// Sends the cells that changed, the cursor, and the size notice.
void terminal_present();
// Presents the page and waits until input arrives, putting keys into the
// keyboard buffer and passing presses and turns of the wheel to the mouse
// driver; a resize repaints.
// Returns false when the terminal's input has ended.
bool terminal_wait_for_input();
// Rings the terminal bell.
void terminal_bell();
// Bytes written to the terminal since it was taken.
unsigned long terminal_bytes_written();
