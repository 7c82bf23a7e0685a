// Include lines told from the rest of a C text.
#include "make/include_lines.h"

#include <cstring>

namespace {

char *after_blanks(char *p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// Passes over blanks, tabs and comments (beginning inside one when the
// state says so); the first other character, or the end of the line.
char *after_space(char *p, CTextState &state) {
  for (;;) {
    if (state.in_comment) {
      char *end = strstr(p, "*/");
      if (!end) return p + strlen(p);
      state.in_comment = false;
      p = end + 2;
    }
    p = after_blanks(p);
    if (p[0] != '/' || p[1] != '*') return p;
    state.in_comment = true;
    p += 2;
  }
}

// Follows the rest of a line: the comments it opens and closes and the
// literals in it.  A // comment and a literal end with the line.  Each
// state skips at once to the next character that can end it.
void pass_over(const char *p, CTextState &state) {
  while (*p) {
    if (state.in_comment) {
      const char *end = strstr(p, "*/");
      if (!end) return;
      state.in_comment = false;
      p = end + 2;
    } else if (state.in_line_comment) {
      const char *end = strchr(p, '\n');
      if (!end) return;
      state.in_line_comment = false;
      p = end + 1;
    } else if (state.in_literal) {
      if (state.escaped) {
        state.escaped = false;
        ++p;
        continue;
      }
      const char ends[] = {'\\', '\n', state.in_literal, '\0'};
      p += strcspn(p, ends);
      if (!*p) return;
      if (*p == '\\')
        state.escaped = true;
      else
        state.in_literal = 0;
      ++p;
    } else {
      p = strpbrk(p, "/\"'");
      if (!p) return;
      if (p[0] == '/' && (p[1] == '/' || p[1] == '*')) {
        (p[1] == '/' ? state.in_line_comment : state.in_comment) = true;
        p += 2;
      } else {
        if (*p != '/') state.in_literal = *p;
        ++p;
      }
    }
  }
}

}  // namespace

char *include_name(char *line, CTextState &state, bool &flush) {
  flush = false;
  // A piece that goes on with a // comment or a literal holds no directive.
  if (!state.in_line_comment && !state.in_literal) {
    bool in_comment_first = state.in_comment;
    CTextState probe = state;
    char *p = after_space(line, probe);
    if (*p == '#') {
      p = after_space(p + 1, probe);
      if (strncmp(p, "include", 7) == 0) {
        p = after_space(p + 7, probe);
        char *close = *p == '"' ? strchr(p + 1, '"') : nullptr;
        if (close) {
          flush = !in_comment_first && strncmp(line, "#include", 8) == 0;
          state = probe;
          pass_over(close + 1, state);
          *close = '\0';
          return p + 1;
        }
      }
    }
  }
  pass_over(line, state);
  return nullptr;
}
