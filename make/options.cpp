// The start of a make run: the banner, the directories, the options and their
// usage text, the documentation display, and the opening of the run's files.
#include "make/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "machine/command.h"
#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "make/batch_file.h"
#include "make/disk_file.h"
#include "make/generated_file.h"
#include "make/host_names.h"
#include "make/input_file.h"
#include "make/path_lookup.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/safe_names.h"
#include "make/shell_script.h"

namespace {

constexpr size_t kMaxFileName = 12;
// The longest toolkit home that QXKIT may name.
constexpr size_t kMaxHome = 98;

const char *const usage_lines[] = {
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
};

void print_usage() {
  for (const char *line : usage_lines) printf("%s\n", line);
  fflush(stdout);
}

bool begins_with(const std::string &s, const char *prefix) {
  return s.compare(0, strlen(prefix), prefix) == 0;
}

// A name that reaches the batch and card files must be safe there.
void check_name(const std::string &name) {
  if (refused_char(name.c_str())) parameter_error(kRefusedNameText, name.c_str());
}

// The value of /R or /H: N, D or Y by the third character.
void mode_option(const std::string &arg, int &mode) {
  const char *no_value = arg[1] == 'R' ? "/R parameter with no value" : "/H parameter with no value";
  const char *unknown =
      arg[1] == 'R' ? "/R parameter with UNKNOWN value" : "/H parameter with UNKNOWN value";
  if (arg.size() == 2)
    parameter_error(no_value, "");
  else if (arg[2] == 'N')
    mode = kModeNo;
  else if (arg[2] == 'D')
    mode = kModeDelay;
  else if (arg[2] == 'Y')
    mode = kModeYes;
  else
    parameter_error(unknown, "");
}

void file_option(const std::string &arg) {
  std::string name = arg.substr(2);
  if (name.empty()) {
    parameter_error("/F parameter with no value", "");
    return;
  }
  if (name.size() > kMaxFileName) {
    parameter_error("Input file name truncated", "");
    name.resize(kMaxFileName);
  }
  the_run.input_file_name = name;
}

// A directory of the command line made full against the current directory,
// ending in a backslash, at most 92 characters (with /S of any length).
std::string full_directory(std::string path) {
  if (path.back() != '\\') path += '\\';
  resolve_path(path, the_run.output_dir);
  // With /S, the directory as it stands on disk (.\ and ..\ resolved).
  if (host_names()) return disk_directory(path);
  if (path.size() > kMaxPath) {
    path.resize(kMaxPath);
    parameter_error("Path truncated ", path.c_str());
  }
  return path;
}

void path_option(const std::string &arg) {
  std::string path = arg.substr(2);
  path = path.substr(0, path.find(' '));
  if (path.empty()) {
    parameter_error("/P parameter with no value", "");
    return;
  }
  the_run.input_dir = full_directory(path);
}

// /Idir;dir...: include directories in the order given, after those of an
// earlier /I.
void include_option(const std::string &arg) {
  if (arg.find_first_not_of(';', 2) == std::string::npos) {
    parameter_error("/I parameter with no value", "");
    return;
  }
  for (size_t start = 2; start <= arg.size();) {
    size_t end = std::min(arg.find(';', start), arg.size());
    if (end > start) {
      std::string dir = full_directory(arg.substr(start, end - start));
      check_name(dir);
      the_run.include_dirs.push_back(dir);
    }
    start = end + 1;
  }
}

void test_option(const std::string &arg) {
  if (arg.size() == 2)
    parameter_error("/C parameter with no value", "");
  else if (arg[2] == 'N')
    the_run.test_word = "NOTEST";
  else if (arg[2] == 'T')
    the_run.test_word = "TEST";
  else
    parameter_error("/C parameter with UNKNOWN value", "");
}

// The words of the environment variable QXBLD (separated by blanks or
// tabs), then the arguments: the options of the run, in the order taken.
std::vector<std::string> option_words(int argc, char **argv) {
  std::vector<std::string> words;
  if (const char *from_environment = getenv("QXBLD")) {
    std::string text = from_environment;
    for (size_t start = 0; (start = text.find_first_not_of(" \t", start)) != std::string::npos;) {
      size_t end = std::min(text.find_first_of(" \t", start), text.size());
      words.push_back(text.substr(start, end - start));
      start = end;
    }
  }
  words.insert(words.end(), argv + 1, argv + argc);
  return words;
}

// True when the option is /S, which decides how every other option and
// name is read, so it is seen before them.
bool is_script_option(const std::string &word) { return word == "/S" || word == "/s"; }

void take_option(std::string arg) {
  for (char &c : arg) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  if (begins_with(arg, "??")) show_documentation();
  if (arg.find('?') != std::string::npos) show_usage();
  if (arg == "/D")
    the_run.detail_flag = true;
  else if (arg == "/W")
    the_run.explain_flag = true;
  else if (arg == "/S")
    the_run.script_flag = true;
  else if (begins_with(arg, "/F"))
    file_option(arg);
  else if (begins_with(arg, "/P"))
    path_option(arg);
  else if (begins_with(arg, "/C"))
    test_option(arg);
  else if (begins_with(arg, "/R"))
    mode_option(arg, the_run.run_mode);
  else if (begins_with(arg, "/H"))
    mode_option(arg, the_run.analysis_mode);
  else if (begins_with(arg, "/L"))
    the_run.listing_flag = true;
  else if (begins_with(arg, "/I"))
    include_option(arg);
  else
    parameter_error("Unknown Param ", arg.c_str());
}

// Ends the answer to --help or --version: status 0 once it is written out,
// else 1 with the reason on standard error.
[[noreturn]] void end_answer() {
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "qxbld: write error: %s\n", strerror(errno));
    end_run(1);
  }
  end_run(0);
}

