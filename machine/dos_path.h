// The DOS view of paths.  Programs name files as DOS paths (drive letters,
// backslashes, names in any case); this maps each one to the host path it
// stands for when a file is touched.
//
// Drive C: is the host's root; another drive exists only when QX_DRIVE_<L>
// names a host directory for it.  Both separators work and empty components
// collapse.  A path without a drive is relative to the host's current
// directory, one beginning with a separator is from C:'s root.  Each
// component matches exactly first, then without regard to case.  A program
// file NAME.EXE that does not exist is found as the host executable NAME.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// True for a separator of DOS path components, '\\' or '/'.
inline bool dos_is_separator(char c) { return c == '\\' || c == '/'; }
// A letter in upper case, as DOS compares names; any other byte as it is.
inline char dos_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// The position in a DOS path where its last component begins: after its
// last separator, or after the colon of "X:"; 0 when it has neither.
size_t dos_last_component(std::string_view dos_path);

// The devices DOS knows by name in any directory.
enum class DosDevice { none, null_device, console, printer };

// The device a DOS path names (NUL, CON, PRN, LPT1 in any case, with or
// without an extension or a colon), or none for an ordinary file.
DosDevice dos_device(const char *dos_path);

// Maps a DOS path to its host path; false when its drive does not exist.
// Components that do not exist (a file about to be created) are kept as given.
bool dos_host_path(const char *dos_path, std::string &host);

// The DOS form of an absolute host path: "C:" and the path with backslashes.
std::string dos_from_host(const std::string &host_path);

// The current drive and directory, as "C:\srv\proj" ("C:\" at the root).
std::string dos_current_directory();

// The running program's own path in DOS form (its executable's real path).
std::string dos_program_path();

// The real path of what stands at the host path, every link resolved; empty
// when nothing does.
std::string host_real_path(const std::string &host_path);
// The same for the file a DOS path names.
std::string dos_real_path(const char *dos_path);
