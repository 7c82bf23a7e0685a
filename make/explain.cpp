// The why lines of a run's rebuilds, on the console, in qxbldg.bat and on
// the cards of the analysis, and the included-by lists of the include cards.
#include "make/explain.h"

#include <deque>
#include <vector>

#include "make/card_text.h"
#include "make/dts.h"
#include "make/records.h"
#include "make/report.h"
#include "make/run_state.h"

namespace {

std::string when(FileTime time) { return "(" + file_time_text(time) + ")"; }

// What stands for the source's object, with its time: the library of a
// member.
std::string object_part(const SourceFile *source) {
  if (const LibTarget *lib = source->lib_owner) return std::string("library ") + lib->full_name + " " + when(lib->time);
  return "object " + when(source->object->time);
}

// Gives every include its step toward the file whose time is its newest:
// from the files whose own time is their newest, back up every include line
// whose two files share that newest, the nearest first.  A file on the way
// from an include down to such a file has the same newest, so the steps
// reach one from every include, cycles included.
void find_newest_steps() {
  auto [nodes, id] = include_nodes();
  std::vector<std::vector<size_t>> up(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i)
    for (RefCell<IncludeFile> *cell = nodes[i]->includes; cell; cell = cell->next)
      if (cell->item->newest == nodes[i]->newest) up[id.at(cell->item)].push_back(i);
  std::vector<bool> reached(nodes.size(), false);
  std::deque<size_t> queue;
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i]->time == nodes[i]->newest) {
      reached[i] = true;
      queue.push_back(i);
    }
  for (; !queue.empty(); queue.pop_front())
    for (size_t above : up[queue.front()])
      if (!reached[above]) {
        reached[above] = true;
        nodes[above]->newest_step = nodes[queue.front()];
        queue.push_back(above);
      }
}

// The includes from the source's deciding include down to the newer header.
std::vector<const IncludeFile *> header_path(const SourceFile *source) {
  std::vector<const IncludeFile *> path;
  for (const IncludeFile *step = source->reason_include; step; step = step->newest_step) path.push_back(step);
  return path;
}

// " Why:", the line cut to the card's width, and the buttons.
void add_why_lines(std::string &text, const std::string &line, const std::vector<const char *> &buttons) {
  if (line.empty()) return;
  text.append("\r\n Why:\r\n");
  add_wrapped(text, line);
  for (const char *name : buttons) add_button(text, name);
}

// True when the calls build the record (a run that writes no calls makes
// no decisions).
bool decided() { return the_run.run_mode >= kModeDelay; }
bool rebuilt(const SourceFile *source) { return decided() && source->needs_compile; }
bool rebuilt(const LibTarget *lib) { return decided() && lib->defined && lib->needs_rebuild; }
bool rebuilt(const ExeTarget *exe) { return decided() && exe->needs_link; }

// Refers to the includer from the front of the list unless it is there
// already (an includer's lines come one after another).
template <typename Item>
void add_includer(RefCell<Item> *&list, Item *includer) {
  if (!list || list->item != includer) list = cons_ref(includer, list);
}

template <typename Item>
RefCell<Item> *reversed(RefCell<Item> *list) {
  RefCell<Item> *result = nullptr;
  while (list) {
    RefCell<Item> *next = list->next;
    list->next = result;
    result = list;
    list = next;
  }
  return result;
}

}  // namespace

std::string why_line(const SourceFile *source) {
  if (!rebuilt(source)) return "";
  std::string line = std::string("Compile ") + source->full_name + ": ";
  switch (source->reason) {
    case Reason::missing:
      if (source->lib_owner) return line + "library " + source->lib_owner->full_name + " is missing";
      return line + "object " + object_file(source) + " is missing";
    case Reason::source_newer:
      return line + "source " + when(source->time) + " is newer than " + object_part(source);
    case Reason::header_newer: {
      std::vector<const IncludeFile *> path = header_path(source);
      line += std::string("header ") + path.back()->full_name + " " + when(path.back()->time) + " is newer than " +
              object_part(source) + ": " + source->name + source->extension;
      for (const IncludeFile *step : path) line.append(" > ").append(step->name);
      return line;
    }
    default:
      return "";
  }
}

