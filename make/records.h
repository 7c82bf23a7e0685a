// The make utility's records and their lists, kept in the run record.  Each
// list is singly linked; targets and sources are put at the front (so a list holds
// its records in the reverse order of their first mention), includes are
// appended (order of discovery).  Records refer to each other through
// RefCell lists.  Names are owned strings (an include's are those of the
// file it was read from); records, cells and names live in the run's memory
// and are given back together when the run record is reset.
//
// Look-ups by full name go through side indexes kept in step with the
// lists, so that a run stays linear in the number of files.
//
// The times that decide what is rebuilt are the files' modification times
// at the host's precision (FileTime), not their Dts: a header saved within
// the two seconds after its object is newer than it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "make/dts.h"
#include "make/make_list.h"

struct SourceFile;
struct LibTarget;
struct IncludeFile;
struct DiskFile;

// Why the decisions rebuild a file, as they found it (shown with /W).
enum class Reason : uint8_t {
  none,             // not rebuilt
  missing,          // the target, or a source's object (a member's library), does not exist
  source_newer,     // the source is newer than its object (a member's library)
  header_newer,     // a file the source includes, at any depth, is newer than its object
  source_compiled,  // a library: a member is compiled; an EXE: a source is compiled
  object_newer,     // an EXE: a source's object (a member's library) is newer than it
  library_rebuilt,  // an EXE: a library it uses is rebuilt
  library_newer,    // an EXE: a library it uses, or a member's object, is newer than it
};

// One EXE target.
struct ExeTarget {
  ExeTarget *next;
  char *name;                         // without extension, at most 8 characters
  char *path;                         // directory, ending in a backslash
  char *full_name;                    // path + name + extension
  bool needs_link;                    // the EXE is missing, or set by the decisions
  FileTime time;                      // of the EXE file, kNoFileTime when missing
  FileTime newest;                    // starts as the time, raised by the decisions
  RefCell<SourceFile> *sources;       // its sources, newest mention first
  RefCell<LibTarget> *libraries;      // one cell per library word after USING
  Reason reason;                      // why it is linked
  SourceFile *reason_source;          // the source compiled or newer that decided it
  LibTarget *reason_library;          // the library rebuilt or newer that decided it
};

// One library, defined by a LIB target or only named after USING.
struct LibTarget {
  LibTarget *next;
  char *name;
  char *path;
  char *full_name;
  bool needs_rebuild;                 // the library is missing, or set later
  bool defined;                       // a LIB definition names it
  FileTime time;                      // of the library file, kNoFileTime when missing
  FileTime newest;                    // starts as the time, raised by the source phase
  RefCell<SourceFile> *sources;
  Reason reason;                      // why it is rebuilt
  SourceFile *reason_source;          // the first member compiled
};

// One source file.
struct SourceFile {
  SourceFile *next;
  char *name;                         // file name without extension, upper case
  char *path;                         // the item's directory, ending in a backslash
  const char *full_name;              // the name under which it was first added
  char *extension;                    // from the dot on, empty when none
  char *options;                      // option text at the last mention
  bool needs_compile;
  LibTarget *lib_owner;               // the LIB definition that mentioned it last
  ExeTarget *exe_owner;               // the EXE definition that mentioned it last
  FileTime time;                      // of the source when first added
  FileTime object_time;               // of its object (or its library)
  RefCell<IncludeFile> *includes;     // one cell per include line, last line first
  DiskFile *file;                     // what the disk says of it
  DiskFile *object;                   // what the disk says of its object file
  RefCell<const void> *targets;       // the targets whose source lists refer to it
  Reason reason;                      // why it is compiled
  IncludeFile *reason_include;        // the include whose newest decided it
};

// One file named in an include line.
struct IncludeFile {
  IncludeFile *next;
  const char *name;                         // after the last backslash of the included name
  const char *path;                         // directory as written, the includer's, or the /I one it was found in
  const char *full_name;                    // path + name (with /S those of the file as it stands on disk)
  SourceFile *source_includer;        // the source that included it last
  IncludeFile *include_includer;      // the include that included it last
  FileTime time;                      // of the file, kNoFileTime when missing
  FileTime newest;                    // newest time of it and all it includes, at any depth
  RefCell<IncludeFile> *includes;     // one cell per include line, last line first
  DiskFile *file;                     // what the disk says of it
  bool flush_named;                   // a line beginning with "#include" itself names it
  bool not_found;                     // found nowhere, and only other include lines name it
  // With /W: every source and every include that includes it, once each,
  // in the order of their lists; and the include it includes on the
  // shortest way down to a file whose time is its newest (null when its own
  // is).
  RefCell<SourceFile> *included_by_sources;
  RefCell<IncludeFile> *included_by_includes;
  IncludeFile *newest_step;
};

// The side indexes of a run's lists (the lists themselves are in the run
// record: exe_list, lib_list, source_list, include_list).
struct RecordIndexes {
  std::unordered_map<std::string_view, ExeTarget *> exes;
  std::unordered_map<std::string_view, LibTarget *> libs;
  std::unordered_map<std::string_view, SourceFile *> sources;
  // With /S: the sources by their full names in upper case, and the
  // includes by their full names (those of the files as they stand on disk).
  std::unordered_map<std::string, SourceFile *> caseless_sources;
  std::unordered_map<std::string_view, IncludeFile *> includes;
  // The last cell of the include list, so that appending does not walk it.
  IncludeFile *include_tail = nullptr;
};

// The record with that full name, or null.  (An include's record is found
// through the run's file of that name, make/disk_file.)
ExeTarget *find_exe(const char *full_name);
LibTarget *find_lib(const char *full_name);
SourceFile *find_source(const char *full_name);
// With /S: the source whose full name is this one without regard to case,
// or null.
SourceFile *find_source_twin(const char *full_name);
// With /S: the include of that full name, or null.
IncludeFile *find_include(const char *full_name);

// Put a new record in its list and its index.
void add_exe(ExeTarget *exe);
void add_lib(LibTarget *lib);
void add_source_record(SourceFile *source);
// Appends at the end of the include list.
void add_include_record(IncludeFile *include);

// The run's includes in list order, and each one's place there.
struct IncludeNodes {
  std::vector<IncludeFile *> nodes;
  std::unordered_map<const IncludeFile *, size_t> id;
};
IncludeNodes include_nodes();

// The object file a source of that directory (ending in a backslash) and
// name compiles to, "%sOBJ\%s.OBJ", as the source phase dates it.
std::string object_name(std::string_view dir, std::string_view name);

// The object file of a source record (object_name of its path and name).
std::string object_file(const SourceFile *source);

// True when the target's source list already refers to the source.
bool exe_has_source(const ExeTarget *exe, const SourceFile *source);
bool lib_has_source(const LibTarget *lib, const SourceFile *source);
// Refer to the source from a new cell in front of the target's source list.
void add_exe_source(ExeTarget *exe, SourceFile *source);
void add_lib_source(LibTarget *lib, SourceFile *source);


