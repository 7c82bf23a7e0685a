// Files of the user's own data, kept for the programs across runs under the
// data directory the XDG rules name: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share.  Paths here are host paths.
#pragma once
#include <string>

// The path of the named file (for example "qxview/allowed") under the
// user's data directory; empty when neither setting gives one.
std::string user_data_path(const std::string &name);
// Reads the whole file into *bytes.  False (nothing read) when it is no
// regular file, cannot be read, or is not the user's own: owned by another
// user, or writable by others than its owner, so that no one else's text is
// ever taken for the user's.
bool read_user_file(const std::string &path, std::string *bytes);
// Writes the bytes whole as the file, readable by the user alone (0600),
// its directories made as needed (0700); what stood there stays as it was
// until all of it is written.  Returns 0, or -1 when it could not be written.
int write_user_file(const std::string &path, const std::string &bytes);
