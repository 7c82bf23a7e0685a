// The lists of targets, sources and includes, with their indexes by full
// name.
#include "make/records.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

ExeTarget *exe_list = nullptr;
LibTarget *lib_list = nullptr;
SourceFile *source_list = nullptr;
IncludeFile *include_list = nullptr;

namespace {

// The last cell of the include list, so that appending does not walk it.
IncludeFile *include_tail = nullptr;

std::unordered_map<std::string, ExeTarget *> exe_index;
std::unordered_map<std::string, LibTarget *> lib_index;
std::unordered_map<std::string, SourceFile *> source_index;
std::unordered_map<std::string, IncludeFile *> include_index;

// Which (target, source) pairs the targets' source lists already hold.
struct PairHash {
  size_t operator()(const std::pair<const void *, const void *> &p) const {
    return std::hash<const void *>()(p.first) * 31 + std::hash<const void *>()(p.second);
  }
};
std::unordered_set<std::pair<const void *, const void *>, PairHash> target_sources;

template <typename Item>
void free_refs(RefCell<Item> *cell) {
  while (cell) {
    RefCell<Item> *next = cell->next;
    free(cell);
    cell = next;
  }
}

template <typename Record, typename Each>
void free_list(Record *&list, Each each) {
  while (list) {
    Record *next = list->next;
    free(list->name);
    free(list->path);
    free(list->full_name);
    each(list);
    free(list);
    list = next;
  }
}

template <typename T>
T *find_in(const std::unordered_map<std::string, T *> &index, const char *full_name) {
  auto it = index.find(full_name);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace

ExeTarget *find_exe(const char *full_name) { return find_in(exe_index, full_name); }
LibTarget *find_lib(const char *full_name) { return find_in(lib_index, full_name); }
SourceFile *find_source(const char *full_name) { return find_in(source_index, full_name); }
IncludeFile *find_include(const char *full_name) { return find_in(include_index, full_name); }

void add_exe(ExeTarget *exe) {
  exe_list = Mcons(exe, exe_list);
  exe_index.emplace(exe->full_name, exe);
}

void add_lib(LibTarget *lib) {
  lib_list = Mcons(lib, lib_list);
  lib_index.emplace(lib->full_name, lib);
}

void add_source_record(SourceFile *source) {
  source_list = Mcons(source, source_list);
  source_index.emplace(source->full_name, source);
}

void add_include_record(IncludeFile *include) {
  if (include_list)
    Mappend(include, include_tail);
  else
    include_list = Mappend(include, include_list);
  include_tail = include;
  include_index.emplace(include->full_name, include);
}

bool exe_has_source(const ExeTarget *exe, const SourceFile *source) {
  return target_sources.count({exe, source}) != 0;
}

bool lib_has_source(const LibTarget *lib, const SourceFile *source) {
  return target_sources.count({lib, source}) != 0;
}

void add_exe_source(ExeTarget *exe, SourceFile *source) {
  exe->sources = cons_ref(source, exe->sources);
  target_sources.insert({exe, source});
}

void add_lib_source(LibTarget *lib, SourceFile *source) {
  lib->sources = cons_ref(source, lib->sources);
  target_sources.insert({lib, source});
}

void free_records() {
  free_list(exe_list, [](ExeTarget *exe) {
    free_refs(exe->sources);
    free_refs(exe->libraries);
  });
  free_list(lib_list, [](LibTarget *lib) { free_refs(lib->sources); });
  free_list(source_list, [](SourceFile *source) {
    free(source->extension);
    free(source->options);
    free_refs(source->includes);
  });
  free_list(include_list, [](IncludeFile *include) { free_refs(include->includes); });
  include_tail = nullptr;
  exe_index.clear();
  lib_index.clear();
  source_index.clear();
  include_index.clear();
  target_sources.clear();
}
