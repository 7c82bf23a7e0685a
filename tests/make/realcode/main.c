/* main.c - qxcalc: an integer calculator over a file of lines.
 *
 * Reads expressions and assignments, prints each result, and ends with
 * status 0 when every line was computed, 1 when some line failed, and 2
 * for a bad command line or an input file that cannot be opened.
 */
#include <stdio.h>

#include "app.h"
#include "options.h"
#include "repl.h"
#include "report.h"

int main(int argc, char **argv)
{
  struct options opt;
  struct repl_counts counts;
  FILE *in = stdin;

  if (options_parse(&opt, argc, argv) != 0)
    return APP_EXIT_USAGE;
  if (opt.file != NULL && (in = fopen(opt.file, "r")) == NULL) {
    perror(opt.file);
    return APP_EXIT_USAGE;
  }
  counts = repl_run(in, stdout, &opt);
  if (in != stdin)
    fclose(in);
  report_summary(stdout, &opt, counts.lines, counts.errors);
  if (fflush(stdout) != 0 || ferror(stdout)) {
    perror(APP_NAME);
    return APP_EXIT_USAGE;
  }
  return counts.errors == 0 ? APP_EXIT_OK : APP_EXIT_ERRORS;
}
