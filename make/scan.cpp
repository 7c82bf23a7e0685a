// The source and include phases and the rebuild decisions.
#include "make/scan.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "machine/dos_path.h"
#include "make/disk_file.h"
#include "make/dts.h"
#include "make/host_names.h"
#include "make/records.h"
#include "make/report.h"
#include "make/run_state.h"
#include "make/safe_names.h"

namespace {

// The text of the error of a file that cannot be read.
std::string cannot_read(const char *full_name) { return std::string("QXBLD - ERROR - Can't read ") + full_name + " for "; }

// The full name of the file that included the include last.
const char *includer_of(const IncludeFile *include) {
  if (include->source_includer) return include->source_includer->full_name;
  if (include->include_includer) return include->include_includer->full_name;
  return "";
}

// The full name of what needed the file that cannot be read.
const char *needed_by() {
  if (!the_run.in_source_phase) return includer_of(the_run.current_include);
  if (the_run.current_source->exe_owner) return the_run.current_source->exe_owner->full_name;
  if (the_run.current_source->lib_owner) return the_run.current_source->lib_owner->full_name;
  return "";
}

}  // namespace

void scan_for_includes(DiskFile *file, const char *dir) {
  const char *full_name = file->full_name;
  report("  Scanning ", full_name, kReportProgress);
  look_at_run_file(file, true);
  if (!file->readable) {
    // A header found nowhere that only indented or spaced include lines
    // name may stand behind an #ifdef: the compiler judges it.
    if (!the_run.in_source_phase && !file->found && !the_run.current_include->flush_named) {
      the_run.current_include->not_found = true;
      return;
    }
    report(cannot_read(full_name).c_str(), needed_by(), kReportError);
    return;
  }
  // The files the reading found for the lines hold when it guessed this
  // directory for names without one (and, with /S, for relative ones).
  bool guessed = file->guess_dir && strcmp(file->guess_dir, dir) == 0;
  for (IncludeLine *line = file->lines; line; line = line->next) {
    if (!line->dir) {
      add_include(line->name, dir, "", guessed ? line->file : nullptr, line->flush);
    } else if (host_names() && relative_include_dir(line->dir)) {
      const char *below = Mcopyof((std::string(dir) + line->dir).c_str());
      add_include(line->name, below, line->dir, guessed ? line->file : nullptr, line->flush);
    } else {
      add_include(line->name, line->dir, line->dir, line->file, line->flush);
    }
  }
}

namespace {

// The file an include names where its directory says when a normal file is
// there; else the first include directory that has it, below each the
// directory as written (dir becomes the one it is found in); else that first
// file, which then cannot be read.
DiskFile *locate_include(DiskFile *file, const char *name, const char *&dir, const char *written) {
  if (the_run.include_dirs.empty() || !relative_include_dir(written)) return file;
  look_at_run_file(file, true);
  if (file->found) return file;
  for (const std::string &include_dir : the_run.include_dirs) {
    std::string there = include_dir + written;
    DiskFile *found = run_file((there + name).c_str(), true, there.c_str());
    if (found->found) {
      dir = Mcopyof(there.c_str());
      return found;
    }
  }
  return file;
}

// The record of the include file: a new one, or with /S the one of the
// file as it stands on disk when another path led to it first; null when
// its name is refused.
IncludeFile *new_include(const char *name, const char *dir, DiskFile *file) {
  const char *full = file->full_name;
  if (host_names()) {
    std::string disk = disk_full_name(full);
    if (IncludeFile *same = find_include(disk.c_str())) return file->include = same;
    full = Mcopyof(disk.c_str());
    size_t last = dos_last_component(disk);
    dir = Mcopyof(disk.substr(0, last).c_str());
    name = full + last;
  }
  // A '#' or a control character would break the include's card in the
  // analysis.
  if (card_special(full)) {
    report_name((std::string("QXBLD ERROR - ") + kRefusedNameText).c_str(), full, kReportError);
    return nullptr;
  }
  report("   Adding Inc= ", full, kReportProgress);
  IncludeFile *include = new_record<IncludeFile>();
  include->name = name;
  include->path = dir;
  include->full_name = full;
  include->file = file;
  include->time = read_time(file);
  include->newest = include->time;
  file->include = include;
  add_include_record(include);
  return include;
}

// An include line that begins with "#include" itself names the include: a
// file that cannot be read is an error, also when it was found missing
// before.
void flush_named(IncludeFile *include) {
  include->flush_named = true;
  if (!include->not_found) return;
  include->not_found = false;
  report(cannot_read(include->full_name).c_str(), the_run.current_include->full_name, kReportError);
}

}  // namespace

void add_include(const char *name, const char *dir, const char *written, DiskFile *file, bool flush) {
  if (!file) file = find_run_file((std::string(dir) + name).c_str(), dir);
  IncludeFile *include = file->include;
  if (!include) {
    DiskFile *found = locate_include(file, name, dir, written);
    include = found->include ? found->include : new_include(name, dir, found);
    if (!include) return;
    // The name as written leads to that record from now on.
    file->include = include;
  }
  if (flush) flush_named(include);
  if (the_run.in_source_phase) {
    the_run.current_source->includes = cons_ref(include, the_run.current_source->includes);
    include->source_includer = the_run.current_source;
  } else {
    the_run.current_include->includes = cons_ref(include, the_run.current_include->includes);
    include->include_includer = the_run.current_include;
  }
}

