// The lines of a file read from a descriptor as the include scan takes them:
// CR LF, LF and a lone CR each end a line and arrive as LF, a Ctrl-Z ends the
// file as it ends a DOS text file (the text stream of machine/dos_file), and
// a line longer than the buffer comes in pieces.  The make run reads every
// source and include this way, without a stream of its own for each file.
#pragma once
#include <cstddef>

// The bytes read ahead of the lines.
constexpr size_t kTextBuffer = 65536;

struct TextLines {
  int fd;
  size_t pos;   // the next byte of buf to deliver
  size_t len;   // the bytes read into buf
  bool end;     // the file is read to its end or its Ctrl-Z, or a read failed
  bool failed;  // a read failed: the lines delivered are not the whole file
  char buf[kTextBuffer];
};

// Starts reading the open descriptor from where it stands (the reader does
// not close it).
void start_text_lines(TextLines &lines, int fd);

// One line up to and including its LF, at most size - 1 characters (size at
// most kTextBuffer), terminated; returns the characters stored (a zero byte
// of the file counts as one), 0 at the end of the file or when a read
// fails (`failed` set).
size_t next_text_line(TextLines &lines, char *line, size_t size);
