// The card files the reader has allowed always to run their commands: the
// file qxview/allowed of the user's data (machine/user_data.h), one line a
// card file: its full real path, a blank, and the SHA-256 of its content as
// 64 lowercase hexadecimal digits.  A line of any other form is ignored,
// never trusted, and kept as it is; deleting a file's line forgets it, and
// a file whose content has changed no longer matches its line.
#pragma once
#include <string>

// Where the allowed files are recorded; empty when the user has no data
// directory.
std::string allowed_files_path();
// True when the file's line holds this digest of its content.
bool is_allowed_file(const std::string &real_path, const std::string &digest);
// Records the file with this digest in place of any line it had, writing
// the record whole.  False when it cannot be recorded: no data directory, a
// path no line can hold (one with a control character), a failed write.
bool allow_file(const std::string &real_path, const std::string &digest);
