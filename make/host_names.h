// Names as the host has them (/S).  Without /S a run takes the names of the
// make input file as DOS does: upper case, a name of 8 and an extension of 4
// characters, a path of at most 92.  With /S it takes them as the host does:
// any length and case, several dots (the extension runs from the last one),
// blanks, commas, ';' and '=' in them.  Each is looked up exactly as written
// first, then without regard to case, and the records, qxbldg.sh, the
// compilation database and the analysis name each file as it stands on
// disk: the real path of its directory and the name its directory lists.
// qxbldg.bat makes its calls only while every name of the run fits DOS.
#pragma once
#include <string>

// The host path of a DOS path; the fatal report "QXBLD ERROR - No host path
// for " when its drive does not exist.
std::string host_path(const std::string &dos);

// The host path of a DOS directory (ending in a backslash), ending in a
// slash ("/" for the root).
std::string host_dir(const std::string &dos);

// The full DOS name of a file as it stands on disk: the real path of its
// directory in DOS form (ending in a backslash) and its name as the
// directory lists it, exactly or else without regard to case.  A name its
// directory does not list stays as given, and so does the whole name when
// its directory does not exist.
std::string disk_full_name(const std::string &dos_full_name);

// The real path of a DOS directory (ending in a backslash) in DOS form,
// ending in a backslash; as given when it does not exist.
std::string disk_directory(const std::string &dos_dir);

// A file name split at its last dot: the stem and the extension from the
// dot on (empty when there is none).
void split_at_last_dot(const std::string &file_name, std::string &stem, std::string &ext);

// Notes a directory (ending in a backslash) and a file name in it (empty
// for the directory alone) that a run's calls name: the first one that DOS
// cannot carry (a directory longer than 92 characters, a character a batch
// line cannot carry, a name that is not 8 and 3 with one dot at most) is
// kept in the run's beyond_dos.
void note_dos_fit(const std::string &dir, const std::string &file_name);