void source_phase() {
  the_run.in_source_phase = true;
  for (SourceFile *source = the_run.source_list; source; source = source->next) {
    the_run.current_source = source;
    FileTime object_time = dated_time(source->object);
    if (LibTarget *lib = source->lib_owner) {
      // The library stands for the member's object.
      source->object_time = lib->time;
      if (source->time > lib->time) {
        source->needs_compile = true;
        source->reason = lib->time == kNoFileTime ? Reason::missing : Reason::source_newer;
        if (source->time > lib->newest) lib->newest = source->time;
      } else if (object_time > lib->time && object_time > lib->newest) {
        lib->newest = object_time;
      }
    } else {
      source->object_time = object_time;
      if (source->time > object_time) {
        source->needs_compile = true;
        source->reason = object_time == kNoFileTime ? Reason::missing : Reason::source_newer;
      }
    }
    if (the_run.analysis_mode >= kModeDelay || !source->needs_compile)
      scan_for_includes(source->file, source->path);
  }
  if (the_run.error_count != 0) report("Source Text parsing errors", "", kReportFatal);
}

void include_phase() {
  the_run.in_source_phase = false;
  for (IncludeFile *include = the_run.include_list; include; include = include->next) {
    the_run.current_include = include;
    scan_for_includes(include->file, include->path);
  }
  stop_reading(the_run.files);
  for (IncludeFile *include = the_run.include_list; include; include = include->next)
    if (include->not_found) printf("Warning:Cannot find include %s for %s\n", include->full_name, includer_of(include));
  propagate_newest();
  if (the_run.error_count != 0) report("Include Text parsing errors", "", kReportFatal);
}

void propagate_newest() {
  // Strongly connected parts of the include graph (Tarjan, without
  // recursion): every file of a cycle sees the same files below it, and a
  // part is finished only after every part below it.
  auto [nodes, id] = include_nodes();
  constexpr size_t unseen = static_cast<size_t>(-1);
  size_t n = nodes.size();
  std::vector<size_t> order(n, unseen), low(n), part(n, unseen);
  std::vector<FileTime> part_newest;
  std::vector<size_t> stack;
  std::vector<bool> on_stack(n, false);
  struct Frame {
    size_t node;
    RefCell<IncludeFile> *edge;
  };
  std::vector<Frame> frames;
  size_t counter = 0;
  for (size_t root = 0; root < n; ++root) {
    if (order[root] != unseen) continue;
    frames.push_back({root, nodes[root]->includes});
    order[root] = low[root] = counter++;
    stack.push_back(root);
    on_stack[root] = true;
    while (!frames.empty()) {
      Frame &frame = frames.back();
      if (frame.edge) {
        size_t next = id.at(frame.edge->item);
        frame.edge = frame.edge->next;
        if (order[next] == unseen) {
          order[next] = low[next] = counter++;
          stack.push_back(next);
          on_stack[next] = true;
          frames.push_back({next, nodes[next]->includes});
        } else if (on_stack[next] && order[next] < low[frame.node]) {
          low[frame.node] = order[next];
        }
        continue;
      }
      size_t node = frame.node;
      frames.pop_back();
      if (!frames.empty() && low[node] < low[frames.back().node])
        low[frames.back().node] = low[node];
      if (low[node] != order[node]) continue;
      // node heads a finished part: take it off the stack.
      size_t this_part = part_newest.size();
      std::vector<size_t> members;
      size_t member;
      do {
        member = stack.back();
        stack.pop_back();
        on_stack[member] = false;
        part[member] = this_part;
        members.push_back(member);
      } while (member != node);
      FileTime newest = kNoFileTime;
      for (size_t m : members) {
        if (nodes[m]->time > newest) newest = nodes[m]->time;
        for (RefCell<IncludeFile> *cell = nodes[m]->includes; cell; cell = cell->next) {
          size_t below = part[id.at(cell->item)];
          if (below != this_part && part_newest[below] > newest) newest = part_newest[below];
        }
      }
      part_newest.push_back(newest);
      for (size_t m : members)
        if (newest > nodes[m]->newest) nodes[m]->newest = newest;
    }
  }
}

void decide_rebuilds() {
  for (SourceFile *source = the_run.source_list; source; source = source->next) {
    if (!source->needs_compile)
      for (RefCell<IncludeFile> *cell = source->includes; cell; cell = cell->next)
        if (cell->item->newest > source->object_time) {
          source->object_time = cell->item->newest;
          source->needs_compile = true;
          source->reason = Reason::header_newer;
          source->reason_include = cell->item;
          break;
        }
    if (source->needs_compile) {
      if (LibTarget *lib = source->lib_owner) {
        if (!lib->needs_rebuild) {
          lib->reason = Reason::source_compiled;
          lib->reason_source = source;
        }
        lib->needs_rebuild = true;
        the_run.rebuild_flag = true;
      }
      the_run.compile_flag = true;
    }
  }
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next) {
    if (!exe->needs_link) {
      for (RefCell<SourceFile> *cell = exe->sources; cell && !exe->needs_link; cell = cell->next) {
        SourceFile *source = cell->item;
        if (source->needs_compile) {
          exe->needs_link = true;
          exe->reason = Reason::source_compiled;
          exe->reason_source = source;
        } else if (source->object_time > exe->newest) {
          exe->newest = source->object_time;
          exe->needs_link = true;
          exe->reason = Reason::object_newer;
          exe->reason_source = source;
        }
      }
      for (RefCell<LibTarget> *cell = exe->libraries; cell && !exe->needs_link; cell = cell->next)
        if (cell->item->needs_rebuild || cell->item->newest > exe->newest) {
          exe->needs_link = true;
          exe->reason = cell->item->needs_rebuild ? Reason::library_rebuilt : Reason::library_newer;
          exe->reason_library = cell->item;
        }
    }
    if (exe->needs_link) the_run.link_flag = true;
  }
}