[[noreturn]] void fail_to_open(const std::string &dir, const char *name, int code) {
  printf("QXBLD -  ABORT - Can't open %s%s\n", dir.c_str(), name);
  printf("CHECK for missing ; at end of target definitions\n");
  end_run(code);
}

}  // namespace

void show_usage() {
  print_usage();
  end_run(101);
}

void show_documentation() {
  std::string doc, viewer;
  Mlook_for_path_to("qxbld.doc", doc, the_run.program_dir.c_str());
  find_viewer_program(viewer, the_run.program_dir);
  if (!doc.empty() && !viewer.empty()) {
    char one[] = "1";
    char *argv[] = {viewer.data(), doc.data(), one, nullptr};
    int status = dos_run_program(viewer.c_str(), argv);
    if (status >= 0) end_run(status);
    return;
  }
  if (doc.empty()) printf("Unable to find documentation file qxbld.doc\n");
  if (viewer.empty()) printf("Unable to find program qxview.exe\n");
  printf("in current directory or from environment variable QXKIT\n");
}

void start_run(int argc, char **argv) {
  // The Linux conventions: the usage text or a version line on standard
  // output, status 0, before anything else is printed.
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--help") == 0) {
      print_usage();
      end_answer();
    }
    if (strcmp(argv[i], "--version") == 0) {
      printf("qxbld (QX toolkit) 1.0\n");
      end_answer();
    }
  }
  std::string self = dos_program_path();
  the_run.program_dir = self.substr(0, self.rfind('\\'));
  printf("\nQXBLD Utility Vers 3.1 (18/09/95)\n%s\n", kQxbldNotice);
  std::vector<std::string> words = option_words(argc, argv);
  the_run.script_flag = std::any_of(words.begin(), words.end(), is_script_option);
  the_run.output_dir = dos_current_directory();
  if (the_run.output_dir.back() != '\\') the_run.output_dir += '\\';
  if (!host_names() && the_run.output_dir.size() > kMaxPath) {
    the_run.output_dir.resize(kMaxPath);
    parameter_error("Path truncated ", the_run.output_dir.c_str());
  }
  the_run.base_dir = the_run.output_dir;
  the_run.input_dir = the_run.output_dir;
  for (const std::string &word : words) take_option(word);
  // The directories and the input file name reach the generated files.
  check_name(the_run.output_dir);
  if (the_run.input_dir != the_run.output_dir) check_name(the_run.input_dir);
  check_name(the_run.input_file_name);
  if (host_names()) {
    note_dos_fit(the_run.output_dir, "");
    note_dos_fit(the_run.input_dir, "");
  }
  if (the_run.abort_flag) {
    parameter_error("ABORT due to parameter errors", "");
    print_usage();
    end_run(100);
  }
  if (the_run.run_mode == kModeNo && the_run.analysis_mode == kModeNo) {
    parameter_error("ABORT - NO run AND NO ht", "");
    print_usage();
    end_run(110);
  }
  if (the_run.input_dir != the_run.base_dir) {
    printf("Output path is %s\n", the_run.output_dir.c_str());
    printf("Input path is %s\n", the_run.input_dir.c_str());
  }
  the_run.base_dir.pop_back();
}

void open_run_files() {
  const char *kit = getenv("QXKIT");
  if (kit && *kit) {
    std::string home = kit;
    if (home.back() != '\\') home += '\\';
    // The home reaches the calls of qxbldg.bat; an unsafe or over-long one
    // is refused and the default kept.
    if (home.size() > kMaxHome || batch_special(home.c_str()))
      console_line("QXBLD ERROR - QXKIT refused (too long or special character)= " + home);
    else
      the_run.toolkit_home = home;
  }
  // A second run writing here waits for this one.
  bool held = hold_output_directory(the_run.output_dir);
  DosFile *input = open_run_file((the_run.input_dir + the_run.input_file_name).c_str());
  if (!input) fail_to_open(the_run.input_dir, the_run.input_file_name.c_str(), 21);
  start_reading(input);
  if (held) the_run.batch_file = create_generated((the_run.output_dir + "qxbldg.bat").c_str(), "w");
  if (!the_run.batch_file) fail_to_open(the_run.output_dir, "qxbldg.bat", 22);
  write_batch_header();
  if (the_run.script_flag) {
    // A shell script, its lines ended by LF alone.
    the_run.script_file = create_generated((the_run.output_dir + "qxbldg.sh").c_str(), "wb");
    if (!the_run.script_file) fail_to_open(the_run.output_dir, "qxbldg.sh", 24);
    write_script_header();
  }
  if (the_run.analysis_mode >= kModeDelay) {
    // Made as DOS text by the analysis itself.
    the_run.card_file = create_generated((the_run.output_dir + "qxbldg.ht").c_str(), "wb");
    if (!the_run.card_file) fail_to_open(the_run.output_dir, "qxbldg.ht", 23);
  }
}
