// The paths of a make run: a directory of the command line or the input file
// made full against a reference directory, and the toolkit's files found in
// the current directory, a given directory or the toolkit home.
#pragma once
#include <cstddef>
#include <string>

// The longest directory path a run keeps; longer ones are cut with an error
// (with /S, which cuts no path, they stay whole).
constexpr size_t kMaxPath = 92;

// How resolve_path_quietly went: the whole result, a ".." at the root (the
// path left as it was), or a result cut to 92 characters.
enum class PathResolved { whole, no_parent, cut };

// resolve_path without its reports.
PathResolved resolve_path_quietly(std::string &path, const std::string &reference);

// Rewrites a path against the reference directory (which ends in a
// backslash): a leading backslash gets the reference's drive, "X:\" stays,
// one leading "..\" goes up one level, anything else is appended.  A ".." at
// the root or a result over 92 characters is a parameter error.
void resolve_path(std::string &path, const std::string &reference);

// True when a normal file of that DOS name exists, as the run's listing of
// its directory shows.
bool file_exists(const char *name);

// True when the DOS directory (ending in a backslash) exists and can be
// listed.
bool directory_exists(const std::string &dos_dir);

// The path where the file was found, looking in the current directory, then
// in the directory (when not null), then in $QXKIT (default "c:\QXKIT\");
// empty when it is in none of them.
void Mlook_for_path_to(const char *name, std::string &result, const char *directory);

// The path of the viewer qxview.exe that the make utility starts: beside
// the make utility (the directory), else in $QXKIT (default "c:\QXKIT\"),
// else in a directory of the host's PATH that begins at the root; empty
// when it is in none of them.  The current directory is looked in only when
// one of these names it, so that a downloaded directory's own qxview never
// runs.
void find_viewer_program(std::string &result, const std::string &directory);
