/* parser.c - recursive descent over the grammar of parser.h.
 *
 * Each rule returns a node index, or -1 after storing the first error in
 * the parser; later rules then give up without overwriting it.
 */
#include <string.h>

#include "parser.h"
#include "token.h"

/* parse_line loads the first token and calls the statement rule, which descends through sums,
   products, signs and powers to single operands. Each rule starts with its first token in tok and,
   on success, leaves there the first token it did not use. Operands are built before the operators
   that join them, and nodes refer to each other by pool index. One token of lookahead, taken on a
   copy of the lexer, tells an assignment from an expression. */
struct parser {
  struct lexer lx;
  struct token tok;       /* the current token */
  struct node_pool *pool;
  int depth;
  enum calc_error error;
  int column;
};

static int parse_expr(struct parser *p);
static int parse_unary(struct parser *p);

static int fail(struct parser *p, enum calc_error err, int column)
{
  if (p->error == CALC_OK) {
    p->error = err;
    p->column = column;
  }
  return -1;
}

static void advance(struct parser *p)
{
  lexer_next(&p->lx, &p->tok);
}

static int new_node(struct parser *p, enum node_kind kind, int column)
{
  int n = ast_new(p->pool, kind, column);

  if (n < 0)
    return fail(p, CALC_EFULL, column);
  return n;
}

static int binary(struct parser *p, char op, int column, int left, int right)
{
  int n;

  /* A failed operand has already recorded its error, so no node is spent on it. */
  if (left < 0 || right < 0)
    return -1;
  n = new_node(p, NODE_BINARY, column);
  if (n >= 0) {
    ast_node(p->pool, n)->op = op;
    ast_node(p->pool, n)->left = left;
    ast_node(p->pool, n)->right = right;
  }
  return n;
}

static int parse_call(struct parser *p, int n)
{
  struct node *call = ast_node(p->pool, n);
  int arg;

  /* The name was first stored as a variable; the parenthesis after it turns the same node into a
     call, keeping its name and column. Its nargs is still 0 from ast_new. */
  call->kind = NODE_CALL;
  advance(p);
  if (p->tok.kind == TOK_RPAREN) {
    advance(p);
    return n;
  }
  for (;;) {
    /* Checked before parsing, so args cannot overrun and the error points at the first argument
       too many. */
    if (call->nargs == CALC_MAX_ARGS)
      return fail(p, CALC_EARGS, p->tok.column);
    arg = parse_expr(p);
    if (arg < 0)
      return -1;
    call = ast_node(p->pool, n);
    call->args[call->nargs++] = arg;
    if (p->tok.kind != TOK_COMMA)
      break;
    advance(p);
  }
  if (p->tok.kind != TOK_RPAREN)
    return fail(p, CALC_ESYNTAX, p->tok.column);
  advance(p);
  return n;
}

static int parse_primary(struct parser *p)
{
  int column = p->tok.column;
  int n;

  /* A number or name that did not fit still has its usual kind, so the error must be tested before
     the switch. */
  if (p->tok.error != CALC_OK)
    return fail(p, p->tok.error, column);
  switch (p->tok.kind) {
  case TOK_NUMBER:
    n = new_node(p, NODE_NUMBER, column);
    if (n >= 0)
      ast_node(p->pool, n)->number = p->tok.number;
    /* advance overwrites tok, so the number has to be copied into the node first. */
    advance(p);
    return n;
  case TOK_NAME:
    n = new_node(p, NODE_VAR, column);
    if (n < 0)
      return -1;
    strcpy(ast_node(p->pool, n)->name, p->tok.name);
    advance(p);
    return p->tok.kind == TOK_LPAREN ? parse_call(p, n) : n;
  case TOK_LPAREN:
    /* Parentheses and minus signs share this counter, which bounds the recursion: level 48 is
       accepted and level 49 refused. */
    if (++p->depth > CALC_MAX_DEPTH)
      return fail(p, CALC_EFULL, column);
    advance(p);
    n = parse_expr(p);
    if (n >= 0 && p->tok.kind != TOK_RPAREN)
      return fail(p, CALC_ESYNTAX, p->tok.column);
    p->depth--;
    advance(p);
    return n;
  default:
    return fail(p, CALC_ESYNTAX, column);
  }
}

