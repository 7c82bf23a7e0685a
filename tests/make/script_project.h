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

// The calls of a qxbldg.sh text made by the routine (qx_compile, qx_library,
// qx_link): for each, its words after the routine, as the shell reads them
// ('...' and \' in each).
inline std::vector<std::vector<std::string>> script_calls(const std::string &script, const std::string &routine) {
  std::vector<std::vector<std::string>> calls;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(routine + " '", 0) != 0) continue;
    std::vector<std::string> words;
    for (size_t i = routine.size(); i < line.size();) {
      if (line[i] == ' ') {
        ++i;
        continue;
      }
      std::string word;
      while (i < line.size() && line[i] != ' ') {
        if (line[i] == '\'') {
          size_t end = line.find('\'', i + 1);
          word += line.substr(i + 1, end - i - 1);
          i = end + 1;
        } else {
          if (line[i] == '\\') ++i;
          word += line[i++];
        }
      }
      words.push_back(word);
    }
    calls.push_back(words);
  }
  return calls;
}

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
