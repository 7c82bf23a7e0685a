#include "make/path_lookup.h"

#include <cstdlib>

#include "machine/dos_dir.h"
#include "machine/dos_path.h"

bool file_exists(const char *name) {
  DosFind find;
  return dos_find_first(name, find);
}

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
