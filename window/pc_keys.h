// The PC keys the program names, as the BIOS keyboard service gives them: a
// pair of character code and scan code, in hexadecimal.  The character code
// is 0 for function and cursor keys.  read_key returns the character code and
// stores the scan code; stuff_key takes both (window/keyboard.h).  Also the
// one test of a key read against a named key, is_key, and the rows of a key
// loop's table of keys with their lookup, which every key loop uses.
#pragma once
#include <cstddef>
#include <cstdint>

#include "machine/mouse.h"
#include "window/keyboard.h"

// One key: (character code, scan code).
struct PcKey {
  int character;
  int scan;
};

inline constexpr PcKey kEsc = {0x1B, 0x01};
inline constexpr PcKey kEnter = {0x0D, 0x1C};
inline constexpr PcKey kBackspace = {0x08, 0x0E};
inline constexpr PcKey kCtrlH = {0x08, 0x23};
inline constexpr PcKey kCtrlP = {0x10, 0x19};
inline constexpr PcKey kCtrlC = {0x03, 0x2E};
inline constexpr PcKey kCtrlZ = {0x1A, 0x2C};
inline constexpr PcKey kUp = {0x00, 0x48};
inline constexpr PcKey kDown = {0x00, 0x50};
inline constexpr PcKey kLeft = {0x00, 0x4B};
inline constexpr PcKey kRight = {0x00, 0x4D};
inline constexpr PcKey kPgUp = {0x00, 0x49};
inline constexpr PcKey kPgDn = {0x00, 0x51};
inline constexpr PcKey kCtrlPgUp = {0x00, 0x84};
inline constexpr PcKey kCtrlPgDn = {0x00, 0x76};
inline constexpr PcKey kCtrlLeft = {0x00, 0x73};
inline constexpr PcKey kCtrlRight = {0x00, 0x74};
inline constexpr PcKey kDel = {0x00, 0x53};
inline constexpr PcKey kHome = {0x00, 0x47};
inline constexpr PcKey kEnd = {0x00, 0x4F};
inline constexpr PcKey kSpace = {0x20, 0x39};

// The keys the mouse driver types for a turn of the wheel (machine/mouse.h).
inline constexpr PcKey kWheelUp = {0x00, kWheelUpScan};
inline constexpr PcKey kWheelDown = {0x00, kWheelDownScan};

// Letters and signs a card reader knows from other text viewers, as the US
// layout types them: q leaves the card, b pages back, / searches, n and N
// find the next and the previous match, g lists the file's cards, h and ?
// show help.
inline constexpr PcKey kLetterQ = {'q', 0x10};
inline constexpr PcKey kLetterB = {'b', 0x30};
inline constexpr PcKey kSlash = {'/', 0x35};
inline constexpr PcKey kLetterN = {'n', 0x31};
inline constexpr PcKey kCapitalN = {'N', 0x31};
inline constexpr PcKey kLetterG = {'g', 0x22};
inline constexpr PcKey kLetterH = {'h', 0x23};
inline constexpr PcKey kQuestionMark = {'?', 0x35};

// The keypad's 8 and 2 with Num Lock on: the digit with the scan code of Up
// and Down.
inline constexpr PcKey kKeypad8 = {'8', 0x48};
inline constexpr PcKey kKeypad2 = {'2', 0x50};

// F1 to F10: (00, 3B) to (00, 44).
inline constexpr PcKey function_key(int number) { return {0x00, 0x3A + number}; }
inline constexpr PcKey kF1 = function_key(1);
inline constexpr PcKey kF2 = function_key(2);

// How a key read is told to be a wanted key.
enum class KeyMatch {
  exact,      // both codes
  character,  // the character code, whatever the scan code
  scan,       // the scan code, whatever the character code
  // The scan code, unless the key gave a character with Num Lock on, as
  // the keypad's digits and point do: so an arrow or Del is itself, a
  // digit is typed.
  cursor,
  shifted,    // the scan code, with the left or the right Shift key held
};

// True when the key last read, (character, scan), is the wanted key as the
// match tells it; the shift and lock flags are those of that key.
inline bool is_key(int character, uint16_t scan, PcKey wanted, KeyMatch match) {
  const bool same_scan = (scan & 0xFF) == wanted.scan;
  switch (match) {
    case KeyMatch::exact: return character == wanted.character && same_scan;
    case KeyMatch::character: return character == wanted.character;
    case KeyMatch::scan: return same_scan;
    case KeyMatch::cursor: return same_scan && (character == 0 || !shift_flags(kNumLock));
    case KeyMatch::shifted: return same_scan && shift_flags(kShiftLeft | kShiftRight) != 0;
  }
  return false;
}

// One row of a key loop's table of keys: the key, how it is told, and the
// loop's action for it.
template <class Action>
struct KeyRow {
  PcKey key;
  KeyMatch match;
  Action action;
};

// The first row of the table that is the key last read, or null.
template <class Action, size_t N>
const KeyRow<Action> *find_key(const KeyRow<Action> (&table)[N], int character, uint16_t scan) {
  for (const KeyRow<Action> &row : table)
    if (is_key(character, scan, row.key, row.match)) return &row;
  return nullptr;
}
