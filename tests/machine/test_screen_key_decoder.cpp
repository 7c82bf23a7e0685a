// What terminals send, decoded into PC keys and mouse presses: xterm (CSI
// and SS3, modified keys), tmux/screen, the Linux console and rxvt.
#include <gtest/gtest.h>

#include <string>

#include "machine/key_decoder.h"

namespace {

// Feeds literal byte strings to key_decode and checks the single input it reports together with
// the number of bytes it consumed. The table-driven tests go through decode_all, which declares
// that no more bytes will come. The tests of partial and successive input call key_decode
// directly, because they vary that flag or move the pointer on by what was used. Sequences added
// to the decoder outlive a call, so the test that adds them also clears them.
struct KeyCase {
  // Ends at its first zero byte, since the length comes from building a std::string, so a NUL key
  // cannot be a case here.
  const char *bytes;
  // The character is 0 for keys that type none, and the scan is 0 for characters beyond ASCII. In
  // shift, 0x02 goes with Shift and 0x20 with Num Lock.
  int character, scan, shift;
};

// Passing true makes an unfinished sequence resolve at once instead of returning 0 bytes used.
TerminalInput decode_all(const std::string &bytes, size_t *used) {
  // Value-initialised, so no comparison reads an indeterminate field.
  TerminalInput in{};
  *used = key_decode(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), true, &in);
  return in;
}

TEST(KeyDecoder, EveryNamedKeyFromTheBytesTerminalsSend) {
  // The number after the semicolon is 1 plus the modifier bits, Shift 1 and Ctrl 4. So 5;5~ is
  // PgUp with Ctrl and gets a scan code of its own, 0x84, while 1;2A is Up with Shift and keeps
  // scan 0x48 with shift 0x02. In new cases, remember that a \x escape swallows every hex digit
  // after it.
  const KeyCase cases[] = {
      {"\x1b", 0x1B, 0x01, 0},        {"\r", 0x0D, 0x1C, 0},         {"\x7f", 0x08, 0x0E, 0},
      {"\x08", 0x08, 0x23, 0},        {"\x10", 0x10, 0x19, 0},       {"\x03", 0x03, 0x2E, 0},
      {"\x1a", 0x1A, 0x2C, 0},        {"\t", 0x09, 0x0F, 0},         {"\x01", 0x01, 0x1E, 0},
      {"\x1bOP", 0, 0x3B, 0},         {"\x1bOQ", 0, 0x3C, 0},        {"\x1bOR", 0, 0x3D, 0},
      {"\x1bOS", 0, 0x3E, 0},         {"\x1b[15~", 0, 0x3F, 0},      {"\x1b[17~", 0, 0x40, 0},
      {"\x1b[18~", 0, 0x41, 0},       {"\x1b[19~", 0, 0x42, 0},      {"\x1b[20~", 0, 0x43, 0},
      {"\x1b[21~", 0, 0x44, 0},       {"\x1b[11~", 0, 0x3B, 0},      {"\x1b[[A", 0, 0x3B, 0},
      {"\x1b[[E", 0, 0x3F, 0},        {"\x1b[A", 0, 0x48, 0},        {"\x1bOA", 0, 0x48, 0},
      {"\x1b[B", 0, 0x50, 0},         {"\x1bOB", 0, 0x50, 0},        {"\x1b[D", 0, 0x4B, 0},
      {"\x1bOD", 0, 0x4B, 0},         {"\x1b[C", 0, 0x4D, 0},        {"\x1bOC", 0, 0x4D, 0},
      {"\x1b[5~", 0, 0x49, 0},        {"\x1b[6~", 0, 0x51, 0},       {"\x1b[3~", 0, 0x53, 0},
      {"\x1b[5;5~", 0, 0x84, 0},      {"\x1b[6;5~", 0, 0x76, 0},     {"\x1b[1;5D", 0, 0x73, 0},
      {"\x1b[1;5C", 0, 0x74, 0},      {"\x1b[1;2A", 0, 0x48, 0x02},  {"\x1b[1;2B", 0, 0x50, 0x02},
      {"\x1b[5^", 0, 0x84, 0},        {"\x1b[6^", 0, 0x76, 0},       {"\x1bOd", 0, 0x73, 0},
      {"\x1bOc", 0, 0x74, 0},         {"\x1b[a", 0, 0x48, 0x02},     {"\x1b[b", 0, 0x50, 0x02},
      {"\x1bOM", 0x0D, 0x1C, 0},      {"\x1b[Z", 0, 0x0F, 0x02},     {"\x1b[1~", 0, 0x47, 0},
      {"a", 'a', 0x1E, 0},            {"A", 'A', 0x1E, 0x02},        {" ", ' ', 0x39, 0},
      {"1", '1', 0x02, 0},            {"!", '!', 0x02, 0x02},        {"/", '/', 0x35, 0},
      {"?", '?', 0x35, 0x02},
      // What a UTF-8 terminal sends for a character beyond ASCII: its code
      // page 437 character, '?' where code page 437 has none above 7Fh.
      {"\xc3\xa9", 0x82, 0, 0},       {"\xc3\x9f", 0xE1, 0, 0},      {"\xe2\x95\x94", 0xC9, 0, 0},
      {"\xe2\x82\xac", '?', 0, 0},    {"\xe2\x98\xba", '?', 0, 0},   {"\xf0\x9f\x98\x80", '?', 0, 0},
      // The keypad in application mode: its digits with Num Lock on.
      {"\x1bOp", '0', 0x52, 0x20},    {"\x1bOq", '1', 0x4F, 0x20},   {"\x1bOr", '2', 0x50, 0x20},
      {"\x1bOs", '3', 0x51, 0x20},    {"\x1bOt", '4', 0x4B, 0x20},   {"\x1bOu", '5', 0x4C, 0x20},
      {"\x1bOv", '6', 0x4D, 0x20},    {"\x1bOw", '7', 0x47, 0x20},   {"\x1bOx", '8', 0x48, 0x20},
      {"\x1bOy", '9', 0x49, 0x20},    {"\x1bOn", '.', 0x53, 0x20},   {"\x1bOj", '*', 0x37, 0},
      {"\x1bOk", '+', 0x4E, 0},       {"\x1bOm", '-', 0x4A, 0},      {"\x1bOo", '/', 0x35, 0},
      {"8", '8', 0x09, 0},            {"2", '2', 0x03, 0},
  };
  for (const KeyCase &k : cases) {
    size_t used;
    TerminalInput in = decode_all(k.bytes, &used);
    // PrintToString escapes the control bytes, so a failure message does not send them raw to the
    // terminal.
    SCOPED_TRACE(testing::PrintToString(std::string(k.bytes)));
    // The whole sequence must be consumed, or its tail would be decoded as further keys.
    EXPECT_EQ(used, std::string(k.bytes).size());
    EXPECT_EQ(in.kind, TerminalInput::kKey);
    EXPECT_EQ(in.character, k.character);
    EXPECT_EQ(in.scan, k.scan);
    EXPECT_EQ(in.shift, k.shift);
  }
}

