// Names that would change what a generated file means.  A name that reaches a
// line of qxbldg.bat must not hold a character the command interpreter acts
// on (& | < > % ^); a name that becomes a card name of qxbldg.ht must not hold
// the card header's '#'.
#pragma once
#include <string>

// The message of a refused name; the name follows it.
extern const char kRefusedNameText[];

// The first batch-file special character of the text, or 0.
char batch_special(const char *text);

// The first character of the name that a generated file of this run cannot
// carry: a batch-file special character, or '#' when an analysis is written;
// 0 when the name is safe.
char refused_char(const char *name);

// The text with every batch-file special character replaced by '_', so that
// an echo line only shows it.
std::string echo_safe(const char *text);
