// The scenarios of a real-code fixture held to GNU make: each is set up in
// a copy of its own, all run side by side, and qxbld must take the steps
// that make takes.
#pragma once
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "tests/make/qxbld_run.h"

// What one scenario gave: make's steps, qxbld's run, and qxbld's steps in
// the form of make's.
struct ScenarioOutcome {
  std::string make;
  QxbldRun run;
  std::string qxbld;
};

// Runs outcome_of for every scenario side by side; then expects of each that
// qxbld ended with 0 and took make's steps.
template <typename OutcomeOf>
void expect_the_steps_of_make(const std::vector<std::string> &scenarios, OutcomeOf outcome_of) {
  std::vector<std::future<ScenarioOutcome>> outcomes;
  for (const std::string &scenario : scenarios)
    outcomes.push_back(std::async(std::launch::async, outcome_of, scenario));
  for (size_t i = 0; i < scenarios.size(); ++i) {
    SCOPED_TRACE(scenarios[i]);
    ScenarioOutcome o = outcomes[i].get();
    EXPECT_EQ(o.run.code, 0) << o.run.out;
    EXPECT_EQ(o.qxbld, o.make);
  }
}
