/*
 * Makes and enters one temporary directory on the first call and returns the same path afterwards,
 * so relative names given to write_input land there once fuzz_work_directory has run.
 */
#include "tests/fuzz/fuzz_target.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string directory;

void remove_work_directory() {
  // Taking an error code keeps a failed removal from throwing during exit.
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

}  // namespace

std::string fuzz_work_directory() {
  if (directory.empty()) {
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qx-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
      perror("fuzz work directory");
      abort();
    }
    directory = pattern;
    atexit(remove_work_directory);
  }
  return directory;
}

void write_input(const char *name, const uint8_t *data, size_t size) {
  FILE *f = fopen(name, "wb");
  // The close is checked too, since buffered bytes may fail only when flushed.
  if (!f || (size && fwrite(data, 1, size, f) != size) || fclose(f) != 0) {
    perror(name);
    abort();
  }
}

void write_input(const char *name, const std::string &text) {
  write_input(name, reinterpret_cast<const uint8_t *>(text.data()), text.size());
}
