// Include scanning and rebuild decisions.  Sources and every file they
// include are read for include lines as C writes them ("#include" naming a
// file in double quotes, with blanks, tabs or comments before the '#' and
// around "include" allowed, none inside a comment: make/include_lines);
// the include list grows in order of discovery, each
// file read once, so cycles end.  The modification times of objects,
// libraries and headers, at the host's precision, then decide what is
// compiled, put into libraries and linked.
#pragma once

// Time-stamps every source's object and reads its includes; ends the run
// with "Source Text parsing errors" when an error was counted.
void source_phase();

// Reads every include file found so far and those it adds, and stops the
// reading threads; warns on the console of every include found nowhere
// that no line beginning with "#include" itself names (the run goes on);
// then gives each include the newest time of everything below it.  Ends
// the run with "Include Text parsing errors" when an error was counted.
void include_phase();

struct DiskFile;

// Reads the run's file for include lines; names without a backslash lie in
// dir, a text of the run that the records may keep.
void scan_for_includes(DiskFile *file, const char *dir);

// Records one include of the file being scanned, named with the directory
// `written` in its line ("" for none; dir is then the includer's, and with
// /S a relative one lies below it), with the file dir + name already known
// (null when it is not); flush when the line begins with "#include" itself.
// An include not found there is looked for in the include directories
// (/I), below each the directory as written, unless that begins at a root
// or a drive.  The name and directories are texts of the run that the
// record may keep.  With /S every path that leads to one file leads to one
// record.
void add_include(const char *name, const char *dir, const char *written, DiskFile *file, bool flush);

// Raises each include's newest to the highest time of every file reachable
// from it, at any depth (each header once, cycles included).
void propagate_newest();

// Sets needs compile, needs rebuild and needs link, and the run's compile,
// rebuild and link flags.
void decide_rebuilds();
