// What every fuzz target shares: the libFuzzer entry points, the place its
// runs work in, and writing an input out as the file the program reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// A fresh directory of this process's own, made the current directory (and
// removed at exit); the programs read and write their files there.  Returns
// its host path.
std::string fuzz_work_directory();

// Writes the bytes to the file (relative to the current directory).
void write_input(const char *name, const uint8_t *data, size_t size);
void write_input(const char *name, const std::string &text);
