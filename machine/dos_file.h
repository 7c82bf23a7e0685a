// DOS file streams on the host.  A stream is opened by DOS name (devices
// included: NUL, CON, PRN/LPT1) in text or binary mode.  In text mode a '\n'
// written leaves as CR LF, and on reading CR LF arrives as '\n' (a lone LF
// ends a line too) and a Ctrl-Z (1Ah) that only further Ctrl-Z, blanks and
// line ends follow ends the file, as files saved by DOS editors and "copy
// con" end so.  Positions are always true byte offsets into the file,
// whichever line ends it has.
//
// A stream is used by one thread at a time.
//
// The printer (PRN, LPT1) is the file or device named by QXPRINTER, or the
// command after a leading '|' there; by default the print spooler `lp` when
// it is on the path, else /dev/lp0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct DosFile;

// The character that ends a DOS text file on reading where nothing but
// further Ctrl-Z, blanks and line ends follow it to the end of the file;
// anywhere else it is a character of the text (code page 437's arrow).
constexpr char kDosTextEnd = '\x1a';

// The number of the bytes that are text: those before the Ctrl-Z that ends
// the text, n when none does; for readers of raw bytes that must stop where
// a text stream stops.  The bytes are taken to run to the end of the file.
size_t dos_text_length(const char *bytes, size_t n);
// The same for bytes[0..n) read at byte offset `at` of the file open on fd,
// which may go on after them: what follows them there decides as well (read
// without moving the file's position; a descriptor that cannot be read so,
// a pipe, is taken to end after them).
size_t dos_text_length_in_file(int fd, long at, const char *bytes, size_t n);

// Opens a stream; mode is "r", "w" or "a", with "b" added for binary mode.
// Returns null (errno set) when the file cannot be opened; for writing, also
// when the name is not a regular file (machine/regular_file.h).
DosFile *dos_open(const char *dos_name, const char *mode);
// Opens a file to be written whole; mode is "w" or "wb".  Its text goes
// into a new file beside it, which takes its name when the stream is closed
// with all of it written (open_to_write_whole): until then the old file
// stays as it was, and a link in its place is replaced, never written
// through.  A device is written as it stands.  Null (errno set) as dos_open.
DosFile *dos_open_whole(const char *dos_name, const char *mode);
// A stream over a host descriptor opened already (read from where it
// stands), in the mode of dos_open; the stream owns the descriptor.  Returns
// null (the descriptor closed) when it cannot be made.
DosFile *dos_adopt(int fd, const char *mode);
// Flushes and closes the stream; returns 0, or -1 when a write failed (a
// file opened with dos_open_whole then keeps its old contents).
int dos_close(DosFile *f);
// Closes the stream without keeping what was written to a file opened with
// dos_open_whole: its old contents stay.  Any other stream is closed as it
// stands.
void dos_abandon(DosFile *f);

// Reads up to n characters; returns the count (0 at end of file or on error).
size_t dos_read(DosFile *f, void *buf, size_t n);
// Reads one line up to and including its '\n', at most size - 1 characters,
// and terminates it; returns the characters stored (a zero byte of the file
// counts as one), 0 at end of file.
size_t dos_gets(DosFile *f, char *line, size_t size);

// Writes n characters; returns n, or 0 when a write failed.
size_t dos_write(DosFile *f, const void *buf, size_t n);
// Writes a terminated text; returns 0, or -1 on error.
int dos_puts(DosFile *f, const char *text);
// Formatted output; returns the characters formatted, or -1 on error.
int dos_printf(DosFile *f, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Flushes buffered output; returns 0, or -1 on error.
int dos_flush(DosFile *f);
// Flushes and commits the file to disk; returns 0, or -1 on error.
int dos_commit(DosFile *f);
// The true byte offset of the next character to read or write.
long dos_tell(DosFile *f);
// Moves to a true byte offset; returns 0, or -1 on error.
int dos_seek(DosFile *f, long offset);
// The file's length in bytes, or -1 when it cannot be told (devices, pipes).
long dos_length(DosFile *f);
// True once a read has met the end of the file.
bool dos_eof(DosFile *f);
// True once a read or a write has failed.
bool dos_error(DosFile *f);
// The host file descriptor behind the stream.
int dos_fileno(DosFile *f);

// Card files written on Linux are UTF-8, the programs' characters code
// page 437.  A stream opened for reading may be let take its file as UTF-8
// text: when the file is valid UTF-8 and holds at least one multi-byte
// character (decided once, from the whole file, at the first non-ASCII byte
// a line read meets or when asked), dos_gets delivers each character as its
// code page 437 byte (cp437_for_text), so that a line holds at most size - 1
// characters; any other file reads as it is.  dos_read and positions stay
// bytes.
void dos_read_utf8_text(DosFile *f);
// True when the stream's line reads take its file as UTF-8 text; decides it
// now if no read has.
bool dos_utf8_text(DosFile *f);
// From now on the characters 80h..FFh and the symbols below 80h that a UTF-8
// read makes (cp437_is_symbol_in_utf8) written to the stream leave as the
// UTF-8 forms of the code page 437 characters they are, so that the file
// reads back as written; tabs, line ends and ASCII stay as they are.
void dos_write_utf8_text(DosFile *f);

// Creates a new empty file of a name no other file has, in the host's
// directory for temporary files ($TMPDIR, else /tmp), and stores its DOS
// path.  Returns false when none can be made.
bool dos_make_temporary(std::string *dos_name);

// Deletes a regular file; returns 0, or -1 when it could not be deleted.
int dos_remove(const char *dos_name);
// Free space of the current drive in kilobytes.
uint32_t dos_disk_free_kb();
