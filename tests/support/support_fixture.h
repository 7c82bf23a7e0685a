// Common ground for the support tests: the support library's state made as
// at start before and after each test, a trace file that can be read back,
// and the fatal path, which ends in the termination of these tests
// (tests/support/cleanup_for_tests.cpp): it throws the reason, which
// EXPECT_FATAL catches in the test's own process.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../machine/temp_tree.h"
#include "machine/clock.h"
#include "machine/dos_file.h"
#include "machine/heap.h"
#include "support/messages.h"
#include "support/state.h"
#include "tests/contains_regex.h"
#include "window/state.h"

// How the termination of these tests ends a fatal error: with its reason.
struct FatalEnd {
  std::string reason;
};

// Runs the statement from the state of now and puts that state back
// afterwards (the support library's and the window layer's records, and
// the heap's blocks taken meanwhile given back, the files it opened
// closed), so that a fatal end leaves nothing to the statements after it.  Returns "Termination:<reason>\n"
// when the statement ended the program, else "(no fatal end)".
inline std::string fatal_end(const std::function<void()> &statement) {
  const SupportState support = the_support;
  const WindowState windows = the_windows;
  const uint64_t mark = heap_mark();
  std::string ended = "(no fatal end)";
  try {
    statement();
  } catch (const FatalEnd &end) {
    ended = "Termination:" + end.reason + "\n";
  }
  // What the end would have written of the trace reaches the file, and
  // the files the statement opened are closed as the end would have left
  // them: a file being written is never finished.
  if (DosFile *trace = the_support.Mtrace_file) {
    if (trace == support.Mtrace_file)
      dos_flush(trace);
    else
      dos_close(trace);
  }
  for (OpenFile *entry = the_support.open_file_table; entry; entry = entry->next) {
    bool opened_before = false;
    for (OpenFile *old = support.open_file_table; old; old = old->next)
      opened_before = opened_before || old->stream == entry->stream;
    if (opened_before) continue;
    if (entry->operation == 'r')
      dos_close(entry->stream);
    else
      dos_abandon(entry->stream);
  }
  heap_give_since(mark);
  the_support = support;
  the_windows = windows;
  return ended;
}

// Expects the statement to end the program with the reason (a regular
// expression).
#define EXPECT_FATAL(statement, reason) \
  EXPECT_PRED2(contains_regex, fatal_end([&] { statement; }), "Termination:" reason)

class SupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_support();
    heap_set_budget_kb(640);
    clock_use_virtual(0);
  }
  void TearDown() override {
    reset_support();
    clock_use_real();
  }

  // Starts a trace file in the temporary tree.
  void start_trace() { the_support.Mtrace_file = dos_open(tree.path("trace.txt").c_str(), "w"); }
  // Ends the trace file and returns what it holds, line ends as written ("\r\n").
  std::string trace_text() {
    if (the_support.Mtrace_file) dos_close(the_support.Mtrace_file);
    the_support.Mtrace_file = nullptr;
    return tree.read("trace.txt");
  }

  TempTree tree;
};
