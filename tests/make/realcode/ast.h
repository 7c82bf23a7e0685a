/* ast.h - the parsed form of one input line.
 *
 * Nodes live in a fixed pool and refer to each other by index; index -1
 * means "no node".  A pool holds one line and is emptied for the next.
 */
#ifndef AST_H
#define AST_H

#include "cdefs.h"
#include "value.h"

enum node_kind {
  NODE_NUMBER,   /* number: a constant */
  NODE_VAR,      /* name: a variable read */
  NODE_NEG,      /* left: the operand */
  NODE_BINARY,   /* op, left, right */
  NODE_CALL,     /* name, args */
  NODE_ASSIGN    /* name, left: the value assigned */
};

struct node {
  enum node_kind kind;
  int column;                     /* where its text starts in the line */
  char op;                        /* NODE_BINARY: + - * / % ^ */
  value_t number;
  char name[CALC_NAME_LEN + 1];
  int left, right;
  int args[CALC_MAX_ARGS];
  int nargs;
};

struct node_pool {
  struct node nodes[CALC_MAX_NODES];
  int used;
};

/* Empties the pool for the next line. */
void ast_clear(struct node_pool *pool);

/* Takes a new node of the kind at the column; returns its index, or -1 when the pool is full. */
int ast_new(struct node_pool *pool, enum node_kind kind, int column);

/* The node at an index that ast_new returned. */
struct node *ast_node(struct node_pool *pool, int index);

/* The same, for reading. */
const struct node *ast_cnode(const struct node_pool *pool, int index);

#endif
