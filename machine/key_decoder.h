// Decoding what a terminal sends into PC keys and mouse presses.  Byte
// sequences (xterm CSI and SS3 forms, the keypad in application mode, rxvt,
// tmux/screen, the Linux console) are looked up in one table; the CSI
// grammar only finds where an unknown sequence ends, so that it is skipped
// whole.  A character of UTF-8 is its code page 437 character (or '?').  Mouse reports (SGR and the older X10 form) give 0-based screen
// (column, row): left presses, and the wheel (buttons 64 and 65).
#pragma once
#include <cstddef>
#include <cstdint>

// What one decoded piece of input stands for.
struct TerminalInput {
  // A key, a left-button press, or neither (kNothing, which a turn of
  // the wheel is too).
  enum Kind { kNothing, kKey, kPress } kind;
  uint8_t character;  // kKey: character code
  uint8_t scan;       // kKey: scan code
  uint8_t shift;      // kKey: shift flags it was typed with
  int column, row;    // kPress: the cell pressed; a turn of the wheel: the pointer's cell
  int wheel;          // turns of the wheel: 1 towards the user (down), -1 away (up), else 0
};

// Decodes the input at the front of bytes[0..n).  Returns the number of bytes
// used, with *out filled (kNothing for a sequence that means nothing here);
// returns 0 when the bytes begin a sequence that is not complete yet and
// more may come.  With no_more set, an incomplete sequence is decoded as far
// as it goes (a lone Esc is the Esc key).
size_t key_decode(const unsigned char *bytes, size_t n, bool no_more, TerminalInput *out);
// Adds a sequence the terminal description names for a key; where it is
// also a built-in row, the built-in row holds.  Returns false when there is
// no room or the sequence is longer than 16 bytes.
bool key_decoder_add(const char *sequence, uint8_t character, uint8_t scan, uint8_t shift);
// Forgets the sequences added.
void key_decoder_clear_added();
// The (character, scan) pair of a printable character on the US layout,
// with the Shift flag for characters typed with Shift.
void key_for_character(uint8_t character, uint8_t *scan, uint8_t *shift);
