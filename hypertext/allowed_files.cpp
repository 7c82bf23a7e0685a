// Reading and writing the record of the card files allowed always.  The
// record is read whole each time it is asked, so that a line the reader
// deletes meanwhile is forgotten at once.
#include "hypertext/allowed_files.h"

#include <cstring>

#include "machine/user_data.h"
#include "support/sha256.h"

namespace {

// A path that a line can hold and that names a file from the root.
bool recordable(const std::string &path) {
  if (path.empty() || path[0] != '/') return false;
  for (unsigned char c : path)
    if (c < 32 || c == 127) return false;
  return true;
}

bool is_digest(const std::string &text) {
  if (text.size() != kSha256Hex) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The path and digest of a well-formed line; false for any other line.
bool read_line(std::string line, std::string *path, std::string *digest) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() < kSha256Hex + 2 || line[line.size() - kSha256Hex - 1] != ' ') return false;
  *path = line.substr(0, line.size() - kSha256Hex - 1);
  *digest = line.substr(line.size() - kSha256Hex);
  return recordable(*path) && is_digest(*digest);
}

// Calls take(line, path, digest) for each line of the record, path empty
// for a line of no known form; stops early when take returns true.  Returns
// whether it stopped early.
template <class Take>
bool each_line(const std::string &record, Take take) {
  size_t start = 0;
  while (start < record.size()) {
    size_t end = record.find('\n', start);
    if (end == std::string::npos) end = record.size();
    std::string line = record.substr(start, end - start);
    std::string path, digest;
    if (!read_line(line, &path, &digest)) path.clear();
    if (take(line, path, digest)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string allowed_files_path() { return user_data_path("qxview/allowed"); }

bool is_allowed_file(const std::string &real_path, const std::string &digest) {
  std::string record;
  if (!read_user_file(allowed_files_path(), &record)) return false;
  return each_line(
      record, [&](const std::string &, const std::string &path, const std::string &line_digest) {
        return !path.empty() && path == real_path && line_digest == digest;
      });
}

bool allow_file(const std::string &real_path, const std::string &digest) {
  std::string where = allowed_files_path();
  if (where.empty() || !recordable(real_path) || !is_digest(digest)) return false;
  std::string record, kept;
  read_user_file(where, &record);
  each_line(record, [&](const std::string &line, const std::string &path, const std::string &) {
    if (path != real_path) kept += line + "\n";
    return false;
  });
  kept += real_path + " " + digest + "\n";
  return write_user_file(where, kept) == 0;
}
