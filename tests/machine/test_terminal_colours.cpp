// The look of a PC attribute on terminals of each colour depth: the PC's own
// colours where the terminal takes them by value or from its fixed palette,
// the terminal's 8 or 16 otherwise, and the monochrome display's modes with
// the cells that must stand out.
#include "machine/terminal_colours.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalColours, ThePcColoursAreTheNearestEntriesOfThe256ColourPalette) {
  // Black to white; light and dark grey are nearer the grey ramp than the
  // cube.
  const int entries[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(pc_colour_256(pc), entries[pc]) << pc;
  EXPECT_EQ(pc_colour_rgb(6), 0xAA5500u);  // brown, not a dark yellow
  EXPECT_EQ(pc_colour_rgb(14), 0xFFFF55u);
}

TEST(TerminalColours, EachDepthDrawsAnAttributeItsWay) {
  struct Case {
    const char *what;
    uint8_t attribute;
    ColourDepth depth;
    bool blinking;
    CellLook look;
  } cases[] = {
      // White on brown; yellow on light blue.
      {"16: the terminal's own", 0x6F, ColourDepth::kSixteen, false, {.foreground = 15, .background = 3}},
      {"8, bright codes", 0x9E, ColourDepth::kEightBright, false, {.foreground = 11, .background = 12}},
      {"8: bright foreground bold, background dark", 0x9E, ColourDepth::kEight, false,
       {.bold = true, .foreground = 3, .background = 4}},
      {"256: the palette", 0x6F, ColourDepth::k256, false, {.foreground = 231, .background = 130}},
      {"direct: the PC's values", 0x6F, ColourDepth::kDirect, false,
       {.foreground = kDirectColour | 0xFFFFFF, .background = kDirectColour | 0xAA5500}},
      // Blinking on: bit 7 blinks and the background is dark.
      {"blinking", 0x9E, ColourDepth::k256, true, {.blink = true, .foreground = 227, .background = 19}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(cell_look(c.attribute, c.depth, c.blinking, false), c.look) << c.what;
}

TEST(TerminalColours, WithoutColoursACellThatMustStandOutIsBoldReverse) {
  struct Case {
    uint8_t attribute;
    CellLook plain, standing_out;
  } cases[] = {
      // The current button's red on green decodes as normal text, black on
      // light grey (the other buttons) as reverse: standing out differs
      // from both.
      {0x24, {}, {.bold = true, .reverse = true}},
      {0x70, {.reverse = true}, {.bold = true, .reverse = true}},
      {0x1F, {.bold = true}, {.bold = true, .reverse = true}},
      {0x01, {.underline = true}, {.bold = true, .reverse = true}},
      // Black on black shows nothing, unless it must stand out.
      {0x00, {.invisible = true}, {.bold = true, .reverse = true}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(cell_look(c.attribute, ColourDepth::kNone, false, false), c.plain) << int(c.attribute);
    EXPECT_EQ(cell_look(c.attribute, ColourDepth::kNone, false, true), c.standing_out)
        << int(c.attribute);
  }
  // The colours do not matter then, at any depth but none.
  EXPECT_EQ(cell_look(0x24, ColourDepth::k256, false, true), cell_look(0x24, ColourDepth::k256, false, false));
}

}  // namespace
