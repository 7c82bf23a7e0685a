// Whole-file and operating-system utilities: running commands, copying,
// renaming and deleting files, the fatal report of a malformed data line,
// file sizes and free disk space.
#include "support/system.h"

#include <cstdio>
#include <cstring>

#include "machine/command.h"
#include "machine/dos_dir.h"
#include "machine/dos_file.h"
#include "machine/regular_file.h"
#include "support/files.h"
#include "support/messages.h"
#include "support/state.h"

namespace {

// The longest command line the interpreter is given.
constexpr size_t kMaxCommand = 149;

}  // namespace

int Msystem(const char *command, int show_output) {
  Mdump("system command %s", command ? command : "");
  if (!command) return -1;
  // A command that does not fit is refused rather than cut: a cut command
  // would do something else.
  if (strlen(command) > kMaxCommand) {
    Mserious("Msystem:command too long %.60s", command);
    return -1;
  }
  if (support_hooks.command_may_run && !support_hooks.command_may_run(command)) return -1;
  // Hidden output goes to the null device (standard output and standard
  // error), as ">NUL" did.
  int status = dos_system(command, show_output != 0);
  if (status < 0) Mserious("Msystem:%s returned %d", command, status);
  return status;
}

void Mcopy_file(const char *source, const char *destination) {
  Mdump("Mcopy_file from %s to %s", source ? source : "", destination ? destination : "");
  DosFile *out = open_write_file(destination);
  Mblock_append(out, source, 0, -1);
  finish_output_file(out);
}

void Mrename_file(const char *old_name, const char *new_name) {
  Mdump("rename %s to %s", old_name ? old_name : "", new_name ? new_name : "");
  // A new name that is no file (a device, say) is not renamed over: the
  // old file would go with its text poured into the device.
  if (!new_name || !dos_may_replace(new_name)) {
    Mdump("Could not rename %s", old_name ? old_name : "");
    return;
  }
  Mcopy_file(old_name, new_name);
  Mdelete_file(old_name, nullptr);
}

void Mdelete_file(const char *name, const char *extension) {
  if (!name) Mfatal("Mdelete_file NULL name");
  char path[100];
  int n = extension ? snprintf(path, sizeof path, "%s.%s", name, extension)
                    : snprintf(path, sizeof path, "%s", name);
  Mdump("Deleting %s", path);
  // A cut name would be another file's name: nothing is deleted then.
  if (n < 0 || static_cast<size_t>(n) >= sizeof path || dos_remove(path) != 0)
    Mdump("Could not delete %s", path);
}

void Mformat_error(const char *line, const char *reader, int expected, int found) {
  Mdump("FORMAT %s", line ? line : "");
  Mfatal("format in %s got %d not %d", reader ? reader : "", found, expected);
}

int32_t Mfile_size_kb(const char *name) {
  Mtrace(Mtrace_files, "Mfile_size_kb %s", name ? name : "");
  if (!name) return -1;
  DosFind find;
  if (strpbrk(name, "*?") || !dos_find_first(name, find)) return -99;
  return static_cast<int32_t>(find.size / 1024);
}

uint32_t Mdisk_free_kb() {
  Mtrace(Mtrace_files, "Mdisk_free_kb");
  return dos_disk_free_kb();
}
