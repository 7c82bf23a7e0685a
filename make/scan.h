// Include scanning and rebuild decisions.  Sources and every file they
// include are read for include lines as C writes them ("#include" naming a
// file in double quotes, with blanks or tabs before the '#' and around
// "include" allowed); the include list grows in order of discovery, each
// file read once, so cycles end.  The modification times of objects,
// libraries and headers, at the host's precision, then decide what is
// compiled, put into libraries and linked.
#pragma once

// Time-stamps every source's object and reads its includes; ends the run
// with "Source Text parsing errors" when an error was counted.
void source_phase();

// Reads every include file found so far and those it adds, and stops the
// reading threads; then gives each include the newest time of everything
// below it.  Ends the run with
// "Include Text parsing errors" when an error was counted.
void include_phase();

struct DiskFile;

// Reads a file for include lines; names without a backslash lie in dir.
void scan_for_includes(const char *full_name, const char *dir);
// The same for the run's file, known already; dir is a text of the run that
// the records may keep.
void scan_disk_file(DiskFile *file, const char *dir);

// Records one include of the file being scanned.
void add_include(const char *name, const char *dir);
// The same, with the file it names already known (null when it is not);
// the name and directory are texts of the run that the record may keep.
void add_include(const char *name, const char *dir, DiskFile *file);

// Raises each include's newest to the highest time of every file reachable
// from it, at any depth (each header once, cycles included).
void propagate_newest();

// Sets needs compile, needs rebuild and needs link, and the run's compile,
// rebuild and link flags.
void decide_rebuilds();
