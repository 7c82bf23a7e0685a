// Routines on zero-terminated 8-bit strings.  All of them refuse a null text
// with the fatal "String function %s called with NULL string", and all work
// in place on the caller's buffer except Mcopyof.  White space is codes 9 to
// 13 and 32; printable is 32 to 126.
#pragma once
#include <string>

// The first occurrence of the character in the text, or null.
const char *Minstring(int character, const char *text);
char *Minstring(int character, char *text);
// Removes trailing white space in place.
void Mtail_trim(char *text);
// The first character that is not white space (the terminating zero if none).
const char *Mtrim_front(const char *text);
char *Mtrim_front(char *text);
// 1 if the text is empty or only white space, else 0.
int Mempty_string(const char *text);
// Copies at most max characters of the text into out (max + 1 bytes), stopping
// before the first delimiter; returns where copying stopped (not consumed).
const char *Mstptok(const char *text, char *out, int max, const char *delimiters);
char *Mstptok(char *text, char *out, int max, const char *delimiters);
// Appends blanks until the text has the length (buffer of length + 1 bytes).
void Mpadto_length(char *text, int length);
// 1 if every character is printable (an empty text counts), else 0.
int Mis_character_string(const char *text);
// Replaces every old character by the new one; returns the number replaced.
int Mchange_char_in_string(char *text, int old_character, int new_character);
// An owned copy: an accounted block of length + 1 bytes, freed with Mfree
// and that size.
char *Mcopyof(const char *text);
// Frees an owned copy (Mfree with its length + 1); returns null for the
// caller to store.
char *Mfree_copy(char *copy);
// 1 if the text begins with the prefix (every text begins with ""), else 0.
int Mbegins_with(const char *text, const char *prefix);
// A copy of the text without its trailing white space.
std::string Mtail_trimmed(const char *text);
// Deletes the character at the position, closing up and ending in a blank;
// the length stays the same.
void Mremove_from_string(char *text, int position);
// The text as it may go to the console: every control character but the
// line end and the tab in caret notation (ESC as ^[, BEL as ^G, DEL as ^?),
// so that a file's text never reaches the terminal as a command to it.
std::string Mcontrols_as_carets(const char *text);
