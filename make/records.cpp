// The lists of targets, sources and includes, with their indexes by full
// name.
#include "make/records.h"

#include "machine/dos_path.h"
#include "make/run_state.h"

namespace {

// The keys are views, so the look-up compares characters, not addresses, and copies no text. The
// name must not be null.
template <typename T>
T *find_in(const std::unordered_map<std::string_view, T *> &index, const char *full_name) {
  auto it = index.find(full_name);
  return it == index.end() ? nullptr : it->second;
}

// The text with its letters in upper case, as DOS compares names.
std::string upper_case(const char *text) {
  std::string upper = text;
  for (char &c : upper) c = dos_upper(c);
  return upper;
}

// True when the source's targets hold the target (a source belongs to a
// target or two).
bool has_target(const SourceFile *source, const void *target) {
  // Walks the source's own short list instead of the target's, which can hold every source of a
  // large program.
  for (const RefCell<const void> *cell = source->targets; cell; cell = cell->next)
    if (cell->item == target) return true;
  return false;
}

}  // namespace

ExeTarget *find_exe(const char *full_name) { return find_in(the_run.indexes.exes, full_name); }
LibTarget *find_lib(const char *full_name) { return find_in(the_run.indexes.libs, full_name); }
SourceFile *find_source(const char *full_name) { return find_in(the_run.indexes.sources, full_name); }
IncludeFile *find_include(const char *full_name) { return find_in(the_run.indexes.includes, full_name); }

SourceFile *find_source_twin(const char *full_name) {
  // Only add_source_record with /S fills this index, so without /S the answer is null for every
  // name.
  auto it = the_run.indexes.caseless_sources.find(upper_case(full_name));
  return it == the_run.indexes.caseless_sources.end() ? nullptr : it->second;
}

void add_exe(ExeTarget *exe) {
  the_run.exe_list = Mcons(exe, the_run.exe_list);
  // The key is a view of the record's own name, which must stay unchanged in place while the index
  // is used. For a name already present emplace keeps the earlier record, though the list holds
  // both.
  the_run.indexes.exes.emplace(exe->full_name, exe);
}

void add_lib(LibTarget *lib) {
  the_run.lib_list = Mcons(lib, the_run.lib_list);
  the_run.indexes.libs.emplace(lib->full_name, lib);
}

void add_source_record(SourceFile *source) {
  the_run.source_list = Mcons(source, the_run.source_list);
  the_run.indexes.sources.emplace(source->full_name, source);
  if (host_names()) the_run.indexes.caseless_sources.emplace(upper_case(source->full_name), source);
}

void add_include_record(IncludeFile *include) {
  RecordIndexes &indexes = the_run.indexes;
  if (host_names()) indexes.includes.emplace(include->full_name, include);
  // Mappend walks from the cell it is given, so handing in the tail ends the walk at once. It then
  // returns that tail, not the head, so the result is dropped; only the first include sets
  // include_list.
  if (the_run.include_list)
    Mappend(include, indexes.include_tail);
  else
    the_run.include_list = Mappend(include, the_run.include_list);
  indexes.include_tail = include;
}

IncludeNodes include_nodes() {
  IncludeNodes graph;
  for (IncludeFile *include = the_run.include_list; include; include = include->next) {
    // The size before the push is the include's place: the first gets 0, and nodes[id] leads back
    // to it.
    graph.id.emplace(include, graph.nodes.size());
    graph.nodes.push_back(include);
  }
  return graph;
}

std::string object_name(std::string_view dir, std::string_view name) {
  // "C:\W\" and "MAIN" give "C:\W\OBJ\MAIN.OBJ"; without the final backslash OBJ would run into
  // the directory's name.
  return std::string(dir).append("OBJ\\").append(name).append(".OBJ");
}

std::string object_file(const SourceFile *source) { return object_name(source->path, source->name); }

bool exe_has_source(const ExeTarget *exe, const SourceFile *source) { return has_target(source, exe); }

bool lib_has_source(const LibTarget *lib, const SourceFile *source) { return has_target(source, lib); }

void add_exe_source(ExeTarget *exe, SourceFile *source) {
  // Both directions are linked together, because exe_has_source reads only the source's side.
  // Nothing here stops a second cell for the same pair.
  exe->sources = cons_ref(source, exe->sources);
  source->targets = cons_ref<const void>(exe, source->targets);
}

void add_lib_source(LibTarget *lib, SourceFile *source) {
  lib->sources = cons_ref(source, lib->sources);
  source->targets = cons_ref<const void>(lib, source->targets);
}
