// Whole-file and operating-system utilities: commands, copying, renaming and
// deleting files, the fatal report of a malformed data line, file sizes and
// free disk space.  For its users it also brings in the copying of card
// files with or without one card (support/card_copy.h).
#pragma once
#include <cstdint>

#include "support/card_copy.h"

struct DosFile;

// Runs the command through the command interpreter, its output shown or
// discarded; returns its status (negative, after a serious message, when
// the interpreter could not be started or the command is longer than 149
// characters; -1 when the hook command_may_run, support/state.h, keeps it
// from running).
int Msystem(const char *command, int show_output);
// Copies the source file to the destination (a file or a device).
void Mcopy_file(const char *source, const char *destination);
// Copies the old file to the new name, then deletes the old file; a new
// name that is no file (a device, a directory) is only noted in the trace
// and nothing is copied or deleted.
void Mrename_file(const char *old_name, const char *new_name);
// Deletes "name.extension" (or "name" when extension is null); a file that
// cannot be deleted, anything that is no regular file, or a name longer
// than 99 characters, is only noted in the trace.
void Mdelete_file(const char *name, const char *extension);
// Ends the program for a data line that did not yield the expected count.
[[noreturn]] void Mformat_error(const char *line, const char *reader, int expected, int found);
// Size in kilobytes; -1 for a null name, -99 when the file is not found.
int32_t Mfile_size_kb(const char *name);
// Free space of the current drive in kilobytes.
uint32_t Mdisk_free_kb();
