/* calcsum.c - adds up the values of a file of calculator lines.
 *
 *   calcsum < file
 *
 * Each line is computed in one session (so "x = 3" then "x * 2" adds 9);
 * the total is printed as "sum = N".  A line that fails is reported and
 * left out, and the status is then 1.
 */
#include <stdio.h>

#include "calc.h"
#include "readln.h"
#include "total.h"

int main(void)
{
  static struct calc session;
  struct total total = { 0, 0 };
  struct calc_result r;
  char line[CALC_MAX_LINE + 2];
  int lineno = 0, got;

  calc_init(&session);
  while ((got = readln(stdin, line, (int) sizeof line)) != 0) {
    lineno++;
    if (got < 0) {
      r.error = CALC_ETOOLONG;
    } else {
      r = calc_line(&session, line);
    }
    total_add(&total, stdout, lineno, &r);
  }
  total_print(&total, stdout);
  return total.errors == 0 ? 0 : 1;
}
