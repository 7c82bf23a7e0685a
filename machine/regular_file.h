// The rule for every file the programs write: only regular files are ever
// created, emptied, renamed over or deleted.  A device or a pipe that a
// name resolves to (through links too) may be written into as it stands -
// the null device, a printer - but is never emptied, replaced or deleted;
// any other node (a directory, a disk, a socket) and a link that leads
// nowhere, which writing would create at its far end, are left alone, and
// no file is made in /dev, where a missing name is a missing device.
// Paths here are host paths, except in the two DOS forms at the end.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>

// Opens the path for writing with the host mode ("wb" empties a regular
// file, "ab" appends): a regular file, a device or pipe as it stands, or a
// new regular file where nothing stands (outside /dev).  Null with errno set otherwise
// (EPERM for a path that may not be written).
FILE *open_for_writing(const std::string &path, const char *mode);
// Deletes the path when it resolves to a regular file (a link to one loses
// only the link); returns 0, or -1 when nothing was deleted.
int remove_regular(const std::string &path);

// A file written whole goes into a new file beside its path (a replacement)
// and takes the path's place only once all of it is written: what stood
// there stays as it was until then, and what a link there leads to is never
// written.
//
// Opens the path for writing a file whole with the host mode ("wb"): a
// device or a pipe as it stands (*temporary left empty); else, where
// nothing stands or the path resolves to a regular file (outside /dev), a
// replacement: made where no other file is (never through a link), hidden
// from directory searches, with the permissions of the regular file it is
// to replace; its path goes to *temporary.  Null with errno set otherwise
// (EPERM for a path that may not be written).
FILE *open_to_write_whole(const std::string &path, const char *mode, std::string *temporary);
// Puts the replacement in the path's place (a link there is replaced, not
// what it leads to) when the path may still be replaced; otherwise, or
// when that fails, removes it.  Returns 0, or -1 when the path was left as
// it was.
int put_replacement(const std::string &temporary, const std::string &path);
// Writes the bytes whole as the file at the path, through a replacement
// with the permission bits mode.  Returns 0, or -1 (what stood there left
// as it was) when it could not be written in full or no file may be there.
int replace_whole_file(const std::string &path, const std::string &bytes, mode_t mode);

// True when nothing stands at the DOS name or it resolves to a regular file,
// so that what is made there is a regular file (a device name never).
bool dos_may_replace(const char *dos_name);
// Renames a regular file to the new DOS name when that may be replaced as
// dos_may_replace tells; returns 0, or -1 when nothing was renamed.
int dos_rename_regular(const char *from, const char *to);
