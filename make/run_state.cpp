// The settings and open files of a make run.
#include "make/run_state.h"

const char *const kQxbldNotice = "QX Toolkit make utility for C programs";

int run_mode = kModeYes;
int analysis_mode = kModeNo;
std::string test_word = "NOTEST";
bool listing_flag = false;
bool detail_flag = false;
std::string input_file_name = "qxbldin";
std::string input_dir;
std::string output_dir;
std::string base_dir;
std::string program_dir;
std::string toolkit_home = "c:\\qxkit\\";
uint16_t error_count = 0;
bool abort_flag = false;

DosFile *input_stream = nullptr;
DosFile *batch_file = nullptr;
DosFile *card_file = nullptr;
