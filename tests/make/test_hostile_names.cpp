// Names and texts that would reach a generated line or the terminal raw:
// line ends, escape sequences, the bell and the other control characters.
// A name holding one is refused before it reaches any generated file, and
// whatever qxbld shows of a file's text (console, echo lines, the messages
// of qxbldg.sh) shows its control characters in caret notation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "make/shown_text.h"
#include "tests/make/qxbld_run.h"

namespace {

TEST(ShownText, ControlCharactersShowInCaretNotation) {
  const std::pair<std::string, std::string> cases[] = {
      {"MAIN.C", "MAIN.C"},
      {"\x1b[2J\x1b[3J", "^[[2J^[[3J"},
      {"\x1b]0;title\a", "^[]0;title^G"},
      {"\n\r\f\v", "^J^M^L^K"},
      {std::string("a\0b", 3), "a^@b"},
      {"\x1c\x1f\x7f", "^\\^_^?"},
      // A tab moves nothing but the cursor to the next stop.
      {"a\tb", "a\tb"},
      // C1 controls: a byte of its own, or their UTF-8 form.
      {"\x9b" "2J", "M-^[2J"},
      {"\xc2\x9b" "2J", "M-^[2J"},
      {"\xc2\x80", "M-^@"},
      // Other characters stay whole, UTF-8 ones whose bytes run through
      // 80h..9Fh too; a byte of no character that is no control stays.
      {"\xc4\x80\xe2\x82\xac\xc3\xa9", "\xc4\x80\xe2\x82\xac\xc3\xa9"},
      {"\xa0\xe2", "\xa0\xe2"},
      {"\xe2\x9b", "\xe2M-^["},
  };
  for (const auto &[text, shown] : cases) EXPECT_EQ(shown_text(text), shown) << shown;
}

// The files a run may generate in its directory.
bool generated(const std::string &name) {
  for (const char *fixed : {"qxbldg.bat", "qxbldg.sh", "qxbldg.ht", "qxviewg.bat"})
    if (name == fixed) return true;
  return name.ends_with(".exm") || name.ends_with(".lbm");
}

// The control characters of a text but its line ends (CR LF, or LF in the
// shell script), as the caret notation shows them; empty when there are
// none.
std::string stray_controls(std::string text, bool lf_ends) {
  const std::string end = lf_ends ? "\n" : "\r\n";
  for (size_t at; (at = text.find(end)) != std::string::npos;) text.erase(at, end.size());
  std::string stray;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) stray += shown_text(std::string(1, c));
  return stray;
}

// A file of a case, beside qxbldin.
struct CaseFile {
  std::string name, bytes;
  time_t time = old_time();
};

struct HostileCase {
  const char *what;
  std::vector<CaseFile> files;
  std::string input;       // qxbldin
  std::string run_dir;     // where the run starts, below the project; empty for the project
  std::string args;
  std::string kit;         // QXKIT, the project's kit when empty
  int code;
  bool whole;              // console is all the run prints after the banner (else lines it holds)
  std::vector<std::string> console;  // the project's directory as <dir>
};

