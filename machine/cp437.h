// Code page 437, the PC's character set, and its Unicode equivalents: line
// and block drawing, accented letters, and the symbols of the control codes.
#pragma once
#include <cstdint>

// The Unicode character each code page 437 character shows as; 0 shows as a
// blank, as on the PC.
extern const char32_t cp437_unicode[256];
// Writes the UTF-8 form of the character into out (room for 4 bytes).
// Returns the number of bytes written.
int cp437_to_utf8(uint8_t character, char *out);
// The code page 437 character for a Unicode character; -1 when there is none.
int cp437_from_unicode(char32_t u);
