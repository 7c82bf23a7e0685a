// Making paths full and finding the toolkit's files.
#include "make/path_lookup.h"

#include <cstdlib>
#include <cstring>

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

namespace {

// The file in the directory (a DOS path, with or without its trailing
// backslash) into result when it exists there.
bool found_in(const std::string &dir, const char *name, std::string &result) {
  std::string there = dir + (!dir.empty() && dir.back() == '\\' ? "" : "\\") + name;
  if (!file_exists(there.c_str())) return false;
  result = there;
  return true;
}

// $QXKIT, or the lookup's default home.
std::string kit_home() {
  const char *kit = getenv("QXKIT");
  return kit ? kit : "c:\\QXKIT\\";
}

}  // namespace

bool directory_exists(const std::string &dos_dir) { return dos_listing(the_run.files.listings, dos_dir) != nullptr; }

void Mlook_for_path_to(const char *name, std::string &result, const char *directory) {
  result.clear();
  // The original formed the current directory in a 100-byte buffer; a longer
  // one cannot be formed and is not looked in.
  std::string current = dos_current_directory();
  if (current.size() <= 99 && found_in(current, name, result)) return;
  if (directory && found_in(directory, name, result)) return;
  found_in(kit_home(), name, result);
}

void find_viewer_program(std::string &result, const std::string &directory) {
  result.clear();
  const char name[] = "qxview.exe";
  if (found_in(directory, name, result) || found_in(kit_home(), name, result)) return;
  const char *path = getenv("PATH");
  for (const char *entry = path ? path : ""; *entry;) {
    const char *end = strchrnul(entry, ':');
    std::string dir(entry, end);
    // An empty or relative entry names whatever directory the run is in.
    if (!dir.empty() && dir[0] == '/' && found_in(dos_from_host(dir), name, result)) return;
    entry = *end ? end + 1 : end;
  }
}
