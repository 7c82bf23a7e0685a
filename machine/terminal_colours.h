// How the terminal face draws a PC attribute: the look a cell takes on a
// terminal of a given colour depth.  The 16 PC colours (0 black, 1 blue ...
// 6 brown, 7 light grey, 8-15 their bright forms) are, on a terminal of 8 or
// 16 colours, its own (the PC's blue is ANSI 4, its red ANSI 1); on a
// terminal of 8 that is not known to draw the bright ones, bright
// foregrounds show bold and bright backgrounds dark.  On one of 256 colours
// they are the nearest entries of its fixed palette (the colour cube and the
// grey ramp, 16-255), and on a direct-colour one the PC's own values (brown
// is #AA5500), so that the page looks the same whatever the terminal's
// theme.  Without colours the look is a monochrome display's: black on light
// grey reversed, blue on black underlined, other pairs normal, bit 3 bright,
// black on black nothing at all; and a cell that must stand out (its
// attribute marked, machine/page.h) in bold reverse video.
#pragma once
#include <cstdint>

enum class ColourDepth {
  kNone,         // no colours: the monochrome display
  kEight,        // 8 colours, bright foregrounds bold
  kEightBright,  // 8 colours described, the bright ones drawn with their own codes
  kSixteen,      // 16 (or 88) colours
  k256,          // the 256-colour palette
  kDirect,       // colours by their red, green and blue
};

// A colour of a look in direct colour: this bit and 0xRRGGBB.
constexpr int kDirectColour = 0x1000000;

// The look of a cell.  A colour is an index of the terminal's palette (ANSI
// numbering), or kDirectColour with the value; -1 is none, the terminal's
// own default.
struct CellLook {
  bool bold = false, underline = false, blink = false, reverse = false;
  bool invisible = false;  // the character shows as a blank
  int foreground = -1, background = -1;
  bool operator==(const CellLook &) const = default;
};

// The look of an attribute on a terminal of the depth, while attribute bit
// 7 blinks (blinking) or brightens the background; standout for an
// attribute marked to stand out.
CellLook cell_look(uint8_t attribute, ColourDepth depth, bool blinking, bool standout);
// The PC's own value of one of its 16 colours, 0xRRGGBB.
uint32_t pc_colour_rgb(int colour);
// The entry of the 256-colour palette (16-255) nearest a PC colour.
int pc_colour_256(int colour);
