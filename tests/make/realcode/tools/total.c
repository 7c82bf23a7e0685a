/* total.c - adding up results without overflow. */
#include "total.h"
#include "numfmt.h"

void total_add(struct total *t, FILE *out, int lineno, const struct calc_result *r)
{
  enum calc_error err = r->error;

  /* value_add leaves sum unchanged when it overflows, so that line is reported and counted like
     one that failed to compute. */
  if (err == CALC_OK)
    err = value_add(t->sum, r->value, &t->sum);
  if (err != CALC_OK) {
    fprintf(out, "line %d: %s\n", lineno, error_text(err));
    t->errors++;
  }
}

void total_print(const struct total *t, FILE *out)
{
  char text[VALUE_TEXT_LEN + 1];
  struct strbuf sb;

  strbuf_init(&sb, text, sizeof text);
  /* The base is fixed at 10 here, unlike in report_result. */
  numfmt_append(&sb, t->sum, 10);
  fprintf(out, "sum = %s\n", text);
}
