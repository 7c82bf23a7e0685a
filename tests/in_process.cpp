// Running the program's code in the test's own process: the ends caught,
// the output collected, the records and the heap put back; and every test
// started afresh.
#include "tests/in_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "entry/state.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "machine/face.h"
#include "machine/headless_face.h"
#include "machine/heap.h"
#include "support/messages.h"
#include "support/state.h"
#include "viewer/state.h"
#include "window/state.h"

namespace {

// Keyboard input has ended: the run stops where the child would have.
struct InputEnded {};

[[noreturn]] void input_ended(const char *) { throw InputEnded{}; }

// Standard output and standard error into a file, standard input empty,
// for the length of the run.
class Redirection {
 public:
  Redirection() {
    fflush(stdout);
    fflush(stderr);
    file_ = tmpfile();
    for (int fd = 0; fd < 3; ++fd) saved_[fd] = dup(fd);
    int empty = open("/dev/null", O_RDONLY);
    dup2(empty, 0);
    close(empty);
    dup2(fileno(file_), 1);
    dup2(fileno(file_), 2);
    clearerr(stdin);
  }
  // Ends the redirection and returns what was written.
  std::string end() {
    fflush(stdout);
    fflush(stderr);
    for (int fd = 0; fd < 3; ++fd) {
      dup2(saved_[fd], fd);
      close(saved_[fd]);
    }
    clearerr(stdin);
    std::string text;
    rewind(file_);
    for (int c; (c = fgetc(file_)) != EOF;) text += static_cast<char>(c);
    fclose(file_);
    return text;
  }

 private:
  FILE *file_;
  int saved_[3];
};

// Every test starts as the program does: each test ends with the records of
// the five layers made as at start and the heap's blocks it took given back,
// its budget as it was.
class FreshState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo &) override {
    mark_ = heap_mark();
    budget_ = heap_budget();
  }
  void OnTestEnd(const ::testing::TestInfo &) override {
    reset_viewer();
    heap_give_since(mark_);
    heap_set_budget_kb(budget_ / 1024);
  }
  uint64_t mark_ = 0;
  uint32_t budget_ = 0;
};

[[maybe_unused]] const bool fresh_state_listening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
  return true;
}();

}  // namespace

InProcessRun run_in_process(const std::function<void()> &body,
                            const std::function<void(const std::string &ended)> &look) {
  EXPECT_EQ(the_support.open_file_table, nullptr) << "a file is open before the run";
  const ViewerState viewer = the_viewer;
  const EngineState engine = the_engine;
  const FormState forms = the_forms;
  const SupportState support = the_support;
  const WindowState windows = the_windows;
  const bool face_running = headless_running();
  const uint64_t mark = heap_mark();
  const uint32_t budget = heap_budget();
  void (*const input_ending)(const char *) = machine_hooks.input_ended;
  machine_hooks.input_ended = input_ended;

  InProcessRun run{"returned", ""};
  Redirection redirection;
  try {
    body();
  } catch (const InputEnded &) {
    run.ended = "input ended";
  } catch (const ProgramEnd &end) {
    run.ended = "exit " + std::to_string(end.status);
  }
  run.output = redirection.end();
  if (look) look(run.ended);

  machine_hooks.input_ended = input_ending;
  if (!face_running && headless_running()) headless_stop();
  // What the run left open goes as the child's end would have taken it: a
  // file being written is never finished, so the file it replaces stays.
  if (DosFile *trace = the_support.Mtrace_file; trace && trace != support.Mtrace_file)
    dos_close(trace);
  for (OpenFile *entry = the_support.open_file_table; entry; entry = entry->next) {
    if (entry->operation == 'r')
      dos_close(entry->stream);
    else
      dos_abandon(entry->stream);
  }
  heap_give_since(mark);
  heap_set_budget_kb(budget / 1024);
  the_viewer = viewer;
  the_engine = engine;
  the_forms = forms;
  the_support = support;
  the_windows = windows;
  return run;
}
