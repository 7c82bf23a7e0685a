// The question asked before the commands of a card file that is not trusted
// run: a form naming the file and the command it would run, answered with
// one key.
#pragma once

// What the reader chose.
enum class RunAnswer {
  once,    // Y: run the file's commands this time
  always,  // A: run them, and record the file with this content
  no,      // N, Esc or Enter on the empty field: run none of them
};

// Asks "Run the commands of this card file?" for the file (a full path) and
// the command it would run, each shown cut to the form's width.  Y, A and N
// (either case) answer at once; Esc, and Enter on the empty field, answer
// N; other keys are refused.  A form that cannot be shown answers N.
RunAnswer Mget_run_answer(const char *card_file, const char *command);
