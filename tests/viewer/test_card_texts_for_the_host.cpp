// Texts that leave a card file for the host in whole headless runs: a BAT
// command line, the file name of a key and of a redirect.  A UTF-8 card file
// is read in code page 437; what it hands to the host is UTF-8 again, as the
// file was written.  A code page 437 card file hands over its bytes.
#include <gtest/gtest.h>

#include <string>

#include "tests/machine/temp_tree.h"
#include "tests/viewer/run_qxview.h"

namespace {

// The first card: a button to an action card, a button to a redirect, and
// F5 to a card of the other file; "é" is written as `e_acute` gives it.
std::string cards(const std::string &e_acute) {
  std::string resume = "r" + e_acute + "sum" + e_acute + ".ht";
  return "#QXBLD Documentation# HT 2 5 10 50 1 15\r\n"
         "  #*Run*# and #*Elsewhere*#\r\n"
         "BEGIN KEY\r\n"
         "F5 Other HT " + resume + " Keyed\r\n"
         "#Run# DOIT\r\n"
         "BAT echo caf" + e_acute + " > out.txt\r\n"
         "#Elsewhere# FILE " + resume + " CARD Redirected\r\n";
}

const char kOtherFile[] =
    "#Keyed# HT 12 10 4 40 2 15\r\n"
    "  The card of the key.\r\n"
    "#Redirected# HT 12 10 4 40 3 15\r\n"
    "  The card of the redirect.\r\n";

TEST(CardTextsForTheHost, AUTF8CardFileHandsOverUTF8AndACodePage437FileItsBytes) {
  struct Case {
    const char *what;
    std::string e_acute;  // "é" in the file's encoding, and so in the host's names
  } cases[] = {{"UTF-8", "\xC3\xA9"}, {"code page 437", "\x82"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempTree t;
    t.write("cards.ht", cards(c.e_acute));
    t.write("r" + c.e_acute + "sum" + c.e_acute + ".ht", kOtherFile);
    struct Step {
      const char *keys, *shown;
    } steps[] = {
        {"Enter", "Run and Elsewhere"},
        {"F5", "The card of the key."},
        {"Down Enter", "The card of the redirect."},
    };
    for (const Step &s : steps) {
      SCOPED_TRACE(s.keys);
      run_qxview({"cards.ht", "1"}, t.root(),
                 {"QX_HEADLESS=1", std::string("QX_KEYS=") + s.keys,
                  "QX_SCREEN=" + t.path("screen"), "QX_TRUST=" + t.root()});
      EXPECT_NE(t.read("screen").find(s.shown), std::string::npos) << t.read("screen");
    }
    EXPECT_EQ(t.read("out.txt"), "caf" + c.e_acute + "\n");
  }
}

}  // namespace
