/* lexer.h - splitting an input line into tokens.
 *
 * Columns count from 1 at the first character of the line, as the error
 * messages show them.
 */
#ifndef LEXER_H
#define LEXER_H

#include "cdefs.h"
#include "token.h"
#include "value.h"

struct token {
  enum token_kind kind;
  int column;                     /* where the token starts */
  value_t number;                 /* TOK_NUMBER: its value */
  char name[CALC_NAME_LEN + 1];   /* TOK_NAME: its text */
  enum calc_error error;          /* CALC_ENUMBER or CALC_ETOOLONG, else CALC_OK */
};

struct lexer {
  const char *line;
  size_t pos;
};

/* Starts reading the tokens of line, which must stay valid meanwhile. */
void lexer_init(struct lexer *lx, const char *line);

/* Reads the next token into *tok; at the end it gives TOK_END again and again. */
void lexer_next(struct lexer *lx, struct token *tok);

#endif
