/* parser.h - turning an input line into nodes.
 *
 *   line    := [name "="] expr
 *   expr    := term {("+" | "-") term}
 *   term    := unary {("*" | "/" | "%") unary}
 *   unary   := "-" unary | power
 *   power   := primary ["^" unary]
 *   primary := number | name | name "(" [expr {"," expr}] ")" | "(" expr ")"
 */
#ifndef PARSER_H
#define PARSER_H

#include "cdefs.h"
#include "ast.h"
#include "lexer.h"
#include "error.h"

struct parse_result {
  int root;               /* index of the line's node, -1 on error */
  enum calc_error error;
  int column;             /* on error: where it was found */
};

/* Parses line into pool (emptied first); the result says where it failed. */
struct parse_result parse_line(struct node_pool *pool, const char *line);

#endif
