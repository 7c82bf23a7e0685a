// Terminal input to PC keys: one table of byte sequences, looked up longest
// match first; mouse reports give 0-based screen (column, row).
#include "machine/key_decoder.h"

#include <cstring>

#include "machine/cp437.h"

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kShift = 0x02;    // left Shift, as a PC keyboard reports it
constexpr uint8_t kNumLock = 0x20;  // Num Lock on

struct KeyRow {
  const char *sequence;
  uint8_t character, scan, shift;
};

// Keys by the bytes the terminals send for them.
const KeyRow kKeyRows[] = {
    // Cursor keys: CSI (normal mode) and SS3 (application mode).
    {"\x1b[A", 0, 0x48, 0}, {"\x1bOA", 0, 0x48, 0},
    {"\x1b[B", 0, 0x50, 0}, {"\x1bOB", 0, 0x50, 0},
    {"\x1b[C", 0, 0x4D, 0}, {"\x1bOC", 0, 0x4D, 0},
    {"\x1b[D", 0, 0x4B, 0}, {"\x1bOD", 0, 0x4B, 0},
    // Editing keys: xterm, tmux/screen, the Linux console, rxvt.
    {"\x1b[H", 0, 0x47, 0}, {"\x1bOH", 0, 0x47, 0}, {"\x1b[1~", 0, 0x47, 0}, {"\x1b[7~", 0, 0x47, 0},
    {"\x1b[F", 0, 0x4F, 0}, {"\x1bOF", 0, 0x4F, 0}, {"\x1b[4~", 0, 0x4F, 0}, {"\x1b[8~", 0, 0x4F, 0},
    {"\x1b[2~", 0, 0x52, 0},
    {"\x1b[3~", 0, 0x53, 0},
    {"\x1b[5~", 0, 0x49, 0},
    {"\x1b[6~", 0, 0x51, 0},
    {"\x1bOM", 0x0D, 0x1C, 0},
    // Function keys: xterm and tmux/screen (SS3 P..S), rxvt (CSI 11~..14~),
    // the Linux console (CSI [A..[E).
    {"\x1bOP", 0, 0x3B, 0}, {"\x1b[11~", 0, 0x3B, 0}, {"\x1b[[A", 0, 0x3B, 0},
    {"\x1bOQ", 0, 0x3C, 0}, {"\x1b[12~", 0, 0x3C, 0}, {"\x1b[[B", 0, 0x3C, 0},
    {"\x1bOR", 0, 0x3D, 0}, {"\x1b[13~", 0, 0x3D, 0}, {"\x1b[[C", 0, 0x3D, 0},
    {"\x1bOS", 0, 0x3E, 0}, {"\x1b[14~", 0, 0x3E, 0}, {"\x1b[[D", 0, 0x3E, 0},
    {"\x1b[15~", 0, 0x3F, 0}, {"\x1b[[E", 0, 0x3F, 0},
    {"\x1b[17~", 0, 0x40, 0},
    {"\x1b[18~", 0, 0x41, 0},
    {"\x1b[19~", 0, 0x42, 0},
    {"\x1b[20~", 0, 0x43, 0},
    {"\x1b[21~", 0, 0x44, 0},
    // Modified keys: xterm (and tmux for every TERM), then rxvt.
    {"\x1b[5;5~", 0, 0x84, 0}, {"\x1b[5^", 0, 0x84, 0},
    {"\x1b[6;5~", 0, 0x76, 0}, {"\x1b[6^", 0, 0x76, 0},
    {"\x1b[1;5D", 0, 0x73, 0}, {"\x1bOd", 0, 0x73, 0},
    {"\x1b[1;5C", 0, 0x74, 0}, {"\x1bOc", 0, 0x74, 0},
    {"\x1b[1;2A", 0, 0x48, kShift}, {"\x1b[a", 0, 0x48, kShift},
    {"\x1b[1;2B", 0, 0x50, kShift}, {"\x1b[b", 0, 0x50, kShift},
    {"\x1b[1;2D", 0, 0x4B, kShift}, {"\x1b[d", 0, 0x4B, kShift},
    {"\x1b[1;2C", 0, 0x4D, kShift}, {"\x1b[c", 0, 0x4D, kShift},
    {"\x1b[Z", 0, 0x0F, kShift},
    // The keypad in application mode (SS3 p..y, n, j, k, m, o): the PC
    // keypad's characters with its scan codes and Num Lock on, so that 8 and
    // 2 scroll a card while the digits of the main keyboard stay digits.
    {"\x1bOp", '0', 0x52, kNumLock}, {"\x1bOq", '1', 0x4F, kNumLock},
    {"\x1bOr", '2', 0x50, kNumLock}, {"\x1bOs", '3', 0x51, kNumLock},
    {"\x1bOt", '4', 0x4B, kNumLock}, {"\x1bOu", '5', 0x4C, kNumLock},
    {"\x1bOv", '6', 0x4D, kNumLock}, {"\x1bOw", '7', 0x47, kNumLock},
    {"\x1bOx", '8', 0x48, kNumLock}, {"\x1bOy", '9', 0x49, kNumLock},
    {"\x1bOn", '.', 0x53, kNumLock},
    {"\x1bOj", '*', 0x37, 0}, {"\x1bOk", '+', 0x4E, 0},
    {"\x1bOm", '-', 0x4A, 0}, {"\x1bOo", '/', 0x35, 0},
    // Single bytes with their own keys.
    {"\x1b", 0x1B, 0x01, 0},
    {"\r", 0x0D, 0x1C, 0},
    {"\t", 0x09, 0x0F, 0},
    {"\x7f", 0x08, 0x0E, 0},
};

