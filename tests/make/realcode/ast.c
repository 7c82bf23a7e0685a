/* ast.c - the node pool of a parsed line. */
#include <assert.h>
#include <string.h>

#include "ast.h"

/* Nodes are handed out in order from a fixed array by raising a count, so clearing resets only the
   count and makes older indexes stale. */
void ast_clear(struct node_pool *pool)
{
  pool->used = 0;
}

int ast_new(struct node_pool *pool, enum node_kind kind, int column)
{
  struct node *n;

  if (pool->used >= CALC_MAX_NODES)
    return -1;
  n = &pool->nodes[pool->used];
  memset(n, 0, sizeof *n);
  n->kind = kind;
  n->column = column;
  /* Index 0 is a real node, so the zeros from memset would not mean an absent child. */
  n->left = -1;
  n->right = -1;
  return pool->used++;
}

struct node *ast_node(struct node_pool *pool, int index)
{
  assert(index >= 0 && index < pool->used);
  return &pool->nodes[index];
}

const struct node *ast_cnode(const struct node_pool *pool, int index)
{
  assert(index >= 0 && index < pool->used);
  return &pool->nodes[index];
}
