/* calc.c - one line of a session: parse it, then compute it. */
#include <string.h>

#include "calc.h"
#include "parser.h"
#include "eval.h"
#if 0
#include "ast.h"	/* for a dump of the tree while debugging */
#endif

/* A line goes through a length check, parsing into the session's pool and evaluation against its
   variables; the first stage to fail supplies the error and its column. calc_init must run before
   the first calc_line. */
void calc_init(struct calc *c)
{
  symtab_init(&c->vars);
  ast_clear(&c->pool);
}

struct calc_result calc_line(struct calc *c, const char *line)
{
  struct calc_result r;
  struct parse_result parsed;
  eval_ctx ctx;
  const struct node *root;

  memset(&r, 0, sizeof r);
  if (strlen(line) > CALC_MAX_LINE) {
    r.error = CALC_ETOOLONG;
    r.column = CALC_MAX_LINE + 1;
    return r;
  }
  parsed = parse_line(&c->pool, line);
  if (parsed.error != CALC_OK) {
    r.error = parsed.error;
    r.column = parsed.column;
    return r;
  }
  memset(&ctx, 0, sizeof ctx);
  ctx.vars = &c->vars;
  ctx.pool = &c->pool;
  ctx.find = func_find;
  r.error = eval_node(&ctx, parsed.root, &r.value);
  r.column = ctx.column;
  /* The tree is still intact here, because the pool is emptied only by the next parse. */
  root = ast_cnode(&c->pool, parsed.root);
  if (r.error == CALC_OK && root->kind == NODE_ASSIGN) {
    r.assigned = 1;
    strcpy(r.name, root->name);
  }
  return r;
}
