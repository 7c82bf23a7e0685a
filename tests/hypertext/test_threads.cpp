// The thread list as cards are opened and left, the threads file, and the
// replay of a saved path on the headless screen.
#include "tests/hypertext/test_engine_fixture.h"

#include "hypertext/state.h"
#include "support/files.h"

namespace {

// A leads to B, B to C, each by its second button.
const char kPath[] =
    "#A# HT 2 1 8 60 1 15\n"
    "  First #*X*# then #*B*#\n"
    "#B# HT 4 3 8 60 2 15\n"
    "  Here #*Y*# and #*C*#\n"
    "#C# HT 6 5 8 60 3 15\n"
    "  Last #*Z*# and #*W*#\n"
    "#X# HT 8 8 5 40 1 15\n"
    "  Card X.\n"
    "#Y# HT 8 8 5 40 1 15\n"
    "  Card Y with #*Gone*#.\n"
    "#R# FILE far.ht CARD Far\n"
    "#Run# DOIT\n"
    "MESSAGE Running\n"
    "#Astray# FILE far.ht CARD Nowhere\n";

// The first buttons lead on: A to B to C.
const char kChain[] =
    "#A# HT 2 1 8 60 1 15\n"
    "  To #*B*#\n"
    "#B# HT 4 3 8 60 2 15\n"
    "  To #*C*#\n"
    "#C# HT 6 5 8 60 3 15\n"
    "  Card C, with #*Run*# and #*R*#.\n"
    "#R# FILE far.ht CARD Far\n"
    "#Run# DOIT\n"
    "MESSAGE Running\n";

const char kFar[] = "#Far# HT 5 5 6 40 1 15\n  The far card.\n";

class Threads : public EngineTest {
 protected:
  void SetUp() override {
    write_cards("path.ht", kPath);
    write_cards("chain.ht", kChain, true);
    write_cards("far.ht", kFar);
  }
};

TEST_F(Threads, ListFollowsTheCardsOpenedAndLeft) {
  struct Case {
    const char *keys;
    std::vector<std::string> threads;
  } cases[] = {
      {"Enter Enter", {"chain.ht|A", "chain.ht|B", "chain.ht|C"}},
      {"Enter Enter Esc", {"chain.ht|A", "chain.ht|B"}},
      {"Enter Enter Esc Esc", {"chain.ht|A"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    Outcome o = run(c.keys, [] { return shown(orvht("chain.ht", "A")); });
    EXPECT_EQ(o.ended, "input ended") << o.output;
    EXPECT_EQ(o.threads, c.threads);
  }
  Outcome o = run("Enter Enter Esc Esc Esc", [] { return shown(orvht("chain.ht", "A")); });
  EXPECT_EQ(o.ended, "returned");
  EXPECT_TRUE(o.threads.empty());
}

TEST_F(Threads, RedirectStandsForTheCardItLeadsTo) {
  Outcome o = run("", [] { return shown(orvht("path.ht", "R")); });
  EXPECT_TRUE(o.shows("The far card.")) << o.output;
  EXPECT_EQ(o.threads, (std::vector<std::string>{"path.ht|R"}));
  o = run("Esc", [] { return shown(orvht("path.ht", "R")); });
  EXPECT_EQ(o.ended, "returned");
  EXPECT_TRUE(o.threads.empty());
}

TEST_F(Threads, RedirectToNoCardLeavesTheNextCardItsThread) {
  // The message that the card is missing takes Enter.
  Outcome o = run("Enter", [] {
    orvht("path.ht", "Astray");
    return shown(orvht("path.ht", "X"));
  });
  EXPECT_TRUE(o.shows("Card X.")) << o.output;
  EXPECT_EQ(o.threads, (std::vector<std::string>{"path.ht|X"}));
}

TEST_F(Threads, ActionCardRecordsNone) {
  Outcome o = run("", [] { return shown(orvht("path.ht", "Run")); });
  EXPECT_TRUE(o.shows("Running")) << o.output;
  EXPECT_TRUE(o.threads.empty());
}

TEST_F(Threads, SavedWithBlanksAsUnderscores) {
  CardRecord first{}, second{};
  char file_one[] = "my file.ht", card_one[] = "Card One", file_two[] = "b.ht", card_two[] = "x_y";
  first.file = file_one;
  first.card_name = card_one;
  second.file = file_two;
  second.card_name = card_two;
  attach_thread(&first);
  attach_thread(&second);
  save_threads();
  EXPECT_EQ(tree.read("threads"), "my_file.ht Card_One\r\nb.ht x_y\r\n");
  remove_thread(&second);
  remove_thread(&first);
  EXPECT_EQ(the_engine.thread_list, nullptr);
}

TEST_F(Threads, RestartReadsBlanksBackAndSkipsEmptyLines) {
  write_cards("my cards.ht",
              "#Card One# HT 2 1 8 60 1 15\n"
              "  Go to #*Card Two*#\n"
              "#Card Two# HT 4 3 8 60 2 15\n"
              "  The second card.\n");
  tree.write("threads", "my_cards.ht Card_One\r\n\r\nmy_cards.ht Card_Two\n");
  Outcome o = run("", [] { return shown(restart_ht("chain.ht", "A")); });
  EXPECT_TRUE(o.shows("The second card.")) << o.output;
  EXPECT_EQ(o.threads, (std::vector<std::string>{"my cards.ht|Card One", "my cards.ht|Card Two"}));
}

TEST_F(Threads, LongNamesComeBackWhole) {
  const std::string name(100, 'L');
  write_cards("long.ht", "#" + name + "# HT 2 1 8 60 1 15\n  The card of the long name.\n");
  tree.write("threads", "long.ht " + name + "\n");
  Outcome o = run("", [] { return shown(restart_ht("chain.ht", "A")); });
  EXPECT_TRUE(o.shows("The card of the long name.")) << o.output;
  EXPECT_EQ(o.threads, (std::vector<std::string>{"long.ht|" + name}));
}

TEST_F(Threads, RestartWithoutThreadsShowsTheGivenCard) {
  Outcome o = run("", [] { return shown(restart_ht("chain.ht", "B")); });
  EXPECT_TRUE(o.shows("To C")) << o.output;
  EXPECT_EQ(o.threads, (std::vector<std::string>{"chain.ht|B"}));
}

TEST_F(Threads, ACtrlZEndsTheThreadsFile) {
  // Edited in DOS: the Ctrl-Z and the line ends after it, which would be a
  // format error, are not part of the file.
  tree.write("threads", "chain.ht A\r\nchain.ht B\r\n\x1a\r\n\x1a");
  Outcome o = run("", [] { return shown(restart_ht("chain.ht", "A")); });
  EXPECT_TRUE(o.shows("To C")) << o.output;
  EXPECT_EQ(o.threads, (std::vector<std::string>{"chain.ht|A", "chain.ht|B"}));
}

TEST_F(Threads, LineOfOneWordIsAFormatError) {
  tree.write("threads", "chain.ht A\nlonely\n");
  // The key answers the warning about the threads file left open.
  Outcome o = run("Enter", [] { return shown(restart_ht("chain.ht", "A")); });
  EXPECT_EQ(o.ended, "exit 1");
  EXPECT_NE(o.output.find("Termination:format in read_threads got 1 not 2"), std::string::npos) << o.output;
}

TEST_F(Threads, ReplayHighlightsTheButtonsOfThePathOnTheWayBack) {
  tree.write("threads", "path.ht A\npath.ht B\npath.ht C\n");
  auto restart = [] { return shown(restart_ht("path.ht", "A")); };

  Outcome o = run("", restart);
  EXPECT_TRUE(o.shows("Last Z and W")) << o.output;
  EXPECT_EQ(o.attribute_of("Z and W"), o.active);
  EXPECT_EQ(o.attribute_of("W"), o.inactive);
  EXPECT_EQ(o.threads, (std::vector<std::string>{"path.ht|A", "path.ht|B", "path.ht|C"}));

  o = run("Esc", restart);
  EXPECT_TRUE(o.shows("Here Y and C")) << o.output;
  EXPECT_EQ(o.attribute_of("C"), o.active);
  EXPECT_EQ(o.attribute_of("Y and C"), o.inactive);
  EXPECT_EQ(o.threads, (std::vector<std::string>{"path.ht|A", "path.ht|B"}));

  o = run("Esc Esc", restart);
  EXPECT_TRUE(o.shows("First X then B")) << o.output;
  EXPECT_EQ(o.attribute_of("B"), o.active);
  EXPECT_EQ(o.attribute_of("X then B"), o.inactive);
  EXPECT_EQ(o.threads, (std::vector<std::string>{"path.ht|A"}));

  o = run("Esc Esc Esc", restart);
  EXPECT_EQ(o.ended, "returned");
  EXPECT_EQ(o.result, "1");
  EXPECT_TRUE(o.threads.empty());
}

TEST_F(Threads, ReplayThatCannotGoOnEnds) {
  // X has no button to follow: the replay stops there and what is left of
  // the saved path is dropped.
  tree.write("threads", "path.ht A\npath.ht X\npath.ht C\n");
  Outcome o = run("", [] { return shown(restart_ht("path.ht", "A")); });
  EXPECT_TRUE(o.shows("Card X.")) << o.output;
  EXPECT_EQ(o.saved_threads, 0);
  EXPECT_EQ(o.threads, (std::vector<std::string>{"path.ht|A", "path.ht|X"}));

  // B carries no button to Gone, so its first button leads on, to Y; Y's
  // button leads to a card that does not exist (the message takes Enter).
  tree.write("threads", "path.ht A\npath.ht B\npath.ht Gone\npath.ht C\n");
  o = run("Enter", [] { return shown(restart_ht("path.ht", "A")); });
  EXPECT_TRUE(o.shows("Card Y with Gone.")) << o.output;
  EXPECT_EQ(o.saved_threads, 0);
  EXPECT_EQ(o.threads, (std::vector<std::string>{"path.ht|A", "path.ht|B", "path.ht|Y"}));
}

}  // namespace
