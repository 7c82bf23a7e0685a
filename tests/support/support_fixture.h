// Common ground for the support tests: the program state put back before
// each test, a trace file that can be read back, and the fatal path, which
// ends the test process through the termination of these tests (the reason on
// standard error as "Termination:<reason>", exit status 1).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "../machine/temp_tree.h"
#include "machine/clock.h"
#include "machine/dos_file.h"
#include "machine/heap.h"
#include "support/messages.h"

// Matches a fatal end with the reason (a regular expression).
#define EXPECT_FATAL(statement, reason) \
  EXPECT_EXIT(statement, ::testing::ExitedWithCode(1), "Termination:" reason)

class SupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVscreen_state = 'U';
    Mtrace_all = 0;
    Mtrace_file = nullptr;
    heap_set_budget_kb(640);
    clock_use_virtual(0);
  }
  void TearDown() override {
    if (Mtrace_file) dos_close(Mtrace_file);
    Mtrace_file = nullptr;
    Mtrace_all = 0;
    ORVscreen_state = 'U';
    clock_use_real();
  }

  // Starts a trace file in the temporary tree.
  void start_trace() { Mtrace_file = dos_open(tree.path("trace.txt").c_str(), "w"); }
  // Ends the trace file and returns what it holds, line ends as written ("\r\n").
  std::string trace_text() {
    if (Mtrace_file) dos_close(Mtrace_file);
    Mtrace_file = nullptr;
    return tree.read("trace.txt");
  }

  TempTree tree;
};
