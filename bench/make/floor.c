/* The floor of the make benchmark: the least a make tool can do on the
 * benchmark's tree on one thread.  It lists the current directory once,
 * opens, reads to the end and closes every source (.C) and header (.H) in
 * it, and takes the status of each source's object (OBJ/name.OBJ).  It
 * prints the number of files read and of objects found. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* True when the name ends in ".X". */
static int has_extension(const char *name, char x) {
  size_t n = strlen(name);
  return n > 2 && name[n - 2] == '.' && name[n - 1] == x;
}

int main(void) {
  DIR *dir = opendir(".");
  if (!dir) {
    perror(".");
    return 1;
  }
  char **names = NULL;
  size_t count = 0, room = 0;
  for (struct dirent *e; (e = readdir(dir));) {
    if (!has_extension(e->d_name, 'C') && !has_extension(e->d_name, 'H')) continue;
    if (count == room) {
      room = room ? 2 * room : 1024;
      names = realloc(names, room * sizeof *names);
      if (!names) return 1;
    }
    names[count++] = strdup(e->d_name);
  }
  int at = dirfd(dir);
  static char buf[65536];
  long read_files = 0, objects = 0;
  for (size_t i = 0; i < count; ++i) {
    int fd = openat(at, names[i], O_RDONLY);
    if (fd < 0) continue;
    while (read(fd, buf, sizeof buf) > 0) {
    }
    close(fd);
    ++read_files;
    if (has_extension(names[i], 'C')) {
      char object[512];
      struct stat st;
      snprintf(object, sizeof object, "OBJ/%.*s.OBJ", (int)(strlen(names[i]) - 2), names[i]);
      if (fstatat(at, object, &st, 0) == 0) ++objects;
    }
  }
  printf("%ld files read, %ld objects\n", read_files, objects);
  return 0;
}
