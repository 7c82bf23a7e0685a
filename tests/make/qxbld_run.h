// Running qxbld in a temporary tree, as the built program or in this
// process, and reading what it wrote.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "make/run.h"
#include "tests/machine/temp_tree.h"

struct QxbldRun {
  std::string out;  // standard output and standard error
  int code = -1;    // exit status
};

// The settings a run reads that the tests set themselves: unset unless a
// test's env sets them.
inline const std::string kUnsetSettings = "-u QXKIT -u QXBLD -u CFLAGS -u CPPFLAGS -u LDFLAGS -u LDLIBS";

// Runs a program (qxbld by default) with the arguments in the directory;
// QXKIT, QXBLD and the compile flags are unset unless env sets them
// ("QXKIT=... OTHER=...").
inline QxbldRun run_qxbld(const std::string &dir, const std::string &args,
                          const std::string &env = "",
                          const std::string &program = QX_BIN_DIR "/qxbld") {
  std::string command = "cd '" + dir + "' && env " + kUnsetSettings + " " + env + " '" + program + "' " + args +
                        " 2>&1";
  QxbldRun run;
  FILE *pipe = popen(command.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs qxbld's phases in this process in the directory, with the arguments
// (separated by blanks) and QXKIT set to kit (unset when empty); standard
// output is what the run printed.
inline QxbldRun run_in_process(const std::string &dir, const std::string &args,
                               const std::string &kit = "") {
  std::vector<std::string> words{"qxbld"};
  std::istringstream in(args);
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<char *> argv;
  for (std::string &word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  if (kit.empty())
    unsetenv("QXKIT");
  else
    setenv("QXKIT", kit.c_str(), 1);
  for (const char *name : {"QXBLD", "CFLAGS", "CPPFLAGS"}) unsetenv(name);
  InDirectory here(dir);
  fflush(stdout);
  FILE *captured = tmpfile();
  int saved = dup(STDOUT_FILENO);
  dup2(fileno(captured), STDOUT_FILENO);
  QxbldRun run;
  run.code = run_qxbld(static_cast<int>(words.size()), argv.data());
  fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  rewind(captured);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, captured)) > 0) run.out.append(buf, n);
  fclose(captured);
  unsetenv("QXKIT");
  return run;
}

// True when the host has a C compiler as cc, for the tests that build.
inline bool have_compiler() { return system("command -v cc >/dev/null 2>&1") == 0; }

// Runs a command line (without single quotes) with sh in the directory.
inline QxbldRun shell(const std::string &dir, const std::string &command) {
  return run_qxbld(dir, "-c '" + command + "'", "", "/bin/sh");
}

// One environment setting for run_qxbld, quoted for the shell.
inline std::string env_var(const std::string &name, const std::string &value) {
  return name + "='" + value + "'";
}

// The DOS form of a host path: C: and backslashes.
inline std::string dos(const std::string &host) {
  std::string d = "C:";
  for (char c : host) d += c == '/' ? '\\' : c;
  return d;
}

// Lines joined as a DOS text file has them, each ended by CR LF.
inline std::string crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\r\n";
  return text;
}

// Lines joined as the console has them, each ended by LF.
inline std::string lf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\n";
  return text;
}

// What every run prints first.
inline const std::string banner = "\nQXBLD Utility Vers 3.1 (18/09/95)\nQX Toolkit make utility for C programs\n";

// The usage text.
inline const std::string usage = lf({
    " QXBLD {option} ...",
    "   ?       = this display",
    "   ??      = On-line display of complete documentation",
    "   /Fname  = input file name (default = QXBLDIN)",
    "   /Ppath  = input directory path (default home dir.)",
    "   /Rx     = Run (Compile/lib/link) option",
    "                N = NO run",
    "                D = Delay for manual execution",
    "                Y = Run if no errors (default)",
    "   /Hx     = Hypertext generate/display option",
    "                N = NO Hypertext (default)",
    "                D = Generate but Delay for manual display",
    "                Y = Show if no errors",
    "   /Cx     = Compile test option",
    "                N = NO compile test (default)",
    "                T = Test for compile abort on first error",
    "   /L      = List QXBLDIN file in output",
    "   /Ipath  = Include path(s) for quoted includes (path;path...)",
    "   /W      = explain Why each file is compiled, rebuilt or linked",
    "   /S      = also write QXBLDG.SH, the build as a Shell script",
});

// File times used by the tests, in their order.
inline time_t old_time() { return local_time(1994, 4, 12, 14, 30, 20); }
inline time_t mid_time() { return local_time(1995, 1, 2, 8, 0, 0); }
inline time_t new_time() { return local_time(1995, 6, 1, 9, 0, 0); }

// A project tree with the master batch files in its kit directory.
struct Project {
  TempTree tree;
  std::string d = dos(tree.root());
  std::string kit = dos(tree.path("kit")) + "\\";
  Project() {
    tree.write("kit/qxcomp.bat", "rem\r\n");
    tree.write("kit/qxlib.bat", "rem\r\n");
    tree.write("kit/qxlink.bat", "rem\r\n");
  }
  QxbldRun run(const std::string &args = "") const {
    return run_qxbld(tree.root(), args, env_var("QXKIT", kit));
  }
  QxbldRun run_here(const std::string &args = "") const { return run_in_process(tree.root(), args, kit); }
  std::string batch() const { return tree.read("qxbldg.bat"); }
  std::string header() const {
    return crlf({"@echo off", "echo " + d + "\\QXBLDG.BAT:QX Toolkit make utility for C programs",
                 "set QXERR=NO", "if exist " + d + "\\makeoutg del " + d + "\\makeoutg"});
  }
};

// The last screen of the viewer run headless on the project's qxbldg.ht
// (its analysis card) with the keys, as rows without their trailing blanks.
inline std::vector<std::string> view_analysis(const Project &p, const std::string &keys) {
  run_qxbld(p.tree.root(), "'" + p.d + "\\qxbldg.ht' 2",
            "QX_HEADLESS=1 " + env_var("QX_KEYS", keys) + " " + env_var("QX_SCREEN", p.tree.path("screen.txt")),
            QX_BIN_DIR "/qxview");
  std::istringstream screen(p.tree.read("screen.txt"));
  std::vector<std::string> rows;
  for (std::string row; std::getline(screen, row);) rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
  return rows;
}
