// The program's files, for the users of all of them: the open-file table
// (support/file_table.h), the line reader and writer (support/line_reader.h,
// support/line_writer.h), copying a stretch of a file
// (support/block_append.h) and the search for files (support/file_search.h).
// Every file the program opens through its own code is registered in the
// table and closed through it.
#pragma once

#include "support/block_append.h"
#include "support/file_search.h"
#include "support/file_table.h"
#include "support/line_reader.h"
#include "support/line_writer.h"
