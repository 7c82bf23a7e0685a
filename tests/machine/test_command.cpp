#include "machine/command.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/machine/temp_tree.h"

namespace {

TEST(Command, StatusAndHiddenOutput) {
  TempTree t;
  InDirectory here(t.root());
  EXPECT_EQ(dos_system("exit 3", false), 3);
  EXPECT_EQ(dos_system("echo out; echo err >&2; touch ran", false), 0);
  EXPECT_EQ(t.read("ran"), "");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  dos_system("echo hidden; echo hidden >&2", false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Command, InterpreterFromComspec) {
  TempTree t;
  t.write("interp", "#!/bin/sh\necho \"$1 $2\" > " + t.path("seen") + "\n");
  chmod(t.path("interp").c_str(), 0755);
  setenv("COMSPEC", t.path("interp").c_str(), 1);
  EXPECT_EQ(dos_system("dir", false), 0);
  unsetenv("COMSPEC");
  EXPECT_EQ(t.read("seen"), "-c dir\n");
  setenv("COMSPEC", t.path("no-such-interp").c_str(), 1);
  EXPECT_LT(dos_system("dir", false), 0);
  unsetenv("COMSPEC");
}

TEST(Command, QuotedWordCannotChangeTheCommand) {
  TempTree t;
  InDirectory here(t.root());
  const char *names[] = {"a b", "x; touch evil", "$(touch evil)", "it's", "`touch evil`", "a&b|c>d"};
  for (const char *name : names) {
    std::string cmd = "printf %s " + dos_quote_word(name) + " > out";
    ASSERT_EQ(dos_system(cmd.c_str(), false), 0) << name;
    EXPECT_EQ(t.read("out"), name);
  }
  EXPECT_FALSE(std::filesystem::exists(t.path("evil")));
}

TEST(Command, RunProgramReturnsItsStatus) {
  TempTree t;
  t.write("prog", "#!/bin/sh\nexit $1\n");
  chmod(t.path("prog").c_str(), 0755);
  InDirectory here(t.root());
  char name[] = "prog", arg[] = "7";
  char *argv[] = {name, arg, nullptr};
  EXPECT_EQ(dos_run_program("PROG.EXE", argv), 7);
  EXPECT_EQ(dos_run_program("missing.exe", argv), -1);
}

}  // namespace
