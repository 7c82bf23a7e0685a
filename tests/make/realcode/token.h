/* token.h - the kinds of token an input line is made of. */
#ifndef TOKEN_H
#define TOKEN_H

enum token_kind {
  TOK_END,      /* end of the line */
  TOK_NUMBER,   /* decimal or 0x hexadecimal number */
  TOK_NAME,     /* variable or function name */
  TOK_PLUS,
  TOK_MINUS,
  TOK_STAR,
  TOK_SLASH,
  TOK_PERCENT,
  TOK_CARET,
  TOK_LPAREN,
  TOK_RPAREN,
  TOK_COMMA,
  TOK_ASSIGN,
  TOK_BAD       /* a character that starts no token */
};

#endif
