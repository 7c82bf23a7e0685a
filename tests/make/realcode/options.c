/* options.c - reading the command line of qxcalc. */
#include <stdio.h>
#include <string.h>

#include "options.h"
#include "app.h"

static int usage(void)
{
  fprintf(stderr, "usage: %s [-x] [-q] [file]\n", APP_NAME);
  return -1;
}

int options_parse(struct options *opt, int argc, char **argv)
{
  int i;

  opt->base = 10;
  opt->quiet = 0;
  opt->file = NULL;
  for (i = 1; i < argc; i++) {
    if (strcmp(argv[i], "-x") == 0)
      opt->base = 16;
    else if (strcmp(argv[i], "-q") == 0)
      opt->quiet = 1;
    else if (argv[i][0] == '-' && argv[i][1] != '\0')
      return usage();
    else if (opt->file != NULL)
      return usage();
    else
      opt->file = argv[i];
  }
  return 0;
}
