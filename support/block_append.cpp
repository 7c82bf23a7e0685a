// Copying a stretch of a file onto an output stream through one buffer of
// the largest size (up to 30000 bytes) the heap can spare.
#include "support/block_append.h"

#include "machine/dos_file.h"
#include "support/file_table.h"
#include "support/memory.h"
#include "support/messages.h"

void Mblock_append(DosFile *out, const char *input_name, int32_t start, int32_t stop) {
  Mtrace(Mtrace_files, "block_append %s, start %ld, stop %ld", input_name ? input_name : "",
         static_cast<long>(start), static_cast<long>(stop));
  if (start < 0) {
    Mdump("Mblock_append start %d, doing nothing", static_cast<int>(start));
    return;
  }
  DosFile *in = open_read_file(input_name);
  if (start > 0) dos_seek(in, start);
  int32_t size = Mlargest_memory_block(30000, 5000, 1000);
  if (size == 0) Mfatal("cannot get buffer");
  if (size < 30000) Mdump("Mblock_append could only get buffer size %d", static_cast<int>(size));
  char *buffer = static_cast<char *>(ORValloc(size));
  bool to_end = stop < 0;
  if (to_end) {
    stop = static_cast<int32_t>(dos_length(in));
    Mtrace(Mtrace_files, "file_length %ld", static_cast<long>(stop));
  }
  // The stop is a byte offset while text-mode reads deliver one character
  // for a CR LF pair: short of the end, a read asks for at most half the
  // bytes left, so that it cannot run past the stop.
  long wanted = to_end ? stop - start : stop - dos_tell(in);
  for (int round = 1; to_end || wanted > 0; ++round) {
    long ask = to_end || wanted >= 2L * size ? size : wanted > 1 ? wanted / 2 : 1;
    Mtrace(Mtrace_files, "count %d, want %ld, please_get %ld, bsize %d", round, wanted, ask,
           static_cast<int>(size));
    size_t got = dos_read(in, buffer, static_cast<size_t>(ask));
    Mtrace(Mtrace_files, "got %ld, buffer %.*s", static_cast<long>(got),
           static_cast<int>(got < 30 ? got : 30), buffer);
    if (got > 0 && dos_write(out, buffer, got) != got) Mfatal("block_append:file error");
    if (dos_error(out)) Mfatal("block_append:file error");
    if (got == 0 || dos_eof(in)) break;
    if (!to_end) wanted = stop - dos_tell(in);
  }
  Mtrace(Mtrace_files, "still wanted %ld", wanted);
  if (dos_error(in)) Mfatal("IN error");
  if (dos_error(out)) Mfatal("OUT error");
  finish_input_file(in);
  Mfree(buffer, size);
}
