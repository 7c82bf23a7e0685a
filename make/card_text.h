// The text of qxbldg.ht, made in memory as the DOS text it is on disk
// (every line ending in CR LF): card headers, buttons and lines cut to the
// viewer's line.
//
// The viewer reads a card file in lines of at most 147 characters; a longer
// line is read as several, and a piece that begins with '#' is taken for a
// card header.  So every line written here fits.  A card is named by the
// full name of its file, and a button names that card; a full name too long
// for its card's header line gets a short card name of its own,
// "[n] ..." and the end of the full name, and its card shows the full name
// in lines of the card's width.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The longest line the viewer reads as one, before its line end.
constexpr size_t kCardLineLimit = 147;

// The longest full name that is its own card name: "#name#" and the longest
// header numbers, " HT 3 1 22 80 8 11", fit the viewer's line.
constexpr size_t kMaxCardName = kCardLineLimit - 2 - 18;

// Lines of a card's text are cut to this width behind their leading blank,
// so that they show in an 80-column card without panning.
constexpr size_t kCardTextWidth = 78;

// Gives every full name of the run's records that is too long to name its
// card a short card name, numbered from 1 in the order of the EXE, LIB,
// source and include lists.  Called once, before any card is made.
void name_long_cards();

// The card name of a record's full name: the full name itself, or the short
// name name_long_cards gave it.
const char *card_name(const char *full_name);

// Adds "\r\n#%s# HT %s\r\n" for the card of the full name with its header
// numbers; for a short card name, the full name follows in lines of the
// card's width.
void add_card_header(std::string &text, const char *full_name, const char *numbers);

// Adds a button to the card of the full name on a line of its own:
// "  #*%s*#\r\n".
void add_button(std::string &text, const char *full_name);

// Adds the text in pieces of at most `width` characters, each behind one
// blank and on a line of its own, cut where the width ends (never inside a
// UTF-8 character); the last piece ends its line only when ends_line is set.
void add_pieces(std::string &text, std::string_view line, size_t width, bool ends_line = true);

// Adds the text as lines of at most `width` characters, each behind one
// blank (so that none reads as a header, comment or section line): cut at
// the last blank that fits, else where the width ends, never inside a UTF-8
// character.
void add_wrapped(std::string &text, std::string_view line, size_t width = kCardTextWidth);