// Sequences the terminal description adds: the decoder's one state, which
// key_decoder_clear_added empties.
constexpr int kAddedRows = 48;
constexpr size_t kAddedLength = 16;
struct AddedRow {
  char sequence[kAddedLength + 1];
  uint8_t character, scan, shift;
};
struct AddedKeys {
  AddedRow rows[kAddedRows];
  int count;
};
constinit AddedKeys added_keys{};

// Scan codes of the US layout for 20h..7Eh; the high bit marks a character
// typed with Shift.
constexpr uint8_t S = 0x80;
const uint8_t kCharacterScan[95] = {
    0x39,     0x02 | S, 0x28 | S, 0x04 | S, 0x05 | S, 0x06 | S, 0x08 | S, 0x28,      //  !"#$%&'
    0x0A | S, 0x0B | S, 0x09 | S, 0x0D | S, 0x33,     0x0C,     0x34,     0x35,      // ()*+,-./
    0x0B,     0x02,     0x03,     0x04,     0x05,     0x06,     0x07,     0x08,      // 01234567
    0x09,     0x0A,     0x27 | S, 0x27,     0x33 | S, 0x0D,     0x34 | S, 0x35 | S,  // 89:;<=>?
    0x03 | S, 0x1E | S, 0x30 | S, 0x2E | S, 0x20 | S, 0x12 | S, 0x21 | S, 0x22 | S,  // @ABCDEFG
    0x23 | S, 0x17 | S, 0x24 | S, 0x25 | S, 0x26 | S, 0x32 | S, 0x31 | S, 0x18 | S,  // HIJKLMNO
    0x19 | S, 0x10 | S, 0x13 | S, 0x1F | S, 0x14 | S, 0x16 | S, 0x2F | S, 0x11 | S,  // PQRSTUVW
    0x2D | S, 0x15 | S, 0x2C | S, 0x1A,     0x2B,     0x1B,     0x07 | S, 0x0C | S,  // XYZ[\]^_
    0x29,     0x1E,     0x30,     0x2E,     0x20,     0x12,     0x21,     0x22,      // `abcdefg
    0x23,     0x17,     0x24,     0x25,     0x26,     0x32,     0x31,     0x18,      // hijklmno
    0x19,     0x10,     0x13,     0x1F,     0x14,     0x16,     0x2F,     0x11,      // pqrstuvw
    0x2D,     0x15,     0x2C,     0x1A | S, 0x2B | S, 0x1B | S, 0x29 | S,            // xyz{|}~
};

