// The buffered writer: formatted output collected in one 5051-byte buffer and
// written in large pieces.  The buffer is not tied to a stream; callers flush
// (null format) before switching streams and before closing one.
#pragma once
#include <cstdint>

struct DosFile;

// The buffer the writer takes from the heap on its first output.
inline constexpr int32_t kLineWriterSize = 5051;

// Buffered formatted output to the stream.  A null format flushes the buffer
// to the stream; a null stream (with a null format) releases the buffer.  A
// write that fails is a serious message the first time for the stream; the
// stream then reports the error (dos_error) and finish_output_file tells.
void Mprintf(DosFile *stream, const char *format, ...) __attribute__((format(printf, 2, 3)));
