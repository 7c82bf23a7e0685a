// The record of one make run: the settings that the start and the options
// set and every phase reads, the error count and abort flag, the files the
// run keeps open, the lists of records and the memory they live in, what the
// run has learnt from the disk, and the working state of the input reader and
// the scans.  Every run starts from a fresh record (reset_run), so nothing of
// one run reaches the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "make/arena.h"
#include "make/disk_file.h"
#include "make/dts.h"
#include "make/input_file.h"
#include "make/records.h"

struct DosFile;
struct GeneratedFile;

// Run and analysis modes: N, D, Y held as -1, 0, 1; "at least D" is >= 0.
constexpr int kModeNo = -1;
constexpr int kModeDelay = 0;
constexpr int kModeYes = 1;

// The notice line of the banner, repeated in the batch file's title line.
extern const char *const kQxbldNotice;

// Words are read from the input file through a buffer of this size.
constexpr size_t kWordBuffer = 4096;

struct MakeRun {
  // Settings.
  int run_mode = kModeYes;             // /R: whether the calls are written
  int analysis_mode = kModeNo;         // /H: whether qxbldg.ht and qxviewg.bat are written
  std::string test_word = "NOTEST";    // /C: handed to every compile call
  bool listing_flag = false;           // /L: the batch file lists the input file into the log
  bool detail_flag = false;            // /D: progress messages and the Dts trace are shown
  bool explain_flag = false;           // /W: why lines and included-by lists
  bool script_flag = false;            // /S: qxbldg.sh is written beside qxbldg.bat, names as the host has them
  std::string input_file_name = "qxbldin";  // /F, at most 12 characters
  std::string input_dir;               // /P, a full path ending in a backslash
  std::string output_dir;              // the current directory at start, ending in a backslash
  std::string base_dir;                // the output directory without its trailing backslash
  std::string program_dir;             // the program's own directory, no trailing backslash
  std::string toolkit_home = "c:\\qxkit\\";  // $QXKIT, ending in a backslash
  // /I: directories searched, after the includer's own, for a quoted
  // include not found there; full paths ending in a backslash.
  std::vector<std::string> include_dirs;

  // Errors reported at level error so far.
  uint16_t error_count = 0;
  // Set by a fatal report or a parameter error; the run then ends.
  bool abort_flag = false;

  // The input file while it is read (sources and includes are read through
  // make/disk_file).
  DosFile *input_stream = nullptr;
  // The generated batch file qxbldg.bat, null until it is created.
  DosFile *batch_file = nullptr;
  // The analysis card file qxbldg.ht, null unless it is open.
  DosFile *card_file = nullptr;
  // The generated files being written (make/generated_file), and the
  // handle by which the run holds its output directory (-1 before).
  GeneratedFile *generated = nullptr;
  int output_hold = -1;
  // The host directories where the run has written, whose temporaries
  // left by killed runs it removed then.
  std::unordered_set<std::string> temporaries_cleared;
  // The shell script qxbldg.sh (/S), null unless it is open.
  DosFile *script_file = nullptr;
  // The viewer that qxviewg.bat starts, a DOS path; empty when it was not
  // found.
  std::string viewer;

  // The records, each list newest first except the includes (order of
  // discovery), and their indexes by full name.  Records, cells and names
  // live in the run's memory.
  Arena memory;
  ExeTarget *exe_list = nullptr;
  LibTarget *lib_list = nullptr;
  SourceFile *source_list = nullptr;
  IncludeFile *include_list = nullptr;
  RecordIndexes indexes;

  // Reading the input file: the item read last, its fields (path resolved
  // against the input directory, ending in a backslash; name and extension
  // cut to 8 and 4 characters with an error), the rest of a word held back
  // for the next read, the compile options in force (kept across items and
  // targets), and the end flags.
  ItemKind item_kind = ItemKind::none;
  std::string item_path;
  std::string item_name;
  std::string item_ext;
  std::string pending_text;
  std::string option_text;
  bool end_of_target = false;  // set by a semicolon, cleared at every definition
  bool end_of_input = false;   // the input file is exhausted
  // The targets of the definition being read, and whether it is an EXE.
  ExeTarget *current_exe = nullptr;
  LibTarget *current_lib = nullptr;
  bool reading_exe = false;
  // The sources of the definitions as read ahead, in order, with their
  // objects, and the next one the reader expects.
  std::vector<SourceAhead> sources_ahead;
  size_t next_source_ahead = 0;
  // The input file's bytes not yet made into words: [word_pos, word_len).
  char word_buffer[kWordBuffer];
  size_t word_pos = 0;
  size_t word_len = 0;

  // The files dated and read so far with the listings of their directories,
  // and the state of make_dts.
  DiskFiles files;
  DtsState dts;

  // The scans: which phase is reading, the file whose includes are being
  // recorded, and the decisions: something to compile, some library to
  // rebuild, some EXE to link.
  bool in_source_phase = true;
  SourceFile *current_source = nullptr;
  IncludeFile *current_include = nullptr;
  bool compile_flag = false;
  bool rebuild_flag = false;
  bool link_flag = false;

  // The short card names of full names too long to name their cards in
  // qxbldg.ht (make/card_text).
  std::unordered_map<std::string_view, std::string> short_card_names;

  // With /S (make/host_names): the real DOS path of each host directory
  // met, and the first name of the run that qxbldg.bat cannot carry (empty
  // while every name fits DOS).
  std::unordered_map<std::string, std::string> real_dirs;
  std::string beyond_dos;
};

// The run in progress.
extern MakeRun &the_run;

// True when the run takes names as the host has them (/S): any length and
// case, looked up exactly first; see make/host_names.
inline bool host_names() { return the_run.script_flag; }

// Closes the files a run left open (a program error or an opening failure
// ends it with its files open): a generated file not yet complete is
// dropped and the old one kept.  Lets go of the output directory and of the
// handles of the directories the run listed.
void close_run_files();

// Makes the record fresh: files still open are closed and the memory of the
// last run is given back.
void reset_run();