// Scan codes of the control codes 00h..1Fh: Ctrl with the letter (01h..1Ah)
// or the symbol (@ [ \ ] ^ _) whose code is 60h or 40h above.
uint8_t control_scan(uint8_t code) {
  uint8_t scan, shift;
  key_for_character(static_cast<uint8_t>(code >= 0x01 && code <= 0x1A ? code + 0x60 : code + 0x40),
                    &scan, &shift);
  return scan;
}

void set_key(TerminalInput *out, uint8_t character, uint8_t scan, uint8_t shift) {
  *out = TerminalInput{TerminalInput::kKey, character, scan, shift, 0, 0, 0};
}

void set_nothing(TerminalInput *out) {
  *out = TerminalInput{TerminalInput::kNothing, 0, 0, 0, 0, 0, 0};
}

// A press of a mouse button: the left one is a press, the wheel's "buttons"
// 64 (away from the user) and 65 (towards) a turn; others mean nothing.
void set_press(TerminalInput *out, int button, int column, int row) {
  // Shift, Alt and Ctrl bits (4, 8, 16) do not change which button it was;
  // motion (32) is no press.
  int which = button & ~0x1C;
  if (column < 0 || row < 0 || (which != 0 && which != 64 && which != 65)) {
    set_nothing(out);
    return;
  }
  if (which == 0)
    *out = TerminalInput{TerminalInput::kPress, 0, 0, 0, column, row, 0};
  else
    *out = TerminalInput{TerminalInput::kNothing, 0, 0, 0, column, row, which == 64 ? -1 : 1};
}

// How a row's sequence relates to the input.
enum Match { kNoMatch, kWhole, kPrefix };

Match match(const char *sequence, const unsigned char *bytes, size_t n) {
  size_t length = strlen(sequence);
  if (length <= n) return memcmp(sequence, bytes, length) == 0 ? kWhole : kNoMatch;
  return memcmp(sequence, bytes, n) == 0 ? kPrefix : kNoMatch;
}

// Looks the input up in the rows; returns the length of the longest row it
// begins with (0 for none), and sets *more when a longer row could still match.
size_t look_up(const unsigned char *bytes, size_t n, TerminalInput *out, bool *more) {
  size_t best = 0;
  *more = false;
  auto consider = [&](const char *sequence, uint8_t character, uint8_t scan, uint8_t shift) {
    Match m = match(sequence, bytes, n);
    if (m == kPrefix) *more = true;
    if (m == kWhole && strlen(sequence) > best) {
      best = strlen(sequence);
      set_key(out, character, scan, shift);
    }
  };
  // The built-in rows win a tie, so that what the toolkit decodes itself
  // holds whatever a terminal description says.
  for (const KeyRow &row : kKeyRows) consider(row.sequence, row.character, row.scan, row.shift);
  for (int i = 0; i < added_keys.count; ++i) {
    const AddedRow &row = added_keys.rows[i];
    consider(row.sequence, row.character, row.scan, row.shift);
  }
  return best;
}

// Reads a decimal number at bytes[*at]; false when no digit is there.
bool read_number(const unsigned char *bytes, size_t n, size_t *at, int *value) {
  if (*at >= n || bytes[*at] < '0' || bytes[*at] > '9') return false;
  *value = 0;
  while (*at < n && bytes[*at] >= '0' && bytes[*at] <= '9') {
    if (*value < 100000) *value = *value * 10 + (bytes[*at] - '0');
    ++*at;
  }
  return true;
}

// Longest CSI or mouse report looked at before it counts as garbage.
constexpr size_t kLongestSequence = 32;

// The SGR mouse report ESC [ < button ; column ; row M (press) or m (release).
size_t decode_sgr_mouse(const unsigned char *bytes, size_t n, bool no_more, TerminalInput *out) {
  size_t at = 3;
  int value[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (!read_number(bytes, n, &at, &value[i])) break;
    if (at < n && i < 2 && bytes[at] == ';') {
      ++at;
      continue;
    }
    if (at < n && i == 2 && (bytes[at] == 'M' || bytes[at] == 'm')) {
      if (bytes[at] == 'M')
        set_press(out, value[0], value[1] - 1, value[2] - 1);
      else
        set_nothing(out);
      return at + 1;
    }
    break;
  }
  if (at >= n && !no_more && n < kLongestSequence) return 0;
  set_nothing(out);  // malformed: skip what was read
  return at > 3 ? at : 3;
}

