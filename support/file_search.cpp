// Finding files: whether a file exists, whether a name is a full path, the
// search along the current directory, a given directory and the toolkit
// home, and the extraction of a missing file from an archive.
#include "support/file_search.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/command.h"
#include "machine/dos_dir.h"
#include "machine/dos_path.h"
#include "support/messages.h"
#include "support/system.h"

namespace {

bool ends_in_separator(const char *text) {
  size_t n = strlen(text);
  return n > 0 && (text[n - 1] == '\\' || text[n - 1] == '/');
}

// Joins the directory and the name with exactly one backslash into result;
// false (result unchanged) when the path does not fit.
bool join_path(const char *directory, const char *name, char *result, size_t result_size) {
  char path[kPathSize * 2];
  int n = snprintf(path, sizeof path, "%s%s%s", directory, ends_in_separator(directory) ? "" : "\\",
                   name);
  if (n < 0 || static_cast<size_t>(n) >= result_size || static_cast<size_t>(n) >= sizeof path)
    return false;
  memcpy(result, path, static_cast<size_t>(n) + 1);
  return true;
}

// Fills result with the joined path when that file exists.
bool found_in(const char *directory, const char *name, char *result, size_t result_size) {
  char path[kPathSize];
  if (!join_path(directory, name, path, sizeof path) || !file_exists(path)) return false;
  return join_path(directory, name, result, result_size);
}

}  // namespace

int file_exists(const char *name) {
  if (!name) return 0;
  Mtrace(Mtrace_files, "file exists %s", name);
  // A name holding wildcards names no one file.
  if (strpbrk(name, "*?")) return 0;
  DosFind find;
  if (!dos_find_first(name, find)) return 0;
  Mtrace(Mtrace_files, "yes, it was found");
  return 1;
}

int is_full_path(const char *name) {
  Mtrace(Mtrace_files, "is_full_path %s", name ? name : "");
  if (!name) return 0;
  if (name[0] == '\\' || name[0] == '/') return 1;
  return isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' &&
         (name[2] == '\\' || name[2] == '/');
}

void Mlook_for_path_to(const char *name, char *result, size_t result_size, const char *directory) {
  Mtrace(Mtrace_files, "Mlook_for_path_to %s", name ? name : "");
  if (result_size > 0) result[0] = '\0';
  if (!name || result_size == 0) return;
  // A full path is looked for only where it points.
  if (is_full_path(name)) {
    if (file_exists(name) && strlen(name) < result_size) memcpy(result, name, strlen(name) + 1);
    return;
  }
  if (file_exists(name) && join_path(dos_current_directory().c_str(), name, result, result_size))
    return;
  if (directory && found_in(directory, name, result, result_size)) return;
  const char *home = getenv("QXKIT");
  found_in(home && home[0] ? home : kDefaultToolkitHome, name, result, result_size);
}

void Mlook_for_card_file(const char *name, const char *card_file, char *result,
                         size_t result_size) {
  // The card file's own directory, also for a relative name with one.
  std::string directory(card_file ? card_file : "");
  directory.resize(directory.find_last_of("\\/") + 1);
  Mlook_for_path_to(name, result, result_size, directory.empty() ? nullptr : directory.c_str());
}

void try_to_unarchive(const char *name) {
  Mtrace(Mtrace_files, "try_to_unarchive %s", name ? name : "");
  // A name beginning with '-' would reach the extractor as an option.
  if (!name || name[0] == '-' || file_exists(name)) return;
  const char *dot = strchr(name, '.');
  if (!dot) return;
  const char *archive = strcmp(dot, ".dat") == 0 ? "data.cra" : "ht.cra";
  if (!file_exists(archive)) return;
  // The name is quoted so that it stays one word of the command.
  std::string command = std::string("pkxarc ") + archive + " " + dos_quote_word(name);
  Msystem(command.c_str(), 0);
}
