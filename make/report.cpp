// The messages of a make run and its end.
#include "make/report.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "machine/dos_file.h"
#include "make/analysis.h"
#include "make/compile_database.h"
#include "make/generated_file.h"
#include "make/run_state.h"
#include "make/safe_names.h"
#include "make/shell_script.h"
#include "make/shown_text.h"

void batch_line(const char *format, ...) {
  if (!the_run.batch_file) return;
  char line[1024];
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  if (n < 0) return;
  if (static_cast<size_t>(n) >= sizeof line) {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(ap, format);
    vsnprintf(big.data(), big.size(), format, ap);
    va_end(ap);
    dos_puts(the_run.batch_file, big.c_str());
  } else {
    dos_puts(the_run.batch_file, line);
  }
  dos_puts(the_run.batch_file, "\n");
}

namespace {

// Hands each line of a message to `line`.
template <typename Line>
void each_line(const std::string &message, Line line) {
  size_t start = 0;
  for (;;) {
    size_t end = message.find('\n', start);
    line(message.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// Shows one line of a message: an echo line of its own, said as it is in
// qxbldg.sh, where every line is quoted, and a console line.
void show_line(const std::string &line) {
  std::string shown = shown_text(line);
  batch_line("echo %s", shown_text(echo_safe(line.c_str())).c_str());
  if (the_run.script_file) script_say(shown);
  printf("%s\n", shown.c_str());
}

bool shown_at(int level) { return level != kReportProgress || the_run.detail_flag; }

// What a message does after it is shown.
void count(int level) {
  if (level == kReportError) ++the_run.error_count;
  if (level == kReportFatal) the_run.abort_flag = true;
  if (the_run.abort_flag && level != kReportFinal) finish_run();
}

}  // namespace

void report(const char *text, const char *data, int level) {
  if (shown_at(level)) each_line(std::string(text) + data, show_line);
  count(level);
}

void report_name(const char *text, const char *name, int level) {
  if (shown_at(level)) show_line(std::string(text) + name);
  count(level);
}

void parameter_error(const char *message, const char *data) {
  console_line(std::string("QXBLD ERROR - ") + message + data);
  the_run.abort_flag = true;
}

void console_line(const std::string &line) { printf("%s\n", shown_text(line).c_str()); }

void finish_run() {
  if (the_run.abort_flag) report("Aborting due to errors above", "", kReportFinal);
  int code = the_run.abort_flag ? 99 : 0;
  if (the_run.batch_file) {
    if (!the_run.abort_flag) write_display_lines();
    if (commit_generated(the_run.batch_file) != 0) {
      // A batch file that could not be written in full must not pass for a
      // finished run.
      printf("QXBLD -  ABORT - Can't write %sqxbldg.bat\n", the_run.output_dir.c_str());
      code = 22;
    }
    the_run.batch_file = nullptr;
  }
  if (the_run.script_file && !finish_script()) {
    printf("QXBLD -  ABORT - Can't write %sqxbldg.sh\n", the_run.output_dir.c_str());
    if (code != 22) code = 24;
  }
  if (the_run.script_flag && !the_run.abort_flag && !write_compile_database()) {
    printf("QXBLD -  ABORT - Can't write %scompile_commands.json\n", the_run.output_dir.c_str());
    if (code == 0) code = 25;
  }
  // The analysis replaces the old one only after a run that ended well: one
  // that ends early leaves the old qxbldg.ht as it was.
  if (the_run.card_file && code == 0 && commit_generated(the_run.card_file) != 0) {
    printf("QXBLD -  ABORT - Can't write %sqxbldg.ht\n", the_run.output_dir.c_str());
    code = 23;
  }
  the_run.card_file = nullptr;
  end_run(code);
}

void end_run(int code) {
  fflush(stdout);
  throw RunEnd{code};
}
