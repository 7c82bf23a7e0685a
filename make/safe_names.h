// Names that would change what a generated file means.  A name that reaches a
// line of qxbldg.bat must not hold a character the command interpreter acts
// on (& | < > % ^) nor one that splits a batch line's arguments (a blank, a
// tab, , ; =): the master batch files take their values by position.  A name
// that becomes a card name of qxbldg.ht must not hold the card header's '#'.
// No name of a generated file holds a control character, with or without
// /S: a line end would start a line of its own, and any of them would reach
// the terminal when the line is shown.
#pragma once
#include <string>

// The message of a refused name; the name follows it.
extern const char kRefusedNameText[];

// The first control character of the text (00h..1Fh, 7Fh), or 0.
char control_char(const char *text);

// The first character of the text that a batch line cannot carry, or 0.
char batch_special(const char *text);

// The same for a compile line's option text, whose blanks are the
// separators between its options.
char option_special(const char *text);

// The first character of a name that the card names of qxbldg.ht cannot
// carry when an analysis is written ('#' or a control character), or 0.
char card_special(const char *name);

// The first character of the name that a generated file of this run cannot
// carry: a control character, a batch_special character (with /S only
// those the interpreter acts on, and the tab), or a card_special one; 0 when
// the name is safe.
char refused_char(const char *name);

// The text with every character the interpreter acts on (& | < > % ^)
// replaced by '_', so that an echo line only shows it.
std::string echo_safe(const char *text);
