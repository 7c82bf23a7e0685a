// Judging a card file before its commands run: the trusted directories, the
// reader's answers of this run, the record of files allowed always, and the
// question.
#include "hypertext/command_trust.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry/run_question.h"
#include "hypertext/allowed_files.h"
#include "hypertext/state.h"
#include "machine/dos_file.h"
#include "machine/dos_path.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/memory.h"
#include "support/messages.h"
#include "support/sha256.h"
#include "support/state.h"
#include "support/strings.h"

namespace {

bool commands_off() {
  const char *secure = getenv("QX_SECURE");
  return secure && secure[0] && strcmp(secure, "0") != 0;
}

// A file lies under a directory when its path goes on from the directory's
// at a separator: /a/bc does not lie under /a/b.
bool lies_under(const std::string &file, const std::string &directory) {
  if (directory == "/") return file.size() > 1 && file[0] == '/';
  return file.size() > directory.size() && file.compare(0, directory.size(), directory) == 0 &&
         file[directory.size()] == '/';
}

void add_real(std::vector<std::string> &directories, const std::string &real) {
  if (!real.empty()) directories.push_back(real);
}

// The real paths of the trusted directories, as the settings say now.
std::vector<std::string> trusted_directories() {
  std::vector<std::string> directories;
  bool kit_beside = false;
  if (the_support.ORVprogram_directory && the_support.ORVprogram_directory[0]) {
    std::string help = std::string(the_support.ORVprogram_directory) + "\\qxkit.hlp";
    kit_beside = file_exists(help.c_str());
    if (kit_beside) add_real(directories, dos_real_path(the_support.ORVprogram_directory));
  }
  const char *home = getenv("QXKIT");
  if (home && home[0])
    add_real(directories, dos_real_path(home));
  else if (!kit_beside)
    add_real(directories, dos_real_path(kDefaultToolkitHome));
  // Only absolute directories: a relative one would trust wherever the
  // viewer happens to be started.
  std::string listed = getenv("QX_TRUST") ? getenv("QX_TRUST") : "";
  for (size_t start = 0; start <= listed.size();) {
    size_t end = listed.find(':', start);
    if (end == std::string::npos) end = listed.size();
    std::string directory = listed.substr(start, end - start);
    if (!directory.empty() && directory[0] == '/') add_real(directories, host_real_path(directory));
    start = end + 1;
  }
  return directories;
}

bool in_trusted_directory(const std::string &real_path) {
  for (const std::string &directory : trusted_directories())
    if (lies_under(real_path, directory)) return true;
  return false;
}

// The SHA-256 of the card file's bytes; false when it is no regular file or
// cannot be read.
bool content_digest(const char *card_file, std::string *digest) {
  if (!file_exists(card_file)) return false;
  DosFile *file = dos_open(card_file, "rb");
  if (!file) return false;
  Sha256 sha;
  sha256_begin(&sha);
  char buffer[8192];
  for (size_t got; (got = dos_read(file, buffer, sizeof buffer)) > 0;)
    sha256_add(&sha, buffer, got);
  bool read = !dos_error(file);
  dos_close(file);
  if (read) *digest = sha256_end(&sha);
  return read;
}

RunDecision *decision_for(const std::string &real_path, const std::string &digest) {
  for (RunDecision *d = the_engine.run_decisions; d; d = d->next)
    if (real_path == d->real_path && digest == d->digest) return d;
  return nullptr;
}

void remember(const std::string &real_path, const std::string &digest, bool may_run) {
  auto *d = static_cast<RunDecision *>(ORValloc(sizeof(RunDecision)));
  d->real_path = Mcopyof(real_path.c_str());
  snprintf(d->digest, sizeof d->digest, "%s", digest.c_str());
  d->may_run = may_run;
  the_engine.run_decisions = Mcons(d, the_engine.run_decisions);
}

// Asks the reader about the file; A records it, and a record that cannot be
// written is told (the commands still run this time).
bool ask_reader(const std::string &real_path, const std::string &digest, const char *command) {
  RunAnswer answer = Mget_run_answer(real_path.c_str(), command);
  if (answer == RunAnswer::always && !allow_file(real_path, digest)) {
    std::string where = allowed_files_path();
    Muser("Could not record %s\nin %s;\nits commands run this time only", real_path.c_str(),
          where.empty() ? "the user's data directory (HOME is not set)" : where.c_str());
  }
  return answer != RunAnswer::no;
}

// Whether the card file's commands run: trusted, answered before, allowed
// always, or as the reader answers now.  A file that has gone, or cannot be
// read, cannot be judged: its commands do not run.
bool judge(const char *card_file, const char *command) {
  std::string real_path = dos_real_path(card_file);
  if (real_path.empty()) return false;
  if (in_trusted_directory(real_path)) return true;
  std::string digest;
  if (!content_digest(card_file, &digest)) return false;
  if (const RunDecision *d = decision_for(real_path, digest)) return d->may_run;
  bool may_run = is_allowed_file(real_path, digest) || ask_reader(real_path, digest, command);
  remember(real_path, digest, may_run);
  return may_run;
}

// Tells the user, once in the run, that the command was not run.
void tell_not_run(const char *why, const char *command) {
  if (the_engine.card_actions.told) return;
  the_engine.card_actions.told = true;
  Muser("%s: %s was not run", why, command);
}

}  // namespace

CardActions begin_card_actions(const char *card_file) {
  CardActions interrupted = the_engine.card_actions;
  the_engine.card_actions = {card_file, false, false, false};
  return interrupted;
}

void end_card_actions(CardActions interrupted) { the_engine.card_actions = interrupted; }

bool card_command_may_run(const char *command) {
  if (commands_off()) {
    if (the_engine.card_actions.card_file) tell_not_run("Commands are off (QX_SECURE=1)", command);
    return false;
  }
  if (!the_engine.card_actions.card_file) return true;
  if (!the_engine.card_actions.judged) {
    the_engine.card_actions.judged = true;
    the_engine.card_actions.may_run = judge(the_engine.card_actions.card_file, command);
  }
  if (!the_engine.card_actions.may_run) tell_not_run("Commands of this card file are off", command);
  return the_engine.card_actions.may_run;
}