std::string why_line(const LibTarget *lib) {
  if (!rebuilt(lib)) return "";
  std::string line = std::string("Rebuild ") + lib->full_name + ": ";
  switch (lib->reason) {
    case Reason::missing:
      return line + "library is missing";
    case Reason::source_compiled:
      return line + "member " + lib->reason_source->full_name + " is compiled";
    default:
      return "";
  }
}

std::string why_line(const ExeTarget *exe) {
  if (!rebuilt(exe)) return "";
  std::string line = std::string("Link ") + exe->full_name + ": ";
  const SourceFile *source = exe->reason_source;
  const LibTarget *lib = exe->reason_library;
  std::string than = " is newer than EXE " + when(exe->time);
  switch (exe->reason) {
    case Reason::missing:
      return line + "EXE is missing";
    case Reason::source_compiled:
      return line + "source " + source->full_name + " is compiled";
    case Reason::object_newer:
      if (source->lib_owner) return line + object_part(source) + than;
      return line + "object " + object_file(source) + " " + when(source->object_time) + than;
    case Reason::library_rebuilt:
      return line + "library " + lib->full_name + (lib->defined ? " is rebuilt" : " is missing");
    case Reason::library_newer:
      // A member's object newer than the library raised its newest.
      return line + (lib->newest == lib->time ? "library " : "an object of library ") + lib->full_name + " " +
             when(lib->newest) + than;
    default:
      return "";
  }
}

void explain_rebuilds() {
  find_newest_steps();
  for (SourceFile *source = the_run.source_list; source; source = source->next)
    if (rebuilt(source)) report(why_line(source).c_str(), "", kReportNote);
  for (LibTarget *lib = the_run.lib_list; lib; lib = lib->next)
    if (rebuilt(lib)) report(why_line(lib).c_str(), "", kReportNote);
  for (ExeTarget *exe = the_run.exe_list; exe; exe = exe->next)
    if (rebuilt(exe)) report(why_line(exe).c_str(), "", kReportNote);
}

void add_why(std::string &text, const SourceFile *source) {
  std::vector<const char *> buttons;
  if (source->reason == Reason::header_newer) {
    buttons.push_back(source->full_name);
    for (const IncludeFile *step : header_path(source)) buttons.push_back(step->full_name);
  }
  add_why_lines(text, why_line(source), buttons);
}

void add_why(std::string &text, const LibTarget *lib) {
  std::vector<const char *> buttons;
  if (lib->reason == Reason::source_compiled) buttons.push_back(lib->reason_source->full_name);
  add_why_lines(text, why_line(lib), buttons);
}

void add_why(std::string &text, const ExeTarget *exe) {
  std::vector<const char *> buttons;
  if (exe->reason == Reason::source_compiled || exe->reason == Reason::object_newer)
    buttons.push_back(exe->reason_source->full_name);
  if (exe->reason == Reason::library_rebuilt || exe->reason == Reason::library_newer)
    buttons.push_back(exe->reason_library->full_name);
  add_why_lines(text, why_line(exe), buttons);
}

void find_includers() {
  for (SourceFile *source = the_run.source_list; source; source = source->next)
    for (RefCell<IncludeFile> *cell = source->includes; cell; cell = cell->next)
      add_includer(cell->item->included_by_sources, source);
  for (IncludeFile *include = the_run.include_list; include; include = include->next)
    for (RefCell<IncludeFile> *cell = include->includes; cell; cell = cell->next)
      add_includer(cell->item->included_by_includes, include);
  for (IncludeFile *include = the_run.include_list; include; include = include->next) {
    include->included_by_sources = reversed(include->included_by_sources);
    include->included_by_includes = reversed(include->included_by_includes);
  }
}

void add_included_by(std::string &text, const IncludeFile *include) {
  text.append("\r\n Included by:\r\n");
  for (const RefCell<SourceFile> *cell = include->included_by_sources; cell; cell = cell->next)
    add_button(text, cell->item->full_name);
  for (const RefCell<IncludeFile> *cell = include->included_by_includes; cell; cell = cell->next)
    add_button(text, cell->item->full_name);
}