struct PressCase {
  const char *bytes;
  TerminalInput::Kind kind;
  // Counted from 0, whereas the reports count from 1.
  int column, row;
  size_t used;
};

TEST(KeyDecoder, MouseReportsGiveTheCellOfALeftPressOnly) {
  // In the newer form the button number carries flags: 4 for Shift, 32 for motion, 64 for the
  // wheel. The X10 form sends three bytes, each raised by 32: in " #$" the space is button 0, '#'
  // is 35 - 32 = 3, hence column 2, and '$' is 4, hence row 3. A '#' in the button's place gives
  // 3, which is a release.
  const PressCase cases[] = {
      {"\x1b[<0;13;8M", TerminalInput::kPress, 12, 7, 10},
      {"\x1b[<0;1;1M", TerminalInput::kPress, 0, 0, 9},
      {"\x1b[<0;80;25m", TerminalInput::kNothing, 0, 0, 11},   // release
      {"\x1b[<2;5;5M", TerminalInput::kNothing, 0, 0, 9},      // right button
      {"\x1b[<32;5;5M", TerminalInput::kNothing, 0, 0, 10},    // motion
      {"\x1b[<64;5;5M", TerminalInput::kNothing, 0, 0, 10},    // wheel
      {"\x1b[<4;3;2M", TerminalInput::kPress, 2, 1, 9},        // with Shift
      {"\x1b[M #$", TerminalInput::kPress, 2, 3, 6},           // the older X10 form
      {"\x1b[M##$", TerminalInput::kNothing, 0, 0, 6},
  };
  for (const PressCase &p : cases) {
    size_t used;
    TerminalInput in = decode_all(p.bytes, &used);
    SCOPED_TRACE(testing::PrintToString(std::string(p.bytes)));
    EXPECT_EQ(used, p.used);
    EXPECT_EQ(in.kind, p.kind);
    // The zeros in the other cases only fill the columns and are not compared.
    if (p.kind == TerminalInput::kPress) {
      EXPECT_EQ(in.column, p.column);
      EXPECT_EQ(in.row, p.row);
    }
  }
}

