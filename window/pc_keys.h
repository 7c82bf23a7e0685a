// The PC keys the program names, as the BIOS keyboard service gives them: a
// pair of character code and scan code, in hexadecimal.  The character code
// is 0 for function and cursor keys.  read_key returns the character code and
// stores the scan code; stuff_key takes both (window/keyboard.h).
#pragma once

#include "machine/mouse.h"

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

// F1 to F10: (00, 3B) to (00, 44).
inline constexpr PcKey function_key(int number) { return {0x00, 0x3A + number}; }
inline constexpr PcKey kF1 = function_key(1);
inline constexpr PcKey kF2 = function_key(2);
