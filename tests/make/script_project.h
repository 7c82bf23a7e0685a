// A project for the shell script qxbldg.sh (qxbld /S): its kit holds
// stand-in scripts qxcomp, qxlib and qxlink that record each call, and the
// generated script is run with the host's sh.
#pragma once
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/make/qxbld_run.h"

// Each stand-in writes one line into the file $CALLS: its name and its
// arguments, each followed by '|'; and says "ran NAME FIRST-ARGUMENT".
inline const char kRecordingScript[] =
    "#!/bin/sh\n"
    "printf '%s|' \"${0##*/}\" \"$@\" >>\"$CALLS\"\n"
    "printf '\\n' >>\"$CALLS\"\n"
    "echo \"ran ${0##*/} $1\"\n";

struct ScriptProject : Project {
  ScriptProject() {
    for (const char *name : {"qxcomp", "qxlib", "qxlink"}) script(std::string("kit/") + name, kRecordingScript);
  }
  // Writes an executable script.
  void script(const std::string &rel, const std::string &text) const {
    tree.write(rel, text);
    chmod(tree.path(rel).c_str(), 0755);
  }
  // Runs the generated qxbldg.sh with sh in the project's root, with the
  // environment settings env ("NAME='value' ...").
  QxbldRun run_script(const std::string &env = "") const {
    return run_qxbld(tree.root(), "qxbldg.sh", env_var("CALLS", tree.path("calls")) + " " + env, "/bin/sh");
  }
  // The calls recorded, one a line.
  std::vector<std::string> calls() const {
    std::vector<std::string> lines;
    std::istringstream in(tree.read("calls"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string script_text() const { return tree.read("qxbldg.sh"); }
};