// Length of a CSI sequence by its grammar (parameters, intermediates, final
// byte); 0 when it is not complete within the bytes.
size_t csi_length(const unsigned char *bytes, size_t n) {
  size_t at = 2;
  while (at < n && bytes[at] >= 0x30 && bytes[at] <= 0x3F) ++at;
  while (at < n && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
  if (at < n && bytes[at] >= 0x40 && bytes[at] <= 0x7E) return at + 1;
  return 0;
}

// A typed non-ASCII character (an accented letter of a UTF-8 terminal): its
// code page 437 form with scan code 0, as the PC gives a character typed on
// the keypad with Alt, or '?' where code page 437 has none above 7Fh.
size_t decode_utf8(const unsigned char *bytes, size_t n, bool no_more, TerminalInput *out) {
  size_t length = static_cast<size_t>(utf8_sequence_length(bytes[0]));
  set_nothing(out);
  if (length == 0) return 1;
  if (n < length) return no_more ? 1 : 0;
  char32_t u = bytes[0] & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return i;
    u = u << 6 | (bytes[i] & 0x3F);
  }
  int c = cp437_from_unicode(u);
  set_key(out, c >= 0x80 ? static_cast<uint8_t>(c) : '?', 0, 0);
  return length;
}

}  // namespace

size_t key_decode(const unsigned char *bytes, size_t n, bool no_more, TerminalInput *out) {
  set_nothing(out);
  if (n == 0) return 0;
  if (n >= 3 && bytes[0] == kEsc && bytes[1] == '[' && bytes[2] == '<')
    return decode_sgr_mouse(bytes, n, no_more, out);
  if (n >= 3 && bytes[0] == kEsc && bytes[1] == '[' && bytes[2] == 'M') {
    if (n < 6) return no_more ? 3 : 0;
    set_press(out, bytes[3] - 32, bytes[4] - 33, bytes[5] - 33);
    return 6;
  }
  bool more = false;
  size_t length = look_up(bytes, n, out, &more);
  if (more && !no_more) return 0;
  if (bytes[0] == kEsc && n >= 2 && (bytes[1] == '[' || bytes[1] == 'O') && length <= 1) {
    // A sequence the table does not know: skip it whole.
    size_t unknown = bytes[1] == '[' ? csi_length(bytes, n) : (n >= 3 ? 3 : 0);
    if (unknown == 0 && !no_more && n < kLongestSequence) return 0;
    if (unknown != 0) {
      set_nothing(out);
      return unknown;
    }
  }
  if (length > 0) return length;
  uint8_t b = bytes[0];
  if (b < 0x20) {
    set_key(out, b, control_scan(b), 0);
    return 1;
  }
  if (b < 0x7F) {
    uint8_t scan, shift;
    key_for_character(b, &scan, &shift);
    set_key(out, b, scan, shift);
    return 1;
  }
  return decode_utf8(bytes, n, no_more, out);
}

bool key_decoder_add(const char *sequence, uint8_t character, uint8_t scan, uint8_t shift) {
  size_t length = strlen(sequence);
  if (added_keys.count == kAddedRows || length == 0 || length > kAddedLength) return false;
  AddedRow &row = added_keys.rows[added_keys.count++];
  memcpy(row.sequence, sequence, length + 1);
  row.character = character;
  row.scan = scan;
  row.shift = shift;
  return true;
}

void key_decoder_clear_added() { added_keys.count = 0; }

void key_for_character(uint8_t character, uint8_t *scan, uint8_t *shift) {
  if (character < 0x20 || character > 0x7E) {
    *scan = 0;
    *shift = 0;
    return;
  }
  uint8_t entry = kCharacterScan[character - 0x20];
  *scan = entry & 0x7F;
  *shift = (entry & S) ? kShift : 0;
}
