// The string functions, as tables of texts and results.
#include <cstring>
#include <string>

#include "support/memory.h"
#include "support/state.h"
#include "support/strings.h"
#include "support_fixture.h"

namespace {

// Runs the string routines over tables of texts and expected results, with codes from 128 up among
// them because a signed char makes those negative. Routines that edit in place work on a local
// buffer, since string literals must not be written to. Where a routine returns a place in the
// text, the address itself is compared. Copies are accounted blocks, so their tests also follow
// Mbytes_used. A null text has to end the program with a reason naming the routine.
class Strings : public SupportTest {};

TEST_F(Strings, TrimmingAndEmptiness) {
  struct Case {
    const char *text, *tail_trimmed;
    size_t front_skip;
    int empty;
  } cases[] = {
      {"abc \t\n", "abc", 0, 0},
      {"   ", "", 3, 1},
      {"", "", 0, 1},
      {" \x0b\x0c\rx", " \x0b\x0c\rx", 4, 0},
      {"a\xa0", "a\xa0", 0, 0},  // 128 and up are never white space
      {"\xff ", "\xff", 0, 0},
  };
  for (const Case &c : cases) {
    char buf[32];
    strcpy(buf, c.text);
    Mtail_trim(buf);
    EXPECT_STREQ(buf, c.tail_trimmed) << c.text;
    // This and the next check use the untouched c.text, not the trimmed buf. For three blanks the
    // result points at the closing zero.
    EXPECT_EQ(Mtrim_front(c.text), c.text + c.front_skip) << c.text;
    EXPECT_EQ(Mempty_string(c.text), c.empty) << c.text;
  }
}

TEST_F(Strings, TokensStopBeforeTheDelimiterOrTheMaximum) {
  struct Case {
    const char *text, *delimiters;
    int max;
    const char *token;
    size_t stop;
  } cases[] = {
      {"KEY=F1", "=", 10, "KEY", 3}, {"KEY=F1", "=", 2, "KE", 2}, {"KEY", "=", 10, "KEY", 3},
      {"=F1", "=", 10, "", 0},       {"a b,c", " ,", 10, "a", 1}, {"abc", "", 0, "", 0},
  };
  for (const Case &c : cases) {
    char out[16];
    // Filling the buffer with x makes a missing closing zero show up in the comparison.
    memset(out, 'x', sizeof out);
    // The result points at the delimiter, not past it, so a caller must step over it before asking
    // for the next token. max leaves out the closing zero: "KEY=F1" with 2 gives "KE" and fills
    // three bytes.
    EXPECT_EQ(Mstptok(c.text, out, c.max, c.delimiters), c.text + c.stop) << c.text;
    EXPECT_STREQ(out, c.token) << c.text;
  }
}

TEST_F(Strings, InPlaceEdits) {
  char buf[16];
  strcpy(buf, "ab");
  Mpadto_length(buf, 5);
  EXPECT_STREQ(buf, "ab   ");
  // A length below the present one changes nothing; padding never cuts.
  Mpadto_length(buf, 1);
  EXPECT_STREQ(buf, "ab   ");

  struct Removal {
    const char *text;
    int position;
    const char *result;
  } removals[] = {
      {"abcd", 1, "acd "}, {"abcd", 0, "bcd "}, {"abcd", 3, "abc "},
      {"abcd", 9, "abc "}, {"", 0, ""},         {"abcd", -1, "abcd"},
  };
  for (const Removal &r : removals) {
    strcpy(buf, r.text);
    // The rest moves left and a blank fills the end, so the length stays: "abcd" without position
    // 1 is "acd ". A position past the end takes the last character, and a negative one leaves the
    // text alone.
    Mremove_from_string(buf, r.position);
    EXPECT_STREQ(buf, r.result) << r.text << " at " << r.position;
  }

  strcpy(buf, "a b c");
  EXPECT_EQ(Mchange_char_in_string(buf, ' ', '_'), 2);
  EXPECT_STREQ(buf, "a_b_c");
  strcpy(buf, "\xe9t\xe9");
  // 0xe9 is 233 as an int but -23 in a signed char, so the match works only if the text is
  // compared as unsigned bytes.
  EXPECT_EQ(Mchange_char_in_string(buf, 0xe9, 'e'), 2);
  EXPECT_STREQ(buf, "ete");
}

TEST_F(Strings, ScansForCharactersAndPrintables) {
  const char *text = "a=b=\xe9";
  EXPECT_EQ(Minstring('=', text), text + 1);
  EXPECT_EQ(Minstring(0xe9, text), text + 4);
  EXPECT_EQ(Minstring('z', text), nullptr);
  EXPECT_EQ(Mis_character_string("Hello, ~world"), 1);
  // An empty text passes because it holds no character that could fail.
  EXPECT_EQ(Mis_character_string(""), 1);
  EXPECT_EQ(Mis_character_string("a\tb"), 0);
  EXPECT_EQ(Mis_character_string("caf\xe9"), 0);
}

TEST_F(Strings, CopiesAreAccountedBlocksOfLengthPlusOne) {
  the_support.Mbytes_used = 0;
  char *copy = Mcopyof("hello");
  EXPECT_STREQ(copy, "hello");
  // Five characters and the closing zero; the release below must declare the same 6 to bring the
  // count back to 0.
  EXPECT_EQ(the_support.Mbytes_used, 6);
  EXPECT_TRUE(Mplausible_block(copy));
  Mfree(copy, static_cast<int32_t>(strlen(copy) + 1));
  EXPECT_EQ(the_support.Mbytes_used, 0);
}

TEST_F(Strings, PrefixesAndTrailingWhiteSpace) {
  struct Case {
    const char *text, *prefix;
    int begins;
  } prefixes[] = {
      {"BEGIN KEYS", "BEGIN", 1}, {"BEGIN", "BEGIN", 1}, {"BEGI", "BEGIN", 0},
      {"begin", "BEGIN", 0},      {"HT 1 2", "", 1},     {"", "HT", 0},
  };
  // The comparison minds case, a text shorter than the prefix does not match, and an empty prefix
  // begins every text.
  for (const Case &c : prefixes) EXPECT_EQ(Mbegins_with(c.text, c.prefix), c.begins) << c.text;
  // White space is codes 9 to 13 and the blank; a character from 128 up is text.
  struct Trim {
    const char *text, *trimmed;
  } trims[] = {
      {"Start \t\r\n", "Start"}, {"two words  ", "two words"}, {" \v\f", ""},
      {"", ""},                  {"caf\xe9", "caf\xe9"},     {"  lead", "  lead"},
  };
  // Unlike Mtail_trim, this routine hands back the trimmed text and can therefore be given a
  // literal.
  for (const Trim &t : trims) EXPECT_EQ(Mtail_trimmed(t.text), t.trimmed) << t.text;
  EXPECT_FATAL(Mbegins_with(nullptr, "HT"), "String function Mbegins_with");
  EXPECT_FATAL(Mtail_trimmed(nullptr), "String function Mtail_trimmed");
}

TEST_F(Strings, ACopyIsFreedWithItsOwnLengthPlusOne) {
  // The empty copy is the one-byte block that a size of strlen alone would miss.
  for (const char *text : {"", "x", "a longer text of thirty chars"}) {
    the_support.Mbytes_used = 0;
    char *copy = Mcopyof(text);
    EXPECT_EQ(Mfree_copy(copy), nullptr) << text;
    EXPECT_EQ(the_support.Mbytes_used, 0) << text;
    // copy still holds the old address, since the null comes back only as the result; that address
    // must no longer count as a block.
    EXPECT_FALSE(Mplausible_block(copy)) << text;
  }
  EXPECT_FATAL(Mfree_copy(nullptr), "String function Mfree_copy called with NULL string");
}

TEST_F(Strings, ControlCharactersShowInCaretNotation) {
  struct Case {
    const char *text, *shown;
  } cases[] = {
      {"plain text", "plain text"},
      {"\x1b[2J\x1b[3J", "^[[2J^[[3J"},
      {"bell\x07 del\x7f nul-less \x01\x1f", "bell^G del^? nul-less ^A^_"},
      {"line\nend\tand tab", "line\nend\tand tab"},
      {"cr\r", "cr^M"},
      {"\x80\xff", "\x80\xff"},  // code page 437 characters stay
  };
  // 0x1f + 64 is 95, the underscore. 0x7f has no such partner and is shown as ^?, while newline
  // and tab pass unchanged.
  for (const Case &c : cases) EXPECT_EQ(Mcontrols_as_carets(c.text), c.shown) << c.text;
}

TEST_F(Strings, ANullTextIsFatalNamingTheRoutine) {
  // A real buffer, with room for two characters and the zero, so that the text is the only null
  // Mstptok gets.
  char out[4];
  EXPECT_FATAL(Minstring('a', static_cast<const char *>(nullptr)),
               "String function Minstring called with NULL string");
  EXPECT_FATAL(Mtail_trim(nullptr), "String function Mtail_trim called");
  EXPECT_FATAL(Mtrim_front(static_cast<const char *>(nullptr)), "String function Mtrim_front");
  EXPECT_FATAL(Mempty_string(nullptr), "String function Mempty_string");
  EXPECT_FATAL(Mstptok(static_cast<const char *>(nullptr), out, 2, "="), "String function Mstptok");
  EXPECT_FATAL(Mpadto_length(nullptr, 3), "String function Mpadto_length");
  EXPECT_FATAL(Mis_character_string(nullptr), "String function Mis_character_string");
  EXPECT_FATAL(Mchange_char_in_string(nullptr, 'a', 'b'), "String function Mchange_char_in_string");
  EXPECT_FATAL(Mcopyof(nullptr), "String function Mcopyof");
  EXPECT_FATAL(Mremove_from_string(nullptr, 0), "String function Mremove_from_string");
  EXPECT_FATAL(Mcontrols_as_carets(nullptr), "String function Mcontrols_as_carets");
}

}  // namespace
