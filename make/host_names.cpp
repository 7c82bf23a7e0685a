// Names as the host has them: real directories, names as listed, and what
// DOS can carry.
#include "make/host_names.h"

#include <climits>
#include <cstdlib>
#include <string_view>

#include "machine/dos_listing.h"
#include "machine/dos_path.h"
#include "make/path_lookup.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/safe_names.h"

namespace {

constexpr size_t kDosName = 8;
// The dot counts toward this length, so ".TXT" just fits and ".HTML", at 5, does not.
constexpr size_t kDosExt = 4;

// The real path of a listed directory in DOS form, ending in a backslash
// (the listing's own path where it has none), found once a directory.
const std::string &real_dir(const DosListing &listing) {
  // Keyed by the host directory, so two DOS spellings of one directory share an entry and realpath
  // runs once for both.
  auto [it, added] = the_run.real_dirs.try_emplace(listing.host_dir);
  if (added) {
    char real[PATH_MAX];
    std::string dir = dos_from_host(realpath(listing.host_dir.c_str(), real) ? real : listing.host_dir);
    // A root may already end in its backslash, and a second one would spoil names appended to it.
    if (dir.back() != '\\') dir += '\\';
    it->second = dir;
  }
  return it->second;
}

}  // namespace

std::string host_path(const std::string &dos) {
  std::string path;
  if (!dos_host_path(dos.c_str(), path)) report("QXBLD ERROR - No host path for ", dos.c_str(), kReportFatal);
  return path;
}

std::string host_dir(const std::string &dos) {
  std::string path = host_path(dos);
  // The root already ends in its slash; adding another would give "//".
  return path == "/" ? path : path + "/";
}

// Directory and name fall back separately: an unlisted directory returns the whole name as given,
// while a name missing from a listed directory keeps its spelling after the real path.
std::string disk_full_name(const std::string &dos_full_name) {
  std::string_view full(dos_full_name);
  size_t last = dos_last_component(full);
  std::string_view name = full.substr(last);
  const DosListing *listing = dos_listing(the_run.files.listings, full.substr(0, last));
  if (!listing) return dos_full_name;
  const DosListedEntry *entry = dos_listed_entry(*listing, name);
  std::string disk = real_dir(*listing);
  disk.append(entry ? std::string_view(entry->name, entry->length) : name);
  return disk;
}

std::string disk_directory(const std::string &dos_dir) {
  const DosListing *listing = dos_listing(the_run.files.listings, dos_dir);
  return listing ? real_dir(*listing) : dos_dir;
}

void split_at_last_dot(const std::string &file_name, std::string &stem, std::string &ext) {
  size_t dot = file_name.rfind('.');
  // Without a dot, rfind gives npos and substr takes the whole name. "A.B.C" splits into "A.B" and
  // ".C".
  stem = file_name.substr(0, dot);
  ext = dot == std::string::npos ? "" : file_name.substr(dot);
}

void note_dos_fit(const std::string &dir, const std::string &file_name) {
  // Only the first misfit is kept; later calls return at once.
  if (!the_run.beyond_dos.empty()) return;
  bool fits = dir.size() <= kMaxPath && !batch_special(dir.c_str()) && !batch_special(file_name.c_str());
  // An empty file name checks the directory alone.
  if (!file_name.empty()) {
    size_t dot = file_name.find('.');
    size_t stem = dot == std::string::npos ? file_name.size() : dot;
    size_t ext = file_name.size() - stem;
    // The search for a second dot is needed besides the lengths: "A.B.C" has stem 1 and extension
    // 4, which both pass.
    fits = fits && stem > 0 && stem <= kDosName && ext <= kDosExt &&
           (dot == std::string::npos || file_name.find('.', dot + 1) == std::string::npos);
  }
  if (!fits) the_run.beyond_dos = dir + file_name;
}
