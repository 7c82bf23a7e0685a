// The rule for every file the programs write: only regular files are ever
// created, emptied, renamed over or deleted.  A device or a pipe that a
// name resolves to (through links too) may be written into as it stands -
// the null device, a printer - but is never emptied, replaced or deleted;
// any other node (a directory, a disk, a socket) and a link that leads
// nowhere, which writing would create at its far end, are left alone, and
// no file is made in /dev, where a missing name is a missing device.
// Paths here are host paths, except in the two DOS forms at the end.
#pragma once
#include <cstdio>
#include <string>

// True when nothing stands at the path or it resolves to a regular file:
// what may be created, emptied or replaced there is a regular file.
bool may_replace_host_file(const std::string &path);
// Opens the path for writing with the host mode ("wb" empties a regular
// file, "ab" appends): a regular file, a device or pipe as it stands, or a
// new regular file where nothing stands (outside /dev).  Null with errno set otherwise
// (EPERM for a path that may not be written).
FILE *open_for_writing(const std::string &path, const char *mode);
// Deletes the path when it resolves to a regular file (a link to one loses
// only the link); returns 0, or -1 when nothing was deleted.
int remove_regular(const std::string &path);
// Renames a regular file to the new path when that may be replaced;
// returns 0, or -1 when nothing was renamed.
int rename_regular(const std::string &from, const std::string &to);

// True when the DOS name may be replaced as above (a device name never).
bool dos_may_replace(const char *dos_name);
// Renames the file to the new DOS name as rename_regular does; 0, or -1.
int dos_rename_regular(const char *from, const char *to);
