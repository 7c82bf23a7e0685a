// The settings of one make run, set at start and by the options and read by
// every phase, and the files the run keeps open.
#pragma once
#include <cstdint>
#include <string>

struct DosFile;

// Run and analysis modes: N, D, Y held as -1, 0, 1; "at least D" is >= 0.
constexpr int kModeNo = -1;
constexpr int kModeDelay = 0;
constexpr int kModeYes = 1;

// The notice line of the banner, repeated in the batch file's title line.
extern const char *const kQxbldNotice;

// Run mode (/R): whether the compile, library and link calls are written.
extern int run_mode;
// Analysis mode (/H): whether qxbldg.ht and qxviewg.bat are written.
extern int analysis_mode;
// Test word handed to every compile call: "NOTEST" or "TEST" (/C).
extern std::string test_word;
// Listing flag (/L): the batch file lists the input file into the log.
extern bool listing_flag;
// Detail flag (/D): progress messages and the Dts trace are shown.
extern bool detail_flag;
// Input file name (/F), at most 12 characters.
extern std::string input_file_name;
// Input directory (/P), a full path ending in a backslash.
extern std::string input_dir;
// Output directory: the current directory at start, ending in a backslash.
extern std::string output_dir;
// The output directory without its trailing backslash.
extern std::string base_dir;
// The program's own directory, without a trailing backslash.
extern std::string program_dir;
// The toolkit home, ending in a backslash ($QXKIT or "c:\qxkit\").
extern std::string toolkit_home;
// Errors reported at level error so far.
extern uint16_t error_count;
// Set by a fatal report or a parameter error; the run then ends.
extern bool abort_flag;

// The file being read: the input file, later each file being scanned.
extern DosFile *input_stream;
// The generated batch file qxbldg.bat, null until it is created.
extern DosFile *batch_file;
// The analysis card file qxbldg.ht, null unless it is open.
extern DosFile *card_file;
