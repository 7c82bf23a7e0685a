// Card requests on the headless screen: which card a request reaches, what
// the user is told when it reaches none, and the dispatch on the card type.
#include "tests/hypertext/test_engine_fixture.h"

#include "hypertext/card_file.h"

namespace {

const char kCards[] =
    "#A# HT 3 5 10 60 1 15\n"
    "  Card A goes to #*B*# and #*Run*#.\n"
    "#B# HT 4 6 10 60 2 15\n"
    "  Card B text.\n"
    "#R# FILE other.ht CARD Far\n"
    "#Same# FILE other.ht\n"
    "#Lost# FILE nowhere.ht CARD X\n"
    "#Run# DOIT\n"
    "  MESSAGE Action card ran\n"
    "#Bad# WHAT IS THIS\n"
    "#Deck# FILE MYCARDS.HT\n"
    "#Kit# FILE kitcards.ht CARD In the kit\n"
    "#A# HT 3 5 10 60 1 15\n"
    "  The second card A.\n";

const char kOther[] =
    "#Far# HT 5 5 8 50 3 0\n"
    "  Far card in the #*Other*# file.\n"
    "#Same# HT 5 5 8 50 3 0\n"
    "  Same name in the other file.\n"
    "#Other# HT 6 6 6 40 1 15\n"
    "  The other card.\n";

class Engine : public EngineTest {
 protected:
  void SetUp() override {
    write_cards("cards.ht", kCards);
    write_cards("other.ht", kOther, true);
    write_cards("mycards.ht", "#Deck# HT 5 5 8 50 3 0\n  Deck of the file with CARD in its name.\n");
    write_cards("kit/kitcards.ht", "#In the kit# HT 5 5 8 50 3 0\n  A card of the toolkit home.\n");
    write_cards("sub/first.ht", "#Next# FILE second.ht\n");
    write_cards("sub/second.ht", "#Next# HT 5 5 8 50 3 0\n  Beside the first file.\n");
  }

