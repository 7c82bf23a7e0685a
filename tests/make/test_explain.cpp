// /W: why each source is compiled, each library rebuilt and each EXE
// linked, on the console, as echo lines and on the cards; and the cards'
// included-by lists.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/make/card_check.h"
#include "tests/make/qxbld_run.h"

namespace {

// One file put on disk before the run. The mtime is what the cases turn on: it is given outright,
// so the order in which the files are written does not matter. Objects, EXEs and libraries hold a
// one-letter text, while the text of a source or header carries its include lines.
struct WhyFile {
  std::string name;  // below the project's root
  std::string text;
  time_t mtime;
};

// One project tree, its make input and the exact console of a /W run on it. The lines are compared
// whole and in order after the banner, so a case also proves that nothing further is printed: "EXE
// missing" expects a Link line and thereby that S.C is not compiled.
struct WhyCase {
  const char *what;
  std::string input;           // the make input file
  std::vector<WhyFile> files;  // sources, headers, objects and targets
  std::vector<std::string> lines;  // the why lines, after "Compile ", "Rebuild " or "Link " and
                                   // the root's DOS name (written {d} here)
};

// The text with every "{d}" replaced by the project root's DOS name.
std::string at_root(std::string text, const std::string &d) {
  // The search starts again from the front after each replacement and ends when no "{d}" is left.
  // This needs a root name that does not itself contain "{d}", or the loop would not end. The 3 is
  // the length of "{d}".
  for (size_t at; (at = text.find("{d}")) != std::string::npos;) text.replace(at, 3, d);
  return text;
}

// These are the stamps as a why line prints them, parentheses included, for files dated
// old_time(), mid_time() and new_time(). The tests compare them as text, so a change to one of
// those times needs the same change here.
const char kOld[] = "(1994-04-12 14:30:20)";
const char kMid[] = "(1995-01-02 08:00:00)";
const char kNew[] = "(1995-06-01 09:00:00)";

// Each case sets the dates so that one fact makes something out of date, then follows it upward: a
// compiled source gives its EXE a Link line, and a compiled member first gives its library a
// Rebuild line.
TEST(QxbldExplain, EachRebuildSaysWhy) {
  // The stamps are copied to strings so that + can join them to the literals in the table; two
  // character arrays cannot be added.
  const std::string old_ = kOld, mid = kMid, new_ = kNew;
  // In the case with the cycle and two ways to D.H, S.C > A.H > C.H > D.H is expected, not the
  // longer way through B.H. Library members have no object files here and are dated against the
  // library, so a missing library compiles both of them, N.C before M.C. Times before 1970 are
  // negative as time_t: they must still compare in order, 08:00:30 before 08:01:00, and must not
  // pass for a missing file.
  const WhyCase cases[] = {
      {"object missing",
       "P.EXE S.C ;",
       {{"S.C", "", old_time()}, {"P.EXE", "e", new_time()}},
       {"Compile {d}\\S.C: object {d}\\OBJ\\S.OBJ is missing", "Link {d}\\P.EXE: source {d}\\S.C is compiled"}},
      {"source newer than its object",
       "P.EXE S.C ;",
       {{"S.C", "", new_time()}, {"OBJ/S.OBJ", "o", mid_time()}, {"P.EXE", "e", new_time()}},
       {"Compile {d}\\S.C: source " + new_ + " is newer than object " + mid,
        "Link {d}\\P.EXE: source {d}\\S.C is compiled"}},
      {"header three levels down",
       "P.EXE S.C ;",
       {{"S.C", "#include \"A.H\"\r\n", old_time()},
        {"A.H", "#include \"B.H\"\r\n", old_time()},
        {"B.H", "#include \"C.H\"\r\n", old_time()},
        {"C.H", "", new_time()},
        {"OBJ/S.OBJ", "o", mid_time()},
        {"P.EXE", "e", new_time()}},
       {"Compile {d}\\S.C: header {d}\\C.H " + new_ + " is newer than object " + mid + ": S.C > A.H > B.H > C.H",
        "Link {d}\\P.EXE: source {d}\\S.C is compiled"}},
      {"header in a cycle",
       "P.EXE S.C ;",
       {{"S.C", "#include \"A.H\"\r\n", old_time()},
        {"A.H", "#include \"B.H\"\r\n", old_time()},
        {"B.H", "#include \"A.H\"\r\n", new_time()},
        {"OBJ/S.OBJ", "o", mid_time()},
        {"P.EXE", "e", new_time()}},
       {"Compile {d}\\S.C: header {d}\\B.H " + new_ + " is newer than object " + mid + ": S.C > A.H > B.H",
        "Link {d}\\P.EXE: source {d}\\S.C is compiled"}},
      {"header below a cycle, by the shortest way",
       "P.EXE S.C ;",
       {{"S.C", "#include \"A.H\"\r\n", old_time()},
        {"A.H", "#include \"C.H\"\r\n#include \"B.H\"\r\n", old_time()},
        {"B.H", "#include \"A.H\"\r\n#include \"C.H\"\r\n", old_time()},
        {"C.H", "#include \"D.H\"\r\n", old_time()},
        {"D.H", "", new_time()},
        {"OBJ/S.OBJ", "o", mid_time()},
        {"P.EXE", "e", new_time()}},
       {"Compile {d}\\S.C: header {d}\\D.H " + new_ + " is newer than object " + mid + ": S.C > A.H > C.H > D.H",
        "Link {d}\\P.EXE: source {d}\\S.C is compiled"}},
      {"EXE missing",
       "P.EXE S.C ;",
       {{"S.C", "", old_time()}, {"OBJ/S.OBJ", "o", mid_time()}},
       {"Link {d}\\P.EXE: EXE is missing"}},
      {"object newer than the EXE",
       "P.EXE S.C ;",
       {{"S.C", "", old_time()}, {"OBJ/S.OBJ", "o", new_time()}, {"P.EXE", "e", mid_time()}},
       {"Link {d}\\P.EXE: object {d}\\OBJ\\S.OBJ " + new_ + " is newer than EXE " + mid}},
      {"library missing, its members and the EXE",
       "P.EXE S.C USING L.LIB ;\r\nL.LIB M.C N.C ;",
       {{"S.C", "", old_time()},
        {"M.C", "", old_time()},
        {"N.C", "", old_time()},
        {"OBJ/S.OBJ", "o", mid_time()},
        {"P.EXE", "e", new_time()}},
       {"Compile {d}\\N.C: library {d}\\L.LIB is missing", "Compile {d}\\M.C: library {d}\\L.LIB is missing",
        "Rebuild {d}\\L.LIB: library is missing", "Link {d}\\P.EXE: library {d}\\L.LIB is rebuilt"}},
      {"member newer than its library",
       "P.EXE S.C USING L.LIB ;\r\nL.LIB M.C N.C ;",
       {{"S.C", "", old_time()},
        {"M.C", "", new_time()},
        {"N.C", "", old_time()},
        {"L.LIB", "l", mid_time()},
        {"OBJ/S.OBJ", "o", mid_time()},
        {"P.EXE", "e", new_time()}},
       {"Compile {d}\\M.C: source " + new_ + " is newer than library {d}\\L.LIB " + mid,
        "Rebuild {d}\\L.LIB: member {d}\\M.C is compiled", "Link {d}\\P.EXE: library {d}\\L.LIB is rebuilt"}},
      {"library newer than the EXE",
       "P.EXE S.C USING L.LIB ;\r\nL.LIB M.C ;",
       {{"S.C", "", old_time()},
        {"M.C", "", old_time()},
        {"L.LIB", "l", new_time()},
        {"OBJ/S.OBJ", "o", old_time()},
        {"P.EXE", "e", mid_time()}},
       {"Link {d}\\P.EXE: library {d}\\L.LIB " + new_ + " is newer than EXE " + mid}},
      {"library only named, and missing",
       "P.EXE S.C USING X.LIB ;",
       {{"S.C", "", old_time()}, {"OBJ/S.OBJ", "o", mid_time()}, {"P.EXE", "e", new_time()}},
       {"Link {d}\\P.EXE: library {d}\\X.LIB is missing"}},
      {"header newer than its object, both before 1970",
       "P.EXE S.C ;",
       {{"S.C", "#include \"A.H\"\r\n", local_time(1960, 1, 2, 8, 0, 0)},
        {"A.H", "", local_time(1960, 1, 2, 8, 1, 0)},
        {"OBJ/S.OBJ", "o", local_time(1960, 1, 2, 8, 0, 30)},
        {"P.EXE", "e", new_time()}},
       {"Compile {d}\\S.C: header {d}\\A.H (1960-01-02 08:01:00) is newer than object (1960-01-02 08:00:30): S.C > A.H",
        "Link {d}\\P.EXE: source {d}\\S.C is compiled"}},
      {"header older than its object, both before 1970",
       "P.EXE S.C ;",
       {{"S.C", "#include \"A.H\"\r\n", local_time(1960, 1, 2, 8, 0, 0)},
        {"A.H", "", local_time(1960, 1, 2, 8, 0, 0)},
        {"OBJ/S.OBJ", "o", local_time(1960, 1, 2, 8, 0, 30)},
        {"P.EXE", "e", new_time()}},
       {"Nothing to Compile/Lib/Link"}},
      {"object missing, its source before 1970",
       "P.EXE S.C ;",
       {{"S.C", "", local_time(1960, 1, 2, 8, 0, 0)}, {"P.EXE", "e", new_time()}},
       {"Compile {d}\\S.C: object {d}\\OBJ\\S.OBJ is missing", "Link {d}\\P.EXE: source {d}\\S.C is compiled"}},
      {"object newer than the EXE, both before 1970",
       "P.EXE S.C ;",
       {{"S.C", "", local_time(1960, 1, 2, 8, 0, 0)},
        {"OBJ/S.OBJ", "o", local_time(1960, 1, 2, 8, 0, 30)},
        {"P.EXE", "e", local_time(1960, 1, 2, 8, 0, 10)}},
       {"Link {d}\\P.EXE: object {d}\\OBJ\\S.OBJ (1960-01-02 08:00:30) is newer than EXE (1960-01-02 08:00:10)"}},
  };
  for (const WhyCase &c : cases) {
    // The cases share the same checks, so the trace tells which one a failure belongs to.
    SCOPED_TRACE(c.what);
    // A new tree for each case keeps the objects and targets of one case from counting as up to
    // date in the next.
    Project p;
    p.tree.write("qxlibsin", "");
    p.tree.write("qxbldin", c.input);
    for (const WhyFile &f : c.files) p.tree.write(f.name, f.text, f.mtime);
    QxbldRun run = p.run("/W");
    std::string expected = banner;
    for (const std::string &line : c.lines) expected += at_root(line, p.d) + "\n";
    EXPECT_EQ(run.out, expected);
    // The exit code is 0 both when there is work to do and when there is nothing to compile,
    // rebuild or link.
    EXPECT_EQ(run.code, 0);
  }
}

// A header saved a millisecond after its object shares the object's
// second: the why line shows the fraction that makes it newer.
TEST(QxbldExplain, FractionsOfASecondShowInTheWhyLine) {
  Project p;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE S.C ;");
  p.tree.write("S.C", "#include \"A.H\"\r\n", old_time());
  p.tree.write("A.H", "", mid_time());
  p.tree.write("OBJ/S.OBJ", "o", mid_time());
  p.tree.write("P.EXE", "e", new_time());
  // The first entry is the access time and the second the modification time. The second field
  // counts nanoseconds, so 1000000 is one millisecond after mid_time().
  struct timespec later[2] = {{mid_time(), 1000000}, {mid_time(), 1000000}};
  // The time given to write() is a time_t, which has whole seconds, so the fraction is set
  // afterwards. A write to A.H after this call would lose it.
  ASSERT_EQ(utimensat(AT_FDCWD, p.tree.path("A.H").c_str(), later, 0), 0);
  QxbldRun run = p.run("/W");
  // The header shows .001, while the object, on the full second, shows no fraction. Without the
  // fraction both stamps would read 08:00:00 and the line would seem to contradict itself.
  EXPECT_EQ(run.out, banner + lf({"Compile " + p.d + "\\S.C: header " + p.d +
                                      "\\A.H (1995-01-02 08:00:00.001) is newer than object " + kMid + ": S.C > A.H",
                                  "Link " + p.d + "\\P.EXE: source " + p.d + "\\S.C is compiled"}));
  EXPECT_EQ(run.code, 0);
}

// The same lines are echo lines of qxbldg.bat, where '>' shows as '_'; the
// cards say it too, with the path as buttons, and each header's card lists
// what includes it.
TEST(QxbldExplain, WhyLinesAreEchoedAndStandOnTheCards) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "P.EXE S.C T.C ;");
  // The include is doubled to show that A.H's card still lists S.C once under "Included by:".
  p.tree.write("S.C", "#include \"A.H\"\r\n#include \"A.H\"\r\n", old_time());
  p.tree.write("T.C", "#include \"B.H\"\r\n", old_time());
  p.tree.write("A.H", "#include \"B.H\"\r\n", old_time());
  p.tree.write("B.H", "", new_time());
  p.tree.write("OBJ/S.OBJ", "o", mid_time());
  // T.OBJ gets the same time as B.H, and an equal time is not newer, so T.C stays uncompiled
  // although it includes the header that makes S.C out of date.
  p.tree.write("OBJ/T.OBJ", "o", new_time());
  p.tree.write("P.EXE", "e", new_time());
  QxbldRun run = p.run("/W /HD");
  ASSERT_EQ(run.code, 0) << run.out;
  std::string why_s = "Compile " + d + "\\S.C: header " + d + "\\B.H " + kNew + " is newer than object " + kMid +
                      ": S.C > A.H > B.H";
  std::string why_p = "Link " + d + "\\P.EXE: source " + d + "\\S.C is compiled";
  EXPECT_EQ(run.out, banner + lf({why_s, why_p, "Use QXVIEWG.bat to Display Include Analysis (" + d + "\\qxbldg.ht)", ""}));
  // In a batch file a '>' would send the echo's output to a file, hence the '_' in the path. The
  // Link line has no '>' and is expected unchanged. Ending the searched text with "call " pins
  // both echo lines, together and in this order, directly before a call.
  EXPECT_NE(p.batch().find(crlf({"echo Compile " + d + "\\S.C: header " + d + "\\B.H " + kNew +
                                     " is newer than object " + kMid + ": S.C _ A.H _ B.H",
                                 "echo " + why_p}) +
                           "call "),
            std::string::npos);
  std::string ht = p.tree.read("qxbldg.ht");
  EXPECT_EQ(card_faults(ht, "QXBLD Analysis"), std::vector<std::string>{});
  std::vector<std::string> source_card = card_lines(ht, "#" + d + "\\S.C#");
  // The why part starts after five lines, one more than T.C's whole card has, as S.C has two
  // include lines. The minimum keeps the iterator within a card that came out too short, so the
  // comparison fails instead of reading past the end.
  std::vector<std::string> why_lines(source_card.begin() + std::min<size_t>(5, source_card.size()), source_card.end());
  std::vector<std::string> expected_why{"", " Why:"};
  // Wraps the why line as the card does: at most 78 characters a piece, cut at the last space that
  // fits, with one space in front. With 100 characters and spaces at 70 and 85, the first piece is
  // 0 to 69; the next starts at 71 and takes the rest, since 71 + 78 is past the end. The space at
  // a cut is dropped. No single word may be longer than 78 characters.
  for (size_t at = 0; at < why_s.size();) {
    size_t cut = at + 78 >= why_s.size() ? why_s.size() : why_s.rfind(' ', at + 78);
    expected_why.push_back(" " + why_s.substr(at, cut - at));
    at = cut + 1;
  }
  // The path follows as one button for each file, from the source down to the newer header.
  for (const char *name : {"S.C", "A.H", "B.H"}) expected_why.push_back("  #*" + d + "\\" + name + "*#");
  EXPECT_EQ(why_lines, expected_why);
  // T.C's object is newer than B.H: not compiled, no why.
  std::vector<std::string> t_card = card_lines(ht, "#" + d + "\\T.C#");
  // Title, blank line, "Includes:" and the one header make four lines, which leaves no room for a
  // why part.
  EXPECT_EQ(t_card.size(), 4u);
  // The EXE's card ends with a button to the source that caused the link.
  EXPECT_EQ(card_lines(ht, "#" + d + "\\P.EXE#").back(), "  #*" + d + "\\S.C*#");
  // S.C includes A.H twice and is listed once.
  EXPECT_EQ(card_lines(ht, "#" + d + "\\A.H#"),
            std::vector<std::string>({"#" + d + "\\A.H# HT 3 1 22 80 8 11", "", " Includes:", "  #*" + d + "\\B.H*#",
                                      "", " Included by:", "  #*" + d + "\\S.C*#"}));
  // The list holds direct includers: S.C reaches B.H through A.H and is not named.
  EXPECT_EQ(card_lines(ht, "#" + d + "\\B.H#"),
            std::vector<std::string>({"#" + d + "\\B.H# HT 3 1 22 80 8 11", "", " Includes:", "", "     NONE", "",
                                      " Included by:", "  #*" + d + "\\T.C*#", "  #*" + d + "\\A.H*#"}));
  // Without /W the analysis is as it always was.
  ASSERT_EQ(p.run("/RN /HD").code, 0);
  // The same card now ends after its includes, with no "Included by:" part.
  EXPECT_EQ(card_lines(p.tree.read("qxbldg.ht"), "#" + d + "\\B.H#"),
            std::vector<std::string>({"#" + d + "\\B.H# HT 3 1 22 80 8 11", "", " Includes:", "", "     NONE"}));
}

// In the viewer, a header's card leads up to what includes it.
TEST(QxbldExplain, ViewerWalksUpTheIncludeTree) {
  Project p;
  const std::string &d = p.d;
  p.tree.write("qxlibsin", "");
  p.tree.write("qxbldin", "PROG.EXE MAIN.C ;\r\n");
  p.tree.write("MAIN.C", "#include \"A.H\"\r\n", old_time());
  p.tree.write("A.H", "", old_time());
  // The viewer reads the analysis this run writes, so the run has to succeed first.
  ASSERT_EQ(p.run("/RN /HD /W").code, 0);
  // Down to the EXE, its source, the source's include; there the second
  // button is the first of "Included by:".
  std::vector<std::string> rows = view_analysis(p, "Down Enter Enter Enter Down Enter");
  // The checks below index up to row 5, so a shorter screen has to stop the test here.
  ASSERT_GT(rows.size(), 5u);
  // The keys had already passed MAIN.C's card on the way down to A.H; seeing it again shows that
  // the last Enter led back up.
  EXPECT_EQ(rows[2], d + "\\MAIN.C");
  EXPECT_EQ(rows[4], " Includes:");
  EXPECT_EQ(rows[5], "  " + d + "\\A.H");
}

}  // namespace
