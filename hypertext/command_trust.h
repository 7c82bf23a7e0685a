// Whether the commands of a card file may run.  A card file's commands are
// its BAT lines, its EDIT and REPORT lines where generated code is linked
// in, and any program that a C function it calls starts (through Msystem).
//
// A trusted card file's commands run as they always did.  Trusted are the
// files under the toolkit home (the program's directory where the kit lies
// beside the program; the directory QXKIT names; its default where QXKIT is
// not set and the kit is not beside the program), the files under a
// directory that QX_TRUST names (absolute directories separated by ':'),
// and a file the reader has allowed always with its present content
// (hypertext/allowed_files.h).  Paths are compared as real paths, links
// resolved, and a file lies under a directory only on a whole component.
// Before the first command of any other card file runs, the reader is
// asked (Mget_run_answer); the answer holds for that file with that content
// until the viewer ends.  With QX_SECURE set (to 1), no command runs,
// trusted or not, and nothing is asked.
//
// The lines of one action card, or the action of one key, are a run of the
// card file's actions: it is judged once, at its first command, and tells
// the user once when its commands are not run.  The run in progress and the
// reader's answers are the engine's record's (hypertext/state.h).
#pragma once

// The run of a card file's actions in progress.
struct CardActions {
  const char *card_file;  // null: no card file's actions are running
  bool judged;            // its first command has been judged
  bool may_run;           // the judgement: its commands run
  bool told;              // the user has been told that they do not
};

// Starts a run of the card file's actions; returns the run it interrupts,
// for end_card_actions.
CardActions begin_card_actions(const char *card_file);
// Ends the run in progress and takes up the one it interrupted.
void end_card_actions(CardActions interrupted);
// True when the command may run now: inside a run of a card file's actions
// as that file is judged, asking the reader when it is not trusted; outside
// one (a command of the viewer's own) unless commands are off.  False after
// telling the user, once a run, that the command was not run.  It is the
// hook command_may_run of Msystem too.
bool card_command_may_run(const char *command);
