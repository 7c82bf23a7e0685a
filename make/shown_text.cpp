// Control characters of shown text in caret notation.
#include "make/shown_text.h"

#include "machine/cp437.h"

namespace {

// Adds the caret form of a C0 control or DEL: the character with bit 6
// flipped behind a caret (ESC 1Bh is ^[, DEL 7Fh is ^?).
void add_caret(std::string &shown, unsigned char c) {
  shown += '^';
  shown += static_cast<char>(c ^ 0x40);
}

}  // namespace

std::string shown_text(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (size_t at = 0; at < text.size();) {
    unsigned char c = bytes[at];
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t') || c == 0x7f)
        add_caret(shown, c);
      else
        shown += static_cast<char>(c);
      ++at;
      continue;
    }
    char32_t u;
    size_t length = static_cast<size_t>(utf8_decode(bytes + at, text.size() - at, &u));
    // A C1 control: a byte that begins no UTF-8 character, or the UTF-8
    // form of U+0080..U+009F.
    unsigned c1 = length == 0 ? c : u;
    if (c1 >= 0x80 && c1 < 0xa0) {
      shown += "M-";
      add_caret(shown, static_cast<unsigned char>(c1 & 0x7f));
    } else {
      shown.append(text.substr(at, length ? length : 1));
    }
    at += length ? length : 1;
  }
  return shown;
}
