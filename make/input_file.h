// Reading the make input file: words, items and target definitions.
//
// The file is a sequence of words; each word becomes one item of the form
// [path\]name[.ext][/Coptions], or the keyword USING, or a semicolon that ends
// a target definition.  Reading fills the lists of records.h in the reverse
// order of first mention.
#pragma once
#include <string>

// What read_item gave.
enum class ItemKind { none, file, using_keyword, semicolon };

// The item read last: its kind and its fields.  path is resolved against the
// input directory (it ends in a backslash); name and extension are cut to
// 8 and 4 characters with an error.
extern ItemKind item_kind;
extern std::string item_path;
extern std::string item_name;
extern std::string item_ext;
// The rest of a word held back for the next read.
extern std::string pending_text;
// The compile options in force (up to four, blank-separated), kept across
// items and targets.
extern std::string option_text;
// Set by a semicolon; cleared at the start of every target definition.
extern bool end_of_target;
// Set when the input file is exhausted.
extern bool end_of_input;

struct DosFile;

// Starts reading a make input file: input_stream = file, with no pending
// text, no option text and the end flags cleared.
void start_reading(DosFile *file);

// Reads one item from input_stream (none at the end of the file, with
// end_of_input set), reporting every field error.
void read_item();

// Reads every target definition of the input file, then closes it; ends the
// run (exit code 99) when an error was counted.
void read_targets();