static int parse_power(struct parser *p)
{
  int left = parse_primary(p);
  int column = p->tok.column;

  if (left < 0 || p->tok.kind != TOK_CARET)
    return left;
  advance(p);
  /* Taking the right side from parse_unary allows 2^-1 and groups to the right: 2^3^2 is 2^(3^2),
     or 2^9 = 512. */
  return binary(p, '^', column, left, parse_unary(p));
}

static int parse_unary(struct parser *p)
{
  int column = p->tok.column;
  int operand, n;

  /* The sign binds more loosely than '^', because its operand includes any power: -2^2 is -(2^2) =
     -4. */
  if (p->tok.kind != TOK_MINUS)
    return parse_power(p);
  if (++p->depth > CALC_MAX_DEPTH)
    return fail(p, CALC_EFULL, column);
  advance(p);
  operand = parse_unary(p);
  p->depth--;
  if (operand < 0)
    return -1;
  n = new_node(p, NODE_NEG, column);
  if (n >= 0)
    ast_node(p->pool, n)->left = operand;
  return n;
}

static int parse_term(struct parser *p)
{
  int left = parse_unary(p);
  char op;
  int column;

  /* Each round makes the tree so far the left operand, so 20/2*5 is (20/2)*5 = 50. A failed
     operand turns left into -1 and ends the loop. */
  while (left >= 0 && (p->tok.kind == TOK_STAR || p->tok.kind == TOK_SLASH
                       || p->tok.kind == TOK_PERCENT)) {
    op = p->tok.kind == TOK_STAR ? '*' : p->tok.kind == TOK_SLASH ? '/' : '%';
    column = p->tok.column;
    advance(p);
    left = binary(p, op, column, left, parse_unary(p));
  }
  return left;
}

static int parse_expr(struct parser *p)
{
  int left = parse_term(p);
  char op;
  int column;

  while (left >= 0 && (p->tok.kind == TOK_PLUS || p->tok.kind == TOK_MINUS)) {
    op = p->tok.kind == TOK_PLUS ? '+' : '-';
    /* The operator's own column is saved before advance, so an overflow is reported at the sign
       and not at an operand. */
    column = p->tok.column;
    advance(p);
    left = binary(p, op, column, left, parse_term(p));
  }
  return left;
}

/* An assignment is a name followed by "="; anything else is an expression. */
static int parse_statement(struct parser *p)
{
  /* p->lx already stands behind the current token, so the copy reads the one after it and the
     parser itself does not move. */
  struct lexer ahead = p->lx;
  struct token next;
  int n, value;

  lexer_next(&ahead, &next);
  if (p->tok.kind != TOK_NAME || next.kind != TOK_ASSIGN)
    return parse_expr(p);
  if (p->tok.error != CALC_OK)
    return fail(p, p->tok.error, p->tok.column);
  n = new_node(p, NODE_ASSIGN, p->tok.column);
  if (n < 0)
    return -1;
  strcpy(ast_node(p->pool, n)->name, p->tok.name);
  /* The first advance moves onto "=", the second onto the start of the value. */
  advance(p);
  advance(p);
  /* The value is an expression and not a statement, so "x = y = 1" stops at the second "=" and is
     refused by parse_line. */
  value = parse_expr(p);
  if (value < 0)
    return -1;
  ast_node(p->pool, n)->left = value;
  return n;
}

struct parse_result parse_line(struct node_pool *pool, const char *line)
{
  struct parser p;
  struct parse_result r;

  /* fail records an error only while the field is CALC_OK, so the parser has to start zeroed. */
  memset(&p, 0, sizeof p);
  p.pool = pool;
  ast_clear(pool);
  lexer_init(&p.lx, line);
  advance(&p);
  r.root = parse_statement(&p);
  /* A complete expression may leave tokens over: "1 2" parses the 1 and is then refused at column
     3. */
  if (r.root >= 0 && p.tok.kind != TOK_END)
    r.root = fail(&p, CALC_ESYNTAX, p.tok.column);
  r.error = p.error;
  r.column = p.column;
  return r;
}