TEST(KeyDecoder, TheWheelTurnsOverTheCellOfThePointer) {
  // The backquote of the X10 case is 96 - 32 = 64, the same wheel button as in the newer form, and
  // each '!' is 1, hence cell 0.
  struct {
    const char *bytes;
    int wheel, column, row;
  } cases[] = {
      {"\x1b[<64;5;7M", -1, 4, 6},   // away from the user
      {"\x1b[<65;80;25M", 1, 79, 24}, // towards
      {"\x1b[<68;1;1M", -1, 0, 0},   // with Shift
      {"\x1b[M`!!", -1, 0, 0},       // the older X10 form
      {"\x1b[<0;5;5M", 0, 4, 4},     // a left press turns nothing
      {"\x1b[<66;5;5M", 0, 0, 0},    // no wheel of the PC's
  };
  for (const auto &c : cases) {
    size_t used;
    TerminalInput in = decode_all(c.bytes, &used);
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(used, std::string(c.bytes).size());
    EXPECT_EQ(in.wheel, c.wheel);
    if (c.wheel != 0) {
      // A turn is reported beside the kind, not as one, so a caller that looks only at kind misses
      // it.
      EXPECT_EQ(in.kind, TerminalInput::kNothing);
      EXPECT_EQ(in.column, c.column);
      EXPECT_EQ(in.row, c.row);
    }
  }
}

TEST(KeyDecoder, IncompleteSequencesWaitForMoreUnlessNoMoreWillCome) {
  // Each is a proper prefix of something longer. The last is two bytes of a three-byte UTF-8
  // character.
  const char *partial[] = {"\x1b", "\x1b[", "\x1b[5", "\x1b[5;", "\x1b[1;5", "\x1bO", "\x1b[<0;12", "\xe2\x95"};
  for (const char *p : partial) {
    TerminalInput in{};
    std::string s(p);
    SCOPED_TRACE(testing::PrintToString(s));
    // Zero means that nothing was consumed and the same bytes must be offered again with more
    // after them.
    EXPECT_EQ(key_decode(reinterpret_cast<const unsigned char *>(s.data()), s.size(), false, &in), 0u);
    // With no more to come some bytes must be used, otherwise a caller's loop would never get past
    // them.
    EXPECT_GT(key_decode(reinterpret_cast<const unsigned char *>(s.data()), s.size(), true, &in), 0u);
  }
  size_t used;
  TerminalInput in = decode_all("\x1b", &used);
  EXPECT_EQ(in.scan, 0x01);  // a lone Esc is the Esc key
}

TEST(KeyDecoder, UnknownSequencesAreSkippedWholeAndTheNextKeyFollows) {
  // Three unknown sequences, ending in x, z and ~, each followed by an ordinary letter. Stopping
  // early in one would add stray characters to the result, and going too far would lose a letter.
  std::string input = "\x1b[99;9xq\x1bOzr\x1b[200~s";
  const unsigned char *p = reinterpret_cast<const unsigned char *>(input.data());
  size_t n = input.size();
  std::string keys;
  while (n > 0) {
    TerminalInput in{};
    size_t used = key_decode(p, n, true, &in);
    // An ASSERT, because a zero here would leave n unchanged and loop forever.
    ASSERT_GT(used, 0u);
    if (in.kind == TerminalInput::kKey) keys += static_cast<char>(in.character);
    p += used;
    n -= used;
  }
  EXPECT_EQ(keys, "qrs");
}

TEST(KeyDecoder, KeysFollowingEachOtherAreDecodedOneAtATime) {
  std::string input = "\x1b[A\x1b[1;5Cx";
  TerminalInput in{};
  // False is passed on purpose: a complete sequence is decoded at once, without waiting to see
  // whether more follows.
  size_t used = key_decode(reinterpret_cast<const unsigned char *>(input.data()), input.size(), false, &in);
  EXPECT_EQ(used, 3u);
  EXPECT_EQ(in.scan, 0x48);
  // The offset of 3 relies on the count just checked. The second sequence takes 6 bytes and leaves
  // the x.
  used = key_decode(reinterpret_cast<const unsigned char *>(input.data()) + 3, input.size() - 3, false, &in);
  EXPECT_EQ(used, 6u);
  EXPECT_EQ(in.scan, 0x74);
}

TEST(KeyDecoder, SequencesFromTheTerminalDescriptionAddToTheTableButDoNotOverruleIt) {
  ASSERT_TRUE(key_decoder_add("\x1b[25~", 0, 0x3B, 0));
  // Accepted even though the decoder's own meaning for these bytes wins, so a true result does not
  // promise that the added key will be the one reported.
  ASSERT_TRUE(key_decoder_add("\x1b[5;5~", 0, 0x49, 0));
  size_t used;
  EXPECT_EQ(decode_all("\x1b[25~", &used).scan, 0x3B);
  EXPECT_EQ(decode_all("\x1b[5;5~", &used).scan, 0x84);  // Ctrl-PgUp whatever it says
  EXPECT_FALSE(key_decoder_add("\x1b[a-sequence-that-is-too-long", 0, 1, 0));
  // Without this the added sequences would stay in force for later tests in the same process.
  key_decoder_clear_added();
  TerminalInput in = decode_all("\x1b[25~", &used);
  // Unknown again, yet still consumed whole: five bytes and no key.
  EXPECT_EQ(in.kind, TerminalInput::kNothing);
  EXPECT_EQ(used, 5u);
}

}  // namespace
