/* readln.c - bounded line input. */
#include <string.h>

#include "readln.h"

int readln(FILE *in, char *buf, int size)
{
  size_t len;
  int c;

  if (fgets(buf, size, in) == NULL)
    return 0;
  len = strlen(buf);
  /* A final line lacking its newline is accepted when fgets stopped at the end of the file rather
     than at a full buffer. */
  if (len > 0 && buf[len - 1] != '\n' && !feof(in)) {
    while ((c = getc(in)) != EOF && c != '\n')
      ;
    return -1;
  }
  buf[strcspn(buf, "\r\n")] = '\0';
  return 1;
}
