/*
 * Checks DOS-style file searches and shell-style matching of host names. The search tests fill a
 * temporary tree, make it the current directory and compare what a search yields with a table of
 * expected names. The tree is declared before the directory change, so the old directory is
 * restored before the tree is deleted.
 */
#include "machine/dos_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/machine/temp_tree.h"

namespace {

std::vector<std::string> find_all(const std::string &pattern) {
  std::vector<std::string> names;
  DosFind f;
  // One DosFind carries the search from the first call through the later ones; each name is stored
  // before the next call reuses it.
  for (bool ok = dos_find_first(pattern.c_str(), f); ok; ok = dos_find_next(f)) names.push_back(f.name);
  return names;
}

using Names = std::vector<std::string>;

TEST(DosDir, WildcardsMatchWithoutCaseAndSkipHiddenAndDirectories) {
  TempTree t;
  for (const char *n : {"main.c", "Util.C", "util.h", "readme", ".hidden.c", "a.cpp"}) t.write(n, "x");
  t.write("sub.c/x", "x");  // a directory whose name matches
  InDirectory here(t.root());
  // A pattern without a dot asks for an empty extension, so * finds README alone while *.* finds
  // all five files.
  struct Case {
    std::string pattern;
    Names names;
  } cases[] = {
      {"*.c", {"MAIN.C", "UTIL.C"}},
      {"*.C", {"MAIN.C", "UTIL.C"}},
      {"UTIL.?", {"UTIL.C", "UTIL.H"}},
      {"*.*", {"A.CPP", "MAIN.C", "README", "UTIL.C", "UTIL.H"}},
      {"*", {"README"}},
      {"?.cpp", {"A.CPP"}},
      {"main.c", {"MAIN.C"}},
      {"MAIN.C", {"MAIN.C"}},
      {"*.obj", {}},
      {".hidden.c", {}},
      {"sub.c", {}},
  };
  // Vectors compare in order, so the sorted upper-case listing is checked too, not just which
  // files match.
  for (const Case &c : cases) EXPECT_EQ(find_all(c.pattern), c.names) << c.pattern;
  std::string dos_dir = t.root();
  for (char &c : dos_dir)
    if (c == '/') c = '\\';
  EXPECT_EQ(find_all("C:" + dos_dir + "\\u*.h"), Names{"UTIL.H"});
}

TEST(DosDir, WildcardsMatchTheNameAndTheExtensionEachAsDosDoes) {
  TempTree t;
  for (const char *n : {"A.C", "AB.C", "ABC.C", "B.C", "A.CPP", "A", "AB", "A.H", "A.B.C"}) t.write(n, "x");
  InDirectory here(t.root());
  // A.B.C is expected under A.* and *.B.C but not A*.C: its name part is A and its extension B.C.
  // ?B.C misses B.C because ? takes the B and the pattern's own B has nothing left to match.
  struct Case {
    std::string pattern;
    Names names;
  } cases[] = {
      // '?' also stands for the padding past the end of its part.
      {"A?.C", {"A.C", "AB.C"}},
      {"??.C", {"A.C", "AB.C", "B.C"}},
      {"?B.C", {"AB.C"}},
      {"*.C?", {"A.C", "AB.C", "ABC.C", "B.C"}},
      // '*' fills the rest of its part only, and what follows it counts for nothing.
      {"A*", {"A", "AB"}},
      {"A*.C", {"A.C", "AB.C", "ABC.C"}},
      {"A*B.C", {"A.C", "AB.C", "ABC.C"}},
      {"*", {"A", "AB"}},
      {"*.", {"A", "AB"}},
      {"A.*", {"A", "A.B.C", "A.C", "A.CPP", "A.H"}},
      {"*.*", {"A", "A.B.C", "A.C", "A.CPP", "A.H", "AB", "AB.C", "ABC.C", "B.C"}},
      {"*.B.C", {"A.B.C"}},
      {"a.c", {"A.C"}},
  };
  for (const Case &c : cases) EXPECT_EQ(find_all(c.pattern), c.names) << c.pattern;
}

// A host name is matched as a shell matches it: '*' runs over dots too, '?'
// is one character, letters match in either case.
TEST(DosDir, HostNamesMatchAsTheShellMatchesThem) {
  // The pattern must cover the whole name: *a*b fails on xaxxbx because of the final x.
  struct Case {
    const char *pattern, *name;
    bool matches;
  } cases[] = {
      {"*.c", "lz4frame_static.c", true},
      {"*.c", "parse.tab.c", true},
      {"*.C", "cJSON_Utils.c", true},
      {"*.c", "main.cpp", false},
      {"*.c", "c", false},
      {"cJSON*", "cjson_utils.h", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"*_*.h", "lz4frame_static.h", true},
      {"*a*b*", "xaxxbx", true},
      {"*a*b", "xaxxbx", false},
      {"*", "", true},
      {"", "a", false},
      {"**.c", "x.c", true},
  };
  for (const Case &c : cases) EXPECT_EQ(dos_host_name_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(DosDir, PackedDateAndTime) {
  TempTree t;
  t.write("a", "12345", local_time(1994, 4, 12, 14, 30, 21));
  t.write("old", "", local_time(1975, 6, 1, 12, 0, 0));
  InDirectory here(t.root());
  DosFind f;
  ASSERT_TRUE(dos_find_first("A", f));
  // Packed as 14 * 512 + 4 * 32 + 12 = 7308.
  EXPECT_EQ(f.date, 7308);   // 1994 - 1980 = 14, April, 12th
  // Packed as 14 * 2048 + 30 * 32 + 10 = 29642; 21 seconds halve to 10, losing the odd one.
  EXPECT_EQ(f.time, 29642);  // 14:30, seconds halved
  EXPECT_EQ(f.size, 5u);
  ASSERT_TRUE(dos_find_first("old", f));
  EXPECT_EQ(f.date, (1 << 5) | 1);  // before 1980 reads as 1 January 1980
  EXPECT_EQ(f.time, 0);
}

}  // namespace
