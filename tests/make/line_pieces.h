// The pieces a file's lines come in, as dos_gets reads them and as the make
// run's line reader does, for tests and the fuzz target that hold the reader
// to its slow twin.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/dos_file.h"
#include "make/text_lines.h"

using LinePieces = std::vector<std::string>;

// The file's pieces by dos_gets with a buffer of the size (a host path),
// read from a copy whose lone CRs are LFs: the include scan ends a line at a
// lone CR as at LF.  The copy is the path with ".lf" added.
inline LinePieces pieces_by_dos_gets(const std::string &path, size_t size) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) bytes[i] = '\n';
  std::string copy = path + ".lf";
  std::ofstream(copy, std::ios::binary) << bytes;
  LinePieces pieces;
  DosFile *f = dos_open(copy.c_str(), "r");
  if (!f) return pieces;
  std::vector<char> line(size);
  for (size_t n; (n = dos_gets(f, line.data(), size)) > 0;) pieces.emplace_back(line.data(), n);
  dos_close(f);
  return pieces;
}

// The same file's pieces by the make run's line reader.
inline LinePieces pieces_by_text_lines(const std::string &path, size_t size) {
  LinePieces pieces;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return pieces;
  auto *lines = new TextLines;
  start_text_lines(*lines, fd);
  std::vector<char> line(size);
  for (size_t n; (n = next_text_line(*lines, line.data(), size)) > 0;) pieces.emplace_back(line.data(), n);
  delete lines;
  close(fd);
  return pieces;
}
