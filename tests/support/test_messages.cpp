// Messages outside the windows: the console forms while starting up ('U')
// and terminating ('T'), the trace file lines, the message length limit and
// the fatal error.
#include <unistd.h>

#include <string>

#include "support/state.h"
#include "support_fixture.h"

// An empty format is one of the cases under test.
#pragma GCC diagnostic ignored "-Wformat-zero-length"

namespace {

// Sends messages while no window is up and checks where they land: on the console, in the trace
// file or in a fatal end. the_support.ORVscreen_state decides the route, so tests that need a
// certain route set it first. console() captures what a group of statements prints, while
// start_trace and trace_text serve the same purpose for the trace file. The two outputs use
// different prefixes and are compared exactly, so an extra line fails as surely as a lost one.
class Messages : public SupportTest {
 protected:
  // What the statements print on the console.
  template <class F>
  std::string console(F statements) {
    // Only one capture of stdout can be open at a time. Statements that throw would leave this one
    // open, so they must catch ProgramEnd themselves.
    testing::internal::CaptureStdout();
    statements();
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(Messages, ConsoleForms) {
  for (char state : {'U', 'T'}) {
    the_support.ORVscreen_state = state;
    EXPECT_EQ(console([] { Muser("disk %d", 2); }), "\nUSER:disk 2") << state;
    EXPECT_EQ(console([] { Mok("done"); }), "\ndone") << state;
    // An empty message prints nothing at all, not even its newline and prefix.
    EXPECT_EQ(console([] { Muser(""); }), "") << state;
    EXPECT_EQ(console([] { Mok(""); }), "") << state;
  }
  // Mserious is tried only while terminating, because before the screen is up it ends the program.
  the_support.ORVscreen_state = 'T';
  EXPECT_EQ(console([] { Mserious("bad %s", "card"); }), "\nSERIOUS:bad card");
  EXPECT_EQ(console([] { Mserious(""); }), "");
}

// A message quoting a file goes to the console with its control
// characters shown, so that the file's text cannot command the terminal.
TEST_F(Messages, ConsoleMessagesShowControlCharactersInCaretNotation) {
  the_support.ORVscreen_state = 'T';
  // A control code is shown as ^ and the character 64 higher: 7 + 64 is 71, G. Format and argument
  // are both converted, so this happens after formatting.
  EXPECT_EQ(console([] { Muser("title \x1b]0;owned\x07 %s", "\x1b[2J"); }),
            "\nUSER:title ^[]0;owned^G ^[[2J");
  // The blank after \x7f ends the hexadecimal escape; a c directly behind it would be read as
  // another digit.
  EXPECT_EQ(console([] { Mserious("del\x7f cr\r"); }), "\nSERIOUS:del^? cr^M");
  EXPECT_EQ(console([] { Mok("two\nlines\tand a tab"); }), "\ntwo\nlines\tand a tab");
}

TEST_F(Messages, WithoutAWorkingTerminationTheFatalReasonIsPrintedAndTheProgramEnds) {
  void (*unset)(const char *) = nullptr;
  void (*returning)(const char *) = [](const char *) {};
  // support_hooks outlives this test, so the hook is kept here and put back at the end.
  void (*tests_termination)(const char *) = support_hooks.orderly_termination;
  for (auto termination : {unset, returning}) {
    support_hooks.orderly_termination = termination;
    // -1 cannot be mistaken for the expected status 1 if ProgramEnd is never thrown.
    int status = -1;
    EXPECT_EQ(console([&] {
                try {
                  Mfatal("gone %d", 5);
                } catch (const ProgramEnd &end) {
                  status = end.status;
                }
              }),
              "gone 5\n");
    EXPECT_EQ(status, 1);
  }
  support_hooks.orderly_termination = tests_termination;
}

TEST_F(Messages, SeriousBeforeTheScreenEndsTheProgram) {
  EXPECT_FATAL(Mserious("no %s", "file"), "Sno file\n");
}

TEST_F(Messages, MessagesUpTo799CharactersFit) {
  the_support.ORVscreen_state = 'T';
  // 799 characters and the closing zero make 800; one character more is fatal rather than cut.
  std::string longest(799, 'x');
  EXPECT_EQ(console([&] { Mok("%s", longest.c_str()); }), "\n" + longest);
  std::string too_long(800, 'x');
  EXPECT_FATAL(Mok("%s", too_long.c_str()), "message too long\n");
  EXPECT_FATAL(Muser("%s", too_long.c_str()), "message too long\n");
}

TEST_F(Messages, TraceLinesArePrecededByTheirNewline) {
  the_support.ORVscreen_state = 'T';
  start_trace();
  console([] {
    Mserious("s%d", 1);
    Muser("u%d", 2);
    Mok("o%d", 3);
    // The first argument is the line's own switch: 0 writes nothing unless Mtrace_all is set.
    Mtrace(0, "hidden");
    Mtrace(1, "shown %d", 4);
    Mtrace(1, "");
    Mdump("d%d", 5);
  });
  // Each line brings its \r\n in front, so the last one stays unterminated. The empty Mtrace still
  // leaves its T: prefix.
  EXPECT_EQ(trace_text(), "\r\nSERIOUS:s1\r\nUSER: u2\r\nOK: o3\r\nT:shown 4\r\nT:\r\nD:d5");
}

TEST_F(Messages, TraceAllShowsEveryTraceLine) {
  start_trace();
  the_support.Mtrace_all = 1;
  Mtrace(0, "switch off %s", "but all on");
  the_support.Mtrace_all = 0;
  Mtrace(0, "not this");
  EXPECT_EQ(trace_text(), "\r\nT:switch off but all on");
}

TEST_F(Messages, OkIsNotFlushedButSeriousAndUserAre) {
  the_support.ORVscreen_state = 'T';
  start_trace();
  // Read while the console is captured: ending the capture flushes every stream.
  testing::internal::CaptureStdout();
  Mok("confirmation");
  // This reads the file on disk, so text waiting in the stream's buffer is not seen. The flush by
  // Muser then brings out the OK line as well.
  std::string after_ok = tree.read("trace.txt");
  Muser("user");
  std::string after_user = tree.read("trace.txt");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(after_ok, "");
  EXPECT_EQ(after_user, "\r\nOK: confirmation\r\nUSER: user");
}

TEST_F(Messages, NoTraceFileWritesNothing) {
  Mtrace(1, "nothing");
  Mdump("nothing");
  EXPECT_EQ(the_support.Mtrace_file, nullptr);
}

TEST_F(Messages, FatalDumpsTheReasonAndCutsIt) {
  EXPECT_FATAL(
      {
        start_trace();
        the_support.Mtrace_all = 1;
        Mfatal("broken %d", 7);
      },
      "broken 7\n");
  EXPECT_NE(tree.read("trace.txt").find("\r\nD:E: broken 7"), std::string::npos);
  // A fatal reason that is too long is cut to 799 characters, where Mok and Muser would end with
  // "message too long" instead.
  std::string huge(2000, 'y');
  EXPECT_FATAL(Mfatal("%s", huge.c_str()), "y{799}\n");
}

TEST_F(Messages, AFailedTraceWriteDropsTheFileAndIsFatal) {
  struct Case {
    void (*write)();
    const char *reason;
  } cases[] = {
      {[] { Mserious("x"); }, "Mserious:Disk may be full"},
      {[] { Muser("x"); }, "Muser:Disk may be full"},
      {[] {
         // Without Mtrace_all a line with switch 0 would be skipped and no write could fail.
         the_support.Mtrace_all = 1;
         Mtrace(0, "x");
       },
       "Mtrace:Disk may be full"},
      {[] {
         the_support.Mtrace_all = 1;
         Mdump("x");
       },
       "MDUMP:Disk may be full"},
  };
  for (const Case &c : cases) {
    // Writes to /dev/full fail as on a full disk once the buffer is flushed, so each routine has
    // to notice the error itself.
    DosFile *full = dos_open("/dev/full", "w");
    EXPECT_EQ(fatal_end([&] {
                the_support.ORVscreen_state = 'T';
                the_support.Mtrace_file = full;
                c.write();
              }),
              std::string("Termination:") + c.reason + "\n");
    dos_close(full);
  }
}

TEST_F(Messages, TheTickShowsOnTheConsoleWhileTerminating) {
  EXPECT_EQ(console([] { Mdump("d"); }), "");  // nothing before the screen is up
  the_support.ORVscreen_state = 'T';
  EXPECT_EQ(console([] {
              // While terminating, a dump shows as one dot whatever its text, and Mtick prints the
              // character it is given.
              Mdump("a");
              Mdump("b");
              Mtick('S');
            }),
            "..S");
}

TEST_F(Messages, LineWritersUseTheConsoleOutsideTheWindows) {
  the_support.ORVscreen_state = 'U';
  // The empty progress text, the null extra text and the memory indicator add nothing to the
  // output, not even a newline.
  EXPECT_EQ(console([] {
              Mdisplay_title("Title");
              Mdisplay_error("Error");
              Mdisplay_progress("Step %d", 3);
              Mdisplay_progress("");
              Mdisplay_extra_progress("More");
              Mdisplay_extra_progress(nullptr);
              Mshow_memory_left();
            }),
            "\nTitle\nError\nStep 3\nMore");
}

}  // namespace