  // The DOS form of a path in the temporary directory.
  std::string dos_path(const std::string &relative) {
    std::string path = "C:" + tree.path(relative);
    for (char &c : path)
      if (c == '/') c = '\\';
    return path;
  }
};

TEST_F(Engine, RequestReachesTheCardAndReturnsWhenItIsLeft) {
  struct Case {
    const char *file, *card, *shows;
  } cases[] = {
      {"cards.ht", "A", "Card A goes to B and Run."},
      // Trailing blanks of the name asked for are not part of it.
      {"cards.ht", "A  \t", "Card A goes to B and Run."},
      // A redirect with CARD leads to that card of the other file.
      {"cards.ht", "R", "Far card in the Other file."},
      // Without CARD it leads to the card of the same name there.
      {"cards.ht", "Same", "Same name in the other file."},
      // CARD is looked for after the file name only.
      {"cards.ht", "Deck", "Deck of the file with CARD in its name."},
      // A file found in the toolkit home.
      {"cards.ht", "Kit", "A card of the toolkit home."},
      // The whole file as plain text: headers and button markers shown.
      {"cards.ht", "WHOLEFILE", "#A# HT 3 5 10 60 1 15"},
      {"cards.ht", "WHOLEFILE", "  Card A goes to #*B*# and #*Run*#."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.card);
    Outcome o = run("Esc", [&] { return shown(orvht(c.file, c.card)); });
    EXPECT_TRUE(o.shows(c.shows)) << o.output;
    EXPECT_EQ(o.ended, "returned");
    EXPECT_EQ(o.result, "1");
    EXPECT_EQ(o.card_depth, 0);
    EXPECT_TRUE(o.threads.empty());
  }
}

// The card file's directory, however the file was named: a DOS path, a host
// path, or a name relative to the current directory.
TEST_F(Engine, RedirectFindsItsFileBesideTheCardFile) {
  for (std::string first : {dos_path("sub/first.ht"), tree.path("sub/first.ht"), std::string("sub/first.ht"),
                            std::string("sub\\first.ht")}) {
    SCOPED_TRACE(first);
    Outcome o = run("Esc", [&] { return shown(orvht(first.c_str(), "Next")); });
    EXPECT_TRUE(o.shows("Beside the first file.")) << o.output;
    EXPECT_EQ(o.result, "1");
  }
}

TEST_F(Engine, FailuresTellTheUser) {
  struct Case {
    const char *file, *card, *message, *result;
  } cases[] = {
      {"none.ht", "A", "HT error - Unable to open none.ht", "0"},
      {"cards.ht", "Nope", "cannot find card #Nope# on file cards.ht", "0"},
      {"cards.ht", "a", "cannot find card #a# on file cards.ht", "0"},
      // The redirect card itself was reached.
      {"cards.ht", "Lost", "Unable to find file nowhere.ht (not even from environment)", "1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.card);
    Outcome o = run("Enter", [&] { return shown(orvht(c.file, c.card)); });
    EXPECT_TRUE(o.shows(c.message)) << o.output;
    EXPECT_EQ(o.ended, "returned");
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.card_depth, 0);
    EXPECT_TRUE(o.threads.empty());
  }
}

TEST_F(Engine, RedirectsInARingEndWithAMessage) {
  // Without a limit the requests nested until memory or the stack ran out.
  write_cards("ring.ht",
              "#Self# FILE ring.ht\n"
              "#One# FILE ring.ht CARD Two\n"
              "#Two# FILE ring.ht CARD One\n");
  for (const char *card : {"Self", "One"}) {
    SCOPED_TRACE(card);
    Outcome o = run("Enter", [&] { return shown(orvht("ring.ht", card)); });
    EXPECT_TRUE(o.shows("More than 250 cards open, card " + std::string(card) + " not shown"))
        << o.output;
    EXPECT_EQ(o.ended, "returned");
    EXPECT_EQ(o.result, "1");
    EXPECT_EQ(o.card_depth, 0);
    EXPECT_TRUE(o.threads.empty());
  }
}

TEST_F(Engine, ActionCardRunsAndRecordsNoThread) {
  Outcome o = run("", [] { return shown(orvht("cards.ht", "Run")); });
  EXPECT_EQ(o.ended, "input ended");
  EXPECT_TRUE(o.shows("Action card ran")) << o.output;
  EXPECT_EQ(o.card_depth, 1);
  EXPECT_EQ(o.doit_depth, 1);
  EXPECT_TRUE(o.threads.empty());

  o = run("Enter", [] { return shown(orvht("cards.ht", "Run")); });
  EXPECT_EQ(o.result, "1");
  EXPECT_EQ(o.card_depth, 0);
  EXPECT_EQ(o.doit_depth, 0);
}

TEST_F(Engine, CardOfNoKnownTypeEndsTheProgram) {
  // The key answers the warning about the card file left open.
  Outcome o = run("Enter", [] { return shown(orvht("cards.ht", "Bad")); });
  EXPECT_EQ(o.ended, "exit 1");
  EXPECT_NE(o.output.find("Termination:Incomplete card #Bad#, file cards.ht, remainder WHAT IS THIS"),
            std::string::npos)
      << o.output;
}

TEST_F(Engine, NestedCardsRaiseTheCardDepth) {
  Outcome o = run("Enter", [] { return shown(orvht("cards.ht", "A")); });
  EXPECT_TRUE(o.shows("Card B text."));
  EXPECT_EQ(o.card_depth, 2);
  EXPECT_EQ(o.threads, (std::vector<std::string>{"cards.ht|A", "cards.ht|B"}));
}

TEST_F(Engine, PickingReturnsTheChosenButtonAndLeavesNoThread) {
  Outcome o = run("Enter", [] { return picked(ORVpick("cards.ht", "A")); });
  EXPECT_EQ(o.result, "B");
  EXPECT_TRUE(o.threads.empty());
  o = run("Esc", [] { return picked(ORVpick("cards.ht", "A")); });
  EXPECT_EQ(o.result, "(none)");
  // A redirect returns no pick, even when a button was chosen behind it.
  o = run("Enter", [] { return picked(ORVpick("cards.ht", "R")); });
  EXPECT_EQ(o.result, "(none)");
  EXPECT_TRUE(o.threads.empty());
}

TEST_F(Engine, RememberedPositionIsWhereTheSearchStarts) {
  // The second card A lies after the remembered header of Run.
  Outcome o = run("Esc", [] {
    add_read_filepos(Mhave_card("cards.ht", "Run", nullptr), "A");
    return shown(orvht("cards.ht", "A"));
  });
  EXPECT_TRUE(o.shows("The second card A.")) << o.output;
}

}  // namespace
