// The look of a PC attribute on a terminal, by its colour depth.
#include "machine/terminal_colours.h"

#include <array>

namespace {

// The VGA's values of the 16 text colours.
constexpr uint32_t kPcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The ANSI colour of a PC colour number (the PC has blue at 1 and red at 4).
int ansi_colour(int pc) {
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pc & 7] + (pc & 8);
}

// The value of an entry of the 256-colour palette: 16-231 the 6 x 6 x 6
// cube, 232-255 the grey ramp.
constexpr uint32_t palette_rgb(int entry) {
  constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (entry >= 232) {
    uint32_t grey = static_cast<uint32_t>(8 + 10 * (entry - 232));
    return grey << 16 | grey << 8 | grey;
  }
  int cube = entry - 16;
  return static_cast<uint32_t>(kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 |
                               kLevels[cube % 6]);
}

constexpr int squared_distance(uint32_t a, uint32_t b) {
  int distance = 0;
  for (int shift : {16, 8, 0}) {
    int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    distance += d * d;
  }
  return distance;
}

// The colour the terminal is told for a PC colour at the depth.
int terminal_colour(int pc, ColourDepth depth) {
  if (depth == ColourDepth::k256) return pc_colour_256(pc);
  if (depth == ColourDepth::kDirect) return kDirectColour | static_cast<int>(pc_colour_rgb(pc));
  return ansi_colour(pc);
}

// The monochrome display's look.
CellLook monochrome_look(uint8_t attribute, bool blinking, bool standout) {
  CellLook look;
  look.blink = blinking && (attribute & 0x80);
  if (standout) {
    look.bold = look.reverse = true;
    return look;
  }
  int foreground = attribute & 7, background = attribute >> 4 & 7;
  look.reverse = foreground == 0 && background == 7;
  look.underline = foreground == 1 && background == 0;
  look.bold = (attribute & 8) != 0;
  look.invisible = (attribute & 0x77) == 0;
  return look;
}

}  // namespace

uint32_t pc_colour_rgb(int colour) { return kPcRgb[colour & 15]; }

int pc_colour_256(int colour) {
  static constexpr std::array<int, 16> kNearest = [] {
    std::array<int, 16> entries{};
    for (int pc = 0; pc < 16; ++pc) {
      int best = 16;
      for (int entry = 17; entry < 256; ++entry)
        if (squared_distance(palette_rgb(entry), kPcRgb[pc]) <
            squared_distance(palette_rgb(best), kPcRgb[pc]))
          best = entry;
      entries[pc] = best;
    }
    return entries;
  }();
  return kNearest[colour & 15];
}

CellLook cell_look(uint8_t attribute, ColourDepth depth, bool blinking, bool standout) {
  if (depth == ColourDepth::kNone) return monochrome_look(attribute, blinking, standout);
  CellLook look;
  look.blink = blinking && (attribute & 0x80);
  int foreground = attribute & 15;
  int background = attribute >> 4 & (blinking ? 7 : 15);
  if (depth == ColourDepth::kEight) {
    look.bold = (foreground & 8) != 0;
    foreground &= 7;
    background &= 7;
  }
  look.foreground = terminal_colour(foreground, depth);
  look.background = terminal_colour(background, depth);
  return look;
}
