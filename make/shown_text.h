// Text from files made fit for the terminal.  A name or a line of a file
// that qxbld shows (on the console, in the echo lines of qxbldg.bat, in the
// messages qxbldg.sh says) must not move the cursor, set the title or clear
// the screen: its control characters show in caret notation, as less and
// cat -v show them, never raw.
#pragma once
#include <string>
#include <string_view>

// The text with each control character shown: 00h..1Fh as ^@..^_ (a tab
// stays a tab) and 7Fh as ^?; a C1 control (80h..9Fh), as a byte of its
// own or in its UTF-8 form, as M-^@..M-^_.  Every other byte, and every
// other UTF-8 character whole, stays as it is.  No form holds a character
// a batch line acts on but the caret, which there only keeps the character
// after it.
std::string shown_text(std::string_view text);
