// Action cards (header "DOIT"): their body lines run commands, registered C
// functions, generated data-edit and report code, or show messages.  Also the
// conversion of a simple database file into the card file "data.tmp": an
// index card of buttons and one card per record.
#pragma once

struct DosFile;

// The generated code of EDIT and REPORT lines (execute_data_edit,
// execute_report) and the reinstallation of the mouse handler after an
// outside program (install_mouse) are the engine's hooks (hypertext/state.h).

// Most record names the index card lists.
inline constexpr int kDatabaseNames = 74;
// The card file the database becomes.
inline constexpr const char *kDatabaseCardFile = "data.tmp";

// Runs the body of the action card named card_name from the open file,
// positioned after its header line; the file is closed once the body is read.
// The texts of BAT, EDIT and REPORT lines of a UTF-8 card file go out as
// UTF-8.  A line of no known kind ends the program.
void do_the_card(DosFile *file, const char *card_name);
// Runs the command through the command interpreter with the terminal handed
// to it; the caller repaints afterwards (restore_screen).
void execute_bat_file(const char *command);
// Repaints the whole screen from the window layer and re-arms the cursor,
// blinking and the mouse after an outside program has had the terminal.
void restore_screen();
// Calls the registered C function named by the text (leading blanks skipped)
// with the card name; an unknown name is a user message.
void execute_C_program(const char *text, const char *card_name);
// Writes "data.tmp" from the database "base.extension": the index card named
// index_card with one button per record, then the record cards.  Returns 1;
// 0 (after a user message) when the database does not exist.
int prepared_data_as_HT(const char *index_card, const char *base, const char *extension);
// prepared_data_as_HT, then shows the index card of "data.tmp".  Returns 1
// when the index card was reached, 0 otherwise (no database, card not found).
int show_database(const char *index_card, const char *base, const char *extension);
