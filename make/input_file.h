// Reading the make input file: words, items and target definitions.
//
// The file is a sequence of words; each word becomes one item of the form
// [path\]name[.ext][/Coptions], or the keyword USING, or a semicolon that ends
// a target definition.  Reading fills the lists of records.h in the reverse
// order of first mention.
#pragma once

// What read_item gave (the run record holds the item).
enum class ItemKind { none, file, using_keyword, semicolon };

struct DosFile;
struct DiskFile;

// A source read ahead of the definitions, and its object.
struct SourceAhead {
  DiskFile *file;
  DiskFile *object;
};

// Starts reading a make input file: the run's input stream = file, with no
// pending text, no option text and the end flags cleared.
void start_reading(DosFile *file);

// Reads one item from the input stream into the run's item fields (none at
// the end of the file, with end_of_input set), reporting every field error.
void read_item();

// Reads every target definition of the input file, then closes it; ends the
// run (exit code 99) when an error was counted.
void read_targets();
