#include "machine/terminal_face.h"
bool terminal_open(int, const char *, bool, std::string *why) { *why = "The terminal face is not built yet"; return false; }
bool terminal_is_open() { return false; }
void terminal_close() {}
void terminal_suspend() {}
void terminal_resume() {}
void terminal_present() {}
bool terminal_wait_for_input() { return false; }
void terminal_bell() {}
unsigned long terminal_bytes_written() { return 0; }
