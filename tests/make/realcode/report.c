/* report.c - printing results, errors and the closing count. */
#include <stdio.h>

#include "report.h"
#include "numfmt.h"
#include "strbuf.h"

void report_result(FILE *out, const struct options *opt, int lineno,
                   const struct calc_result *r)
{
  char text[VALUE_TEXT_LEN + 1];
  struct strbuf sb;

  /* An error ends the report here, so value, assigned and name are read only for a successful
     result. */
  if (r->error != CALC_OK) {
    fprintf(out, "line %d, column %d: %s\n", lineno, r->column, error_text(r->error));
    return;
  }
  /* sb writes into text, so text itself is what gets printed below. */
  strbuf_init(&sb, text, sizeof text);
  numfmt_append(&sb, r->value, opt->base);
  if (r->assigned)
    fprintf(out, "%s = %s\n", r->name, text);
  else
    fprintf(out, "= %s\n", text);
}

void report_summary(FILE *out, const struct options *opt, int lines, int errors)
{
  if (opt->quiet)
    return;
  /* A count of exactly 1 is singular, so zero gives "0 lines, 0 errors". */
  fprintf(out, "%d line%s, %d error%s\n", lines, lines == 1 ? "" : "s",
          errors, errors == 1 ? "" : "s");
}
