// The make utility's own list failures, owned strings and records.
#include "make/make_list.h"

#include <cstdarg>
#include <cstring>

#include "make/report.h"
#include "make/run_state.h"

// Messages are formatted into a fixed 200-byte buffer, so a longer one is cut before it is printed
// and the run ends; the string and record allocators answer a null from the arena with a fatal
// message.
void program_error(const char *format, ...) {
  char message[200];
  va_list ap;
  va_start(ap, format);
  vsnprintf(message, sizeof message, format, ap);
  va_end(ap);
  printf("Program error - %s\n", message);
  end_run(1);
}

char *Mcopyof(const char *text) {
  if (!text) program_error("Mcopy_of (NULL)");
  size_t n = strlen(text);
  char *copy = arena_copy(the_run.memory, text, n);
  // The reported size counts the terminating null as well.
  if (!copy) program_error("Mcopy_of no memory for %zu bytes", n + 1);
  return copy;
}

void *new_block(size_t size) {
  void *block = arena_take(the_run.memory, size);
  if (!block) report("QXBLD SYSTEM ERROR- ABORT on malloc", "", kReportFatal);
  return block;
}
