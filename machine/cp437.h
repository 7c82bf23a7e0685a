// Code page 437, the PC's character set, and its Unicode equivalents: line
// and block drawing, accented letters, and the symbols of the control codes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The Unicode character each code page 437 character shows as; 0 shows as a
// blank, as on the PC.
extern const char32_t cp437_unicode[256];
// Writes the UTF-8 form of the character into out (room for 4 bytes).
// Returns the number of bytes written.
int cp437_to_utf8(uint8_t character, char *out);
// True for a character a UTF-8 text holds as a multi-byte character and
// reading takes back to it (cp437_for_text): 80h..FFh, and the symbols
// 01h..08h, 0Eh..1Fh and 7Fh.  Zero, tabs, line ends and ASCII are false.
bool cp437_is_symbol_in_utf8(uint8_t character);
// A text of code page 437 characters read from a UTF-8 text file, made UTF-8
// again for the host: each character cp437_is_symbol_in_utf8 tells of becomes
// its UTF-8 form, the others stay as they are.
std::string cp437_text_to_utf8(const char *text, size_t n);
std::string cp437_text_to_utf8(const char *text);
// The code page 437 character for a Unicode character; -1 when there is none.
int cp437_from_unicode(char32_t u);

// Bytes of the UTF-8 sequence that the byte begins: 1 for ASCII, 2 to 4 for
// a lead byte, 0 for a byte that cannot begin one.
int utf8_sequence_length(unsigned char lead);
// Decodes the UTF-8 sequence at the front of bytes[0..n) into *u.  Returns
// its length, or 0 when it is not valid UTF-8 (overlong forms, surrogates and
// code points above 10FFFFh included) or is cut short by n.
int utf8_decode(const unsigned char *bytes, size_t n, char32_t *u);
// The byte a character of a UTF-8 text file stands for in code page 437:
// its code page 437 character, or '?' where code page 437 has none.  A
// character whose code would be a line end, a tab, a form feed or a zero
// (the symbols of 00h, 09h to 0Dh) is '?' too, so that the text keeps its
// lines.
uint8_t cp437_for_text(char32_t u);
