// The record of a make run, and its reset.
#include "make/run_state.h"

#include <new>

#include "machine/dos_file.h"
#include "machine/dos_listing.h"
#include "make/generated_file.h"

const char *const kQxbldNotice = "QX Toolkit make utility for C programs";

// Never destroyed: the end of the program gives nothing back one by one.
MakeRun &the_run = *new MakeRun;

namespace {

void close_stream(DosFile *&stream) {
  if (stream) dos_close(stream);
  stream = nullptr;
}

}  // namespace

void close_run_files() {
  close_stream(the_run.input_stream);
  the_run.batch_file = the_run.card_file = the_run.script_file = nullptr;
  discard_generated_files();
  stop_reading(the_run.files);
  dos_forget_listings(the_run.files.listings);
}

void reset_run() {
  close_run_files();
  the_run.~MakeRun();
  new (&the_run) MakeRun;
}
