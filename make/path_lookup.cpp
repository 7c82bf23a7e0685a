// Making paths full and finding the toolkit's files.
#include "make/path_lookup.h"

#include <cstdlib>

#include "machine/dos_listing.h"
#include "machine/dos_path.h"
#include "make/disk_file.h"
#include "make/report.h"
#include "make/run_state.h"

PathResolved resolve_path_quietly(std::string &path, const std::string &reference) {
  if (!path.empty() && path[0] == '\\') path = reference.substr(0, 2) + path;
  if (path.size() >= 3 && static_cast<unsigned char>(path[0]) < 128 && path[1] == ':' &&
      path[2] == '\\')
    return PathResolved::whole;
  if (path.compare(0, 3, "..\\") == 0) {
    // The last backslash before the reference's final one, never its first
    // character.
    size_t up = std::string::npos;
    for (size_t i = reference.size() >= 2 ? reference.size() - 2 : 0; i >= 1; --i)
      if (reference[i] == '\\') {
        up = i;
        break;
      }
    if (up == std::string::npos) return PathResolved::no_parent;
    path = reference.substr(0, up) + path.substr(path.find('\\'));
  } else {
    path = reference + path;
  }
  if (host_names() || path.size() <= kMaxPath) return PathResolved::whole;
  path.resize(kMaxPath);
  return PathResolved::cut;
}

void resolve_path(std::string &path, const std::string &reference) {
  PathResolved resolved = resolve_path_quietly(path, reference);
  if (resolved == PathResolved::no_parent) parameter_error("Cannot interpret .. ", path.c_str());
  if (resolved == PathResolved::cut) parameter_error("Path truncated ", path.c_str());
}

bool file_exists(const char *name) { return listed_file_exists(the_run.files, name); }

bool directory_exists(const std::string &dos_dir) { return dos_listing(the_run.files.listings, dos_dir) != nullptr; }

void Mlook_for_path_to(const char *name, std::string &result, const char *directory) {
  result.clear();
  // The original formed the current directory in a 100-byte buffer; a longer
  // one cannot be formed and is not looked in.
  std::string current = dos_current_directory();
  if (current.size() <= 99 && file_exists(name)) {
    result = current.back() == '\\' ? current + name : current + "\\" + name;
    return;
  }
  if (directory) {
    std::string there = std::string(directory) + "\\" + name;
    if (file_exists(there.c_str())) {
      result = there;
      return;
    }
  }
  const char *kit = getenv("QXKIT");
  std::string home = kit ? kit : "c:\\QXKIT\\";
  std::string there = home + (!home.empty() && home.back() == '\\' ? "" : "\\") + name;
  if (file_exists(there.c_str())) result = there;
}
