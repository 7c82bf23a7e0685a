/* repl.c - one session over the lines of a file.
 *
 * A line longer than the library accepts is reported as too long.
 */
#include <string.h>

#include "repl.h"
#include "readln.h"
#include "report.h"

static int is_comment(const char *line)
{
  line += strspn(line, " \t\r\n");
  return *line == '\0' || *line == '#';
}

struct repl_counts repl_run(FILE *in, FILE *out, const struct options *opt)
{
  static struct calc session;
  struct repl_counts counts = { 0, 0 };
  struct calc_result r;
  char line[CALC_MAX_LINE + 2];
  int lineno = 0, got;

  calc_init(&session);
  while ((got = readln(in, line, (int) sizeof line)) != 0) {
    lineno++;
    if (got > 0 && is_comment(line))
      continue;
    if (got < 0) {
      memset(&r, 0, sizeof r);
      r.error = CALC_ETOOLONG;
      r.column = CALC_MAX_LINE + 1;
    } else {
      r = calc_line(&session, line);
    }
    report_result(out, opt, lineno, &r);
    counts.lines++;
    if (r.error != CALC_OK)
      counts.errors++;
  }
  return counts;
}
