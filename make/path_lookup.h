// Finding the toolkit's files: in the current directory, in a given
// directory, then in the toolkit home named by QXKIT.
#pragma once
#include <string>

// True when a normal file of that DOS name exists.
bool file_exists(const char *name);

// The path where the file was found, looking in the current directory, then
// in the directory (when not null), then in $QXKIT (default "c:\QXKIT\");
// empty when it is in none of them.
void Mlook_for_path_to(const char *name, std::string &result, const char *directory);
