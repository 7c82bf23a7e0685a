/* lexer.c - the tokens of an input line.
 *
 * A number or name that does not fit is still read to its end, so that
 * the error points at its first character and nothing of it is left over.
 */
#include <ctype.h>
#include <string.h>

#include "lexer.h"
#include "token.h"

/* Tokens are produced one at a time: blanks are skipped, then the first character selects a
   number, a name or a lookup in this table. The whole reading state is the line pointer and a
   position, so a copied lexer can look ahead without moving the original. Unknown characters
   become TOK_BAD and are left for the parser to refuse. */
static const struct {
  char c;
  enum token_kind kind;
} single_tokens[] = {
  { '+', TOK_PLUS },   { '-', TOK_MINUS },  { '*', TOK_STAR },
  { '/', TOK_SLASH },  { '%', TOK_PERCENT }, { '^', TOK_CARET },
  { '(', TOK_LPAREN }, { ')', TOK_RPAREN }, { ',', TOK_COMMA },
  { '=', TOK_ASSIGN }
};

void lexer_init(struct lexer *lx, const char *line)
{
  lx->line = line;
  lx->pos = 0;
}

static int digit_value(int c)
{
  if (isdigit(c))
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  /* Larger than either base, so any other character ends the number. */
  return 99;
}

static void read_number(struct lexer *lx, struct token *tok)
{
  const char *s = lx->line;
  value_t base = 10;
  value_t n = 0;
  int d;

  /* A hex digit must follow the prefix; otherwise "0xg" is read as the number 0 and then the name
     "xg". */
  if (s[lx->pos] == '0' && (s[lx->pos + 1] == 'x' || s[lx->pos + 1] == 'X')
      && digit_value((unsigned char) s[lx->pos + 2]) < 16) {
    base = 16;
    lx->pos += 2;
  }
  /* Each digit gives n * base + d, so 0x1F goes from 1 to 1 * 16 + 15 = 31. In base 10 the letter
     a counts as 10 and stops the loop. */
  while ((d = digit_value((unsigned char) s[lx->pos])) < base) {
    if (tok->error == CALC_OK
        && (value_mul(n, base, &n) != CALC_OK || value_add(n, d, &n) != CALC_OK))
      tok->error = CALC_ENUMBER;
    lx->pos++;
  }
  tok->kind = TOK_NUMBER;
  tok->number = n;
}

static void read_name(struct lexer *lx, struct token *tok)
{
  const char *s = lx->line;
  size_t len = 0;

  while (isalnum((unsigned char) s[lx->pos]) || s[lx->pos] == '_') {
    /* At most CALC_NAME_LEN characters are kept, which leaves room for the terminator. */
    if (len < CALC_NAME_LEN)
      tok->name[len++] = s[lx->pos];
    else
      tok->error = CALC_ETOOLONG;
    lx->pos++;
  }
  tok->name[len] = '\0';
  tok->kind = TOK_NAME;
}

void lexer_next(struct lexer *lx, struct token *tok)
{
  size_t i;
  int c;

  while (lx->line[lx->pos] == ' ' || lx->line[lx->pos] == '\t')
    lx->pos++;
  memset(tok, 0, sizeof *tok);
  tok->column = (int) lx->pos + 1;
  c = (unsigned char) lx->line[lx->pos];
  if (c == '\0' || c == '\n') {
    tok->kind = TOK_END;
    return;
  }
  if (isdigit(c)) {
    read_number(lx, tok);
    return;
  }
  if (isalpha(c) || c == '_') {
    read_name(lx, tok);
    return;
  }
  /* Consuming the character even when it is unknown keeps the lexer from stalling on it. */
  lx->pos++;
  tok->kind = TOK_BAD;
  for (i = 0; i < COUNT_OF(single_tokens); i++)
    if (single_tokens[i].c == c)
      tok->kind = single_tokens[i].kind;
}
