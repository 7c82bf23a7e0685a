// The hooks the viewer sets at start-up, seen from the layer that calls
// them: the window layer's adapter detection fixes the named colours of the
// support library.
#include <gtest/gtest.h>

#include <string>

#include "machine/headless_face.h"
#include "support/colours.h"
#include "support/state.h"
#include "window/screen.h"

namespace {

TEST(Hooks, DetectingTheAdapterFixesTheNamedColours) {
  // A monochrome display knows black, normal (7) and bright white only.
  struct Case {
    bool monochrome;
    int16_t blue, yellow, white;
  } cases[] = {{false, 1, 14, 15}, {true, 0, 7, 15}};
  for (const Case &c : cases) {
    std::string error;
    ASSERT_TRUE(headless_start("", nullptr, c.monochrome, &error)) << error;
    init_screen();
    EXPECT_EQ(the_support.colour_blue, c.blue) << c.monochrome;
    EXPECT_EQ(the_support.colour_yellow, c.yellow) << c.monochrome;
    EXPECT_EQ(the_support.colour_white, c.white) << c.monochrome;
    headless_stop();
  }
}

}  // namespace
