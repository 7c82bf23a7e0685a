// The include lines of a C text, as the include scan reads it line by line.
// An include line is one whose first token is '#' (after blanks, tabs and
// comments), followed by the word include and a name in double quotes, as C
// writes it.  Comments, and string and character literals, are followed
// from line to line, so that an include line inside a /* */ comment is none
// and a "/*" inside a string opens no comment.  No conditional is
// evaluated: an include the compiler skips costs a rebuild, never a missed
// one.
#pragma once

// What the lines read so far leave open for the next one.
struct CTextState {
  bool in_comment = false;       // inside a /* */ comment
  bool in_line_comment = false;  // inside a // comment (its line goes on)
  char in_literal = 0;           // inside a string ('"') or character ('\'') literal
  bool escaped = false;          // a backslash of a literal ended the last piece
};

// The name of the include line, its closing quote made its end; null for
// any other line.  flush is set when the line begins with "#include"
// itself.  A line that does not end with its LF is a piece of a longer
// line, whose next piece follows.
char *include_name(char *line, CTextState &state, bool &flush);
