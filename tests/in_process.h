// Running the program's code in the test's own process, as a child process
// would run it: the end of keyboard input (the key script used up) and the
// program's end (its termination, Mfatal, a usage error) are caught where
// they would have ended the child, and afterwards the five layers' records
// are what they were before, the heap's blocks taken meanwhile are given
// back and its budget is as it was.  The rest of the machine is not put
// back: a run that started the headless face stops it, one that found it
// running leaves it running.  No file may be
// open when a run starts (its end may close every file).
//
// Every test of a program that links this starts afresh: it ends with the
// five layers' records made as at start (reset_viewer), the heap's blocks
// it took given back and the heap's budget as it was.
#pragma once
#include <functional>
#include <string>

#include "tests/contains_regex.h"

// How a run ended and what it printed.
struct InProcessRun {
  std::string ended;   // "returned", "input ended" or "exit N" (the program's end)
  std::string output;  // standard output and standard error, standard input being empty
};

// Runs the body; look (when given) is called with how it ended while the
// records still hold what the run left, before they are put back.
InProcessRun run_in_process(const std::function<void()> &body,
                            const std::function<void(const std::string &ended)> &look = nullptr);

// Expects the statement to end the program (its termination) with the text
// (a regular expression) in what it printed.
#define EXPECT_TERMINATES_WITH(statement, text)                         \
  do {                                                                  \
    InProcessRun ended_run_ = run_in_process([&] { statement; });       \
    EXPECT_NE(ended_run_.ended, "returned");                            \
    EXPECT_PRED2(contains_regex, ended_run_.output, text);              \
  } while (0)
