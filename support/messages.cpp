// The user's messages (Mserious, Muser, Mok) and the fatal error.  They share
// one 800-byte message buffer; where a message goes depends on
// ORVscreen_state.
#include "support/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "machine/dos_file.h"
#include "support/colours.h"
#include "support/state.h"
#include "support/strings.h"
#include "window/keyboard.h"
#include "window/pc_keys.h"
#include "window/screen.h"
#include "window/sound.h"

namespace {

// Formats into the message buffer; a message of 800 characters or more is
// fatal.
void format_message(const char *format, va_list ap) {
  int n = vsnprintf(the_support.message, sizeof the_support.message, format, ap);
  if (n >= kMessageSize) Mfatal("message too long");
}

// Writes the message into the trace file under its tag; a failed write
// drops the file and ends the program.
void trace_message(const char *tag_format, const char *failure, bool commit) {
  if (!the_support.Mtrace_file) return;
  // Buffered output fails at the latest when it is flushed.
  bool ok = dos_printf(the_support.Mtrace_file, tag_format, the_support.message) >= 0;
  if (ok && commit) ok = dos_flush(the_support.Mtrace_file) == 0;
  if (!ok) {
    the_support.Mtrace_file = nullptr;
    Mfatal("%s", failure);
  }
  if (commit) commit_handle(dos_fileno(the_support.Mtrace_file));
}

// Prints the message on the console in the routine's form, its control
// characters shown, not sent.
void to_console(const char *form) {
  printf(form, Mcontrols_as_carets(the_support.message).c_str());
  fflush(stdout);
}

void show_in_slot(int slot) {
  const ColourPair &colours = the_support.colour_table[slot];
  Mshow_message(colours.foreground, colours.background, the_support.message);
}

}  // namespace

void Mserious(const char *format, ...) {
  Mtrace(Mtrace_messages, "Mserious");
  sound_tone(450);
  wait_ticks(9);
  sound_tone(0);
  flush_keys();
  if (!format || !format[0]) return;
  va_list ap;
  va_start(ap, format);
  format_message(format, ap);
  va_end(ap);
  trace_message("\nSERIOUS:%s", "Mserious:Disk may be full", true);
  if (the_support.ORVscreen_state == 'W')
    show_in_slot(kSlotSerious);
  else if (the_support.ORVscreen_state == 'T')
    to_console("\nSERIOUS:%s");
  else
    Mfatal("S%s", the_support.message);
}

void Muser(const char *format, ...) {
  Mtrace(Mtrace_messages, "Muser");
  if (!format || !format[0]) return;
  va_list ap;
  va_start(ap, format);
  format_message(format, ap);
  va_end(ap);
  trace_message("\nUSER: %s", "Muser:Disk may be full", true);
  if (the_support.ORVscreen_state == 'W')
    show_in_slot(kSlotUser);
  else
    to_console("\nUSER:%s");
}

void Mok(const char *format, ...) {
  Mtrace(Mtrace_messages, "Mok");
  if (!format || !format[0]) return;
  va_list ap;
  va_start(ap, format);
  format_message(format, ap);
  va_end(ap);
  trace_message("\nOK: %s", "Mok:Disk may be full", false);
  if (the_support.ORVscreen_state == 'W')
    show_in_slot(kSlotOk);
  else
    to_console("\n%s");
}

void Mfatal(const char *format, ...) {
  char text[kMessageSize] = "";
  if (format && format[0]) {
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    Mdump("E: %s", text);
  }
  memcpy(the_support.message, text, kMessageSize);
  if (support_hooks.orderly_termination) support_hooks.orderly_termination(the_support.message);
  printf("%s\n", Mcontrols_as_carets(the_support.message).c_str());
  fflush(stdout);
  Mend_program(1);
}

void Mend_program(int status, bool at_once) { throw ProgramEnd{status, at_once}; }

int Mget_key(uint16_t *scan) {
  uint16_t scan_code = 0;
  int character = read_key(&scan_code);
  Mtrace(Mtrace_messages, "Mget_key %02x,%02x", character, scan_code);
  if (scan) *scan = scan_code;
  if (character == kCtrlC.character && scan_code == kCtrlC.scan) Mfatal("Control C pressed");
  return character;
}