TEST(QxbldHostileNames, ControlCharactersInNamesAreRefusedAndNeverShownRaw) {
  const std::string refused = "QXBLD ERROR - Name refused (special character)= <dir>\\";
  const std::string aborting = "Aborting due to errors above";
  const std::string include_esc = "#include \"\x1b[2J.h\"\r\n";
  const HostileCase cases[] = {
      {"line ends in a name a wildcard finds",
       {{"\npwnme\n.c", "x\r\n"}, {"\rX.c", "x\r\n"}, {"A.C", "x\r\n"}},
       "P.EXE *.C ;\r\n", "", "/S", "", 99, true,
       {refused + "^Jpwnme^J.c", refused + "^MX.c", aborting}},
      {"escape sequences and the bell in names a wildcard finds",
       {{"\x1b[2J\x1b[3J.c", "x\r\n"}, {"\x1b]0;T\a.c", "x\r\n"}},
       "P.EXE *.C ;\r\n", "", "/HD /S", "", 99, true,
       {refused + "^[[2J^[[3J.c", refused + "^[]0;T^G.c", "No Source file found for <dir>\\*.C", aborting}},
      {"other controls in source words",
       {},
       "P.EXE A\x01" "B.C X\x7f.C Y\x1f.C ;\r\n", "", "/S", "", 99, true,
       {refused + "A^AB.C", refused + "X^?.C", refused + "Y^_.C", aborting}},
      {"target and library words",
       {{"A.C", "x\r\n"}},
       "P\x1b.EXE A.C ;\r\nQ.EXE A.C USING L\a.LIB ;\r\n", "", "/HD /S", "", 99, true,
       {refused + "P^[.EXE", "", "Skipping to next target", refused + "L^G.LIB", aborting}},
      {"compile options",
       {{"A.C", "x\r\n"}},
       "P.EXE A.C/C-D\x1b[2J ;\r\n", "", "/S", "", 99, true,
       {"QXBLD ERROR - Name refused (special character)= -D^[[2J", aborting}},
      {"an include name in an analysis",
       {{"A.C", include_esc}, {"\x1b[2J.h", "\r\n"}},
       "P.EXE A.C ;\r\n", "", "/HD /S", "", 99, true,
       {refused + "^[[2J.h", "Source Text parsing errors", aborting}},
      // Without an analysis an include name reaches no generated line but
      // the messages.
      {"an include name shown in the messages",
       {{"A.C", include_esc}, {"OBJ/A.OBJ", "o"}, {"\x1b[2J.h", "\r\n", new_time()}},
       "P.EXE A.C ;\r\n", "", "/D /W /S", "", 0, false,
       {"   Adding Inc= <dir>\\^[[2J.h",
        "Compile <dir>\\A.C: header <dir>\\^[[2J.h (1995-06-01 09:00:00) is newer than object "
        "(1994-04-12 14:30:20): A.C > ^[[2J.h"}},
      {"a C1 control, which DOS names may hold",
       {{"\x9b" "2J.c", "x\r\n"}},
       "P.EXE *.C ;\r\n", "", "/W /S", "", 0, false,
       {"Compile <dir>\\M-^[2J.c: object <dir>\\OBJ\\M-^[2J.OBJ is missing"}},
      {"a current directory with a line end",
       {},
       "P.EXE A.C ;\r\n", "\nX", "", "", 100, false,
       {refused + "^JX\\", "QXBLD ERROR - ABORT due to parameter errors"}},
      {"a toolkit home with an escape sequence",
       {{"A.C", "x\r\n"}},
       "P.EXE A.C ;\r\n", "", "/S", "C:\\\x1b[2J", 0, false,
       {"QXBLD ERROR - QXKIT refused (too long or special character)= C:\\^[[2J\\"}},
  };
  for (const HostileCase &c : cases) {
    SCOPED_TRACE(c.what);
    Project p;
    std::string dir = c.run_dir.empty() ? p.tree.root() : p.tree.path(c.run_dir);
    std::string rel = c.run_dir.empty() ? "" : c.run_dir + "/";
    p.tree.write(rel + "qxlibsin", "");
    p.tree.write(rel + "qxbldin", c.input);
    for (const CaseFile &f : c.files) p.tree.write(rel + f.name, f.bytes, f.time);
    QxbldRun run = run_qxbld(dir, c.args, env_var("QXKIT", c.kit.empty() ? p.kit : c.kit));
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_EQ(stray_controls(run.out, true), "") << run.out;
    std::string console;
    for (std::string line : c.console) {
      for (size_t at; (at = line.find("<dir>")) != std::string::npos;) line.replace(at, 5, p.d);
      if (!c.whole) {
        EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << "\n" << run.out;
      }
      console += line + "\n";
    }
    if (c.whole) {
      EXPECT_EQ(run.out, banner + console);
    }
    // No generated file holds a control character but its line ends: no
    // name above reached a line of its own, nor the terminal when the
    // lines are shown.
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
      std::string name = entry.path().filename();
      if (!generated(name)) continue;
      SCOPED_TRACE(name);
      EXPECT_EQ(stray_controls(p.tree.read(rel + name), name == "qxbldg.sh"), "");
    }
  }
}

}  // namespace
