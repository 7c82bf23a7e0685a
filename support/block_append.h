// Copying a stretch of a file onto an output stream through one buffer of
// the largest size (up to 30000 bytes) the heap can spare.
#pragma once
#include <cstdint>

struct DosFile;

// Appends bytes start..stop (stop < 0: to the end) of the named file to out.
void Mblock_append(DosFile *out, const char *input_name, int32_t start, int32_t stop);
