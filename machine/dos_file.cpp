// DOS file streams on the host: text mode line ends, true byte positions,
// and the devices NUL, CON and the printer.
#include "machine/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "machine/cp437.h"
#include "machine/dos_path.h"
#include "machine/printer.h"
#include "machine/regular_file.h"

struct DosFile {
  FILE *host = nullptr;
  bool text = true;
  bool pipe = false;   // the printer's command: closed with pclose
  struct sigaction pipe_signal {};  // SIGPIPE's handling before the command ran
  bool eof = false;
  bool error = false;
  bool text_ended = false;  // a text read met the Ctrl-Z that ends it; the bytes after it are not read
  // Read buffer over the host stream: raw bytes [pos, len) not yet delivered,
  // of which buf[0] lies at raw offset base.
  char buf[65536];
  size_t pos = 0;
  size_t len = 0;
  long base = 0;
  // How line reads take the file: as it is, or as UTF-8 text turned into
  // code page 437; undecided until it matters.
  enum class Text { undecided, as_is, utf8 } reads = Text::as_is;
  bool writes_utf8 = false;
  // A file written whole: the replacement being written and the path whose
  // place it takes when the stream is closed.
  std::string replacement;
  std::string target;
};

namespace {

// A byte that may follow the Ctrl-Z that ends a text: a further Ctrl-Z, a
// blank or a line end.
bool may_follow_text_end(char c) {
  return c == kDosTextEnd || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// True when the file holds nothing from offset `at` on but bytes that may
// follow the end of a text; so for a descriptor that cannot be read there.
bool only_text_end_follows(int fd, long at) {
  char block[4096];
  for (;;) {
    ssize_t got = pread(fd, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;
    for (ssize_t i = 0; i < got; ++i)
      if (!may_follow_text_end(block[i])) return false;
    at += got;
  }
}

// Refills the read buffer, keeping the undelivered bytes; false at end.  In
// text mode the data ends before the Ctrl-Z that ends the text.
bool fill(DosFile *f) {
  if (f->pos > 0) {
    memmove(f->buf, f->buf + f->pos, f->len - f->pos);
    f->base += static_cast<long>(f->pos);
    f->len -= f->pos;
    f->pos = 0;
  }
  if (feof(f->host) || f->text_ended) return false;  // until a seek clears it
  size_t got = fread(f->buf + f->len, 1, sizeof f->buf - f->len, f->host);
  if (got == 0 && ferror(f->host)) f->error = true;
  if (f->text) {
    size_t text =
        dos_text_length_in_file(fileno(f->host), f->base + static_cast<long>(f->len), f->buf + f->len, got);
    f->text_ended = text < got;
    got = text;
  }
  f->len += got;
  return got > 0;
}

// A file already judged, by identity.
struct Judged {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified;
  bool utf8;
};
// The files judged last, so that a card file opened again and again is read
// through once; the oldest gives way.
constexpr int kJudgedFiles = 8;
struct JudgedFiles {
  Judged files[kJudgedFiles];
  int count;
  int next;
};
constinit JudgedFiles judged{};

// True when the regular file is valid UTF-8 holding at least one multi-byte
// character.  Read with pread, so that the stream does not move.
bool read_as_utf8_text(int fd) {
  constexpr size_t kBlock = 65536;
  auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kBlock + 4);
  unsigned char *block = buffer.get();
  off_t at = 0;
  size_t kept = 0;  // the start of a sequence the last block cut short
  bool multibyte = false;
  for (;;) {
    ssize_t got = pread(fd, block + kept, kBlock, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0 && kept == 0 && multibyte;
    // The text ends at its Ctrl-Z, as line reads end there.
    size_t text = dos_text_length_in_file(fd, at, reinterpret_cast<const char *>(block + kept),
                                          static_cast<size_t>(got));
    at += got;
    bool ended = text < static_cast<size_t>(got);
    size_t n = kept + text, i = 0;
    while (i < n) {
      // ASCII goes by eight bytes at a time.
      uint64_t word;
      while (i + 8 <= n && (memcpy(&word, block + i, 8), (word & 0x8080808080808080ULL) == 0)) i += 8;
      if (i == n) break;
      if (block[i] < 0x80) {
        ++i;
        continue;
      }
      size_t length = static_cast<size_t>(utf8_sequence_length(block[i]));
      if (length == 0) return false;
      if (n - i < length) break;
      char32_t u;
      if (utf8_decode(block + i, n - i, &u) == 0) return false;
      multibyte = true;
      i += length;
    }
    kept = n - i;
    memmove(block, block + i, kept);
    if (ended) return kept == 0 && multibyte;
  }
}

bool judge_utf8_text(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  for (int i = 0; i < judged.count; ++i) {
    const Judged &j = judged.files[i];
    if (j.device == st.st_dev && j.inode == st.st_ino && j.size == st.st_size &&
        j.modified.tv_sec == st.st_mtim.tv_sec && j.modified.tv_nsec == st.st_mtim.tv_nsec)
      return j.utf8;
  }
  bool utf8 = read_as_utf8_text(fd);
  judged.files[judged.next] = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, utf8};
  judged.next = (judged.next + 1) % kJudgedFiles;
  if (judged.count < kJudgedFiles) ++judged.count;
  return utf8;
}

bool decide_utf8(DosFile *f) {
  if (f->reads == DosFile::Text::undecided)
    f->reads = judge_utf8_text(fileno(f->host)) ? DosFile::Text::utf8 : DosFile::Text::as_is;
  return f->reads == DosFile::Text::utf8;
}

bool has_high_byte(const char *bytes, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return true;
  return false;
}

// dos_gets for a UTF-8 text file: a character of the file is one byte of
// the line, its code page 437 form.
size_t gets_utf8(DosFile *f, char *line, size_t size) {
  size_t done = 0;
  while (done + 1 < size) {
    if (f->pos >= f->len && !fill(f)) {
      f->eof = true;
      break;
    }
    unsigned char c = static_cast<unsigned char>(f->buf[f->pos]);
    if (c < 0x80) {
      // A CR just before the LF belongs to the line end.
      if (c == '\r' && f->text) {
        if (f->pos + 1 >= f->len) fill(f);
        if (f->pos + 1 < f->len && f->buf[f->pos + 1] == '\n') {
          ++f->pos;
          continue;
        }
      }
      line[done++] = static_cast<char>(c);
      ++f->pos;
      if (c == '\n') break;
      continue;
    }
    if (f->len - f->pos < 4) fill(f);
    char32_t u;
    int length = utf8_decode(reinterpret_cast<const unsigned char *>(f->buf + f->pos),
                             f->len - f->pos, &u);
    line[done++] = static_cast<char>(length > 0 ? cp437_for_text(u) : '?');
    f->pos += length > 0 ? static_cast<size_t>(length) : 1;
  }
  line[done] = '\0';
  return done;
}

// Writes text with each LF as CR LF, a buffer at a time; false when a write
// failed.
bool write_text(FILE *host, const char *p, size_t n) {
  char out[8192];
  size_t used = 0;
  auto flush = [&] {
    bool ok = fwrite_unlocked(out, 1, used, host) == used;
    used = 0;
    return ok;
  };
  for (size_t i = 0; i < n;) {
    const char *nl = static_cast<const char *>(memchr(p + i, '\n', n - i));
    size_t run = nl ? static_cast<size_t>(nl - (p + i)) : n - i;
    while (run > 0) {
      if (used == sizeof out && !flush()) return false;
      size_t take = std::min(run, sizeof out - used);
      memcpy(out + used, p + i, take);
      used += take;
      i += take;
      run -= take;
    }
    if (!nl) break;
    if (sizeof out - used < 2 && !flush()) return false;
    out[used++] = '\r';
    out[used++] = '\n';
    ++i;
  }
  return flush();
}

// Drops buffered input before the stream is written or moved.
void drop_input(DosFile *f) {
  if (f->len > f->pos) fseek(f->host, f->base + static_cast<long>(f->pos), SEEK_SET);
  f->base += static_cast<long>(f->pos);
  f->pos = f->len = 0;
}

// The printer's command runs with its output to the null device, so that
// nothing it says lands on the viewer's screen.
FILE *open_printer_command(const std::string &command) {
  std::string quiet = "(" + command + ") >/dev/null 2>&1";
  return popen(quiet.c_str(), "w");
}

FILE *open_device(DosDevice dev, const char *mode, bool &pipe) {
  pipe = false;
  switch (dev) {
    case DosDevice::null_device:
      return fopen("/dev/null", mode);
    case DosDevice::console: {
      FILE *tty = fopen("/dev/tty", mode);
      if (tty) return tty;
      int fd = dup(mode[0] == 'r' ? STDIN_FILENO : STDOUT_FILENO);
      return fd < 0 ? nullptr : fdopen(fd, mode);
    }
    case DosDevice::printer: {
      std::string target = printer_target();
      if (target[0] == '|') {
        pipe = true;
        return open_printer_command(target.substr(1));
      }
      return mode[0] == 'r' ? fopen(target.c_str(), "r") : printer_open_path(target);
    }
    case DosDevice::none:
      break;
  }
  return nullptr;
}

// The stream over an open host stream.
DosFile *stream_over(FILE *host, const char *mode, bool pipe) {
  // Reads go through the file's own buffer; the host stream needs none.
  if (mode[0] == 'r' && !strchr(mode, '+')) setvbuf(host, nullptr, _IONBF, 0);
  DosFile *f = new DosFile;
  f->host = host;
  f->pipe = pipe;
  // A printer command that ends early must not kill the program mid-write:
  // the write fails instead and the close reports it.
  if (pipe) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &f->pipe_signal);
  }
  f->text = strchr(mode, 'b') == nullptr;
  if (mode[0] == 'a') f->base = ftell(host) < 0 ? 0 : ftell(host);
  return f;
}

// True when every conversion of the format is %s.
bool strings_only(const char *format) {
  for (const char *p = strchr(format, '%'); p; p = strchr(p + 2, '%'))
    if (p[1] != 's') return false;
  return true;
}

// A format of text and %s alone, put together here: most of the toolkit's
// formats are so, and the C library's formatting costs more than the writing.
int print_strings(DosFile *f, const char *format, va_list ap) {
  std::string text;
  for (const char *p = format;;) {
    const char *percent = strchr(p, '%');
    text.append(p, percent ? static_cast<size_t>(percent - p) : strlen(p));
    if (!percent) break;
    const char *s = va_arg(ap, const char *);
    text.append(s ? s : "(null)");
    p = percent + 2;
  }
  return dos_write(f, text.data(), text.size()) == text.size() ? static_cast<int>(text.size()) : -1;
}

int print_formatted(DosFile *f, const char *format, va_list ap) {
  char small[1024];
  va_list again;
  va_copy(again, ap);
  int n = vsnprintf(small, sizeof small, format, ap);
  if (n >= 0 && static_cast<size_t>(n) >= sizeof small) {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(big.data(), big.size(), format, again);
    n = dos_write(f, big.data(), n) == size_t(n) ? n : -1;
  } else if (n >= 0) {
    n = dos_write(f, small, n) == size_t(n) ? n : -1;
  }
  va_end(again);
  return n < 0 ? -1 : n;
}

}  // namespace

size_t dos_text_length(const char *bytes, size_t n) {
  // Only the run of such bytes the text ends in can hold its end: its first
  // Ctrl-Z.
  size_t run = n;
  while (run > 0 && may_follow_text_end(bytes[run - 1])) --run;
  const void *end = memchr(bytes + run, kDosTextEnd, n - run);
  return end ? static_cast<size_t>(static_cast<const char *>(end) - bytes) : n;
}

size_t dos_text_length_in_file(int fd, long at, const char *bytes, size_t n) {
  size_t text = dos_text_length(bytes, n);
  return text == n || only_text_end_follows(fd, at + static_cast<long>(n)) ? text : n;
}

namespace {

// dos_open, a file opened with "w" written whole when whole is set.
DosFile *open_stream(const char *dos_name, const char *mode, bool whole) {
  char host_mode[3] = {mode[0], 'b', '\0'};
  if (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a') {
    errno = EINVAL;
    return nullptr;
  }
  bool pipe = false;
  FILE *host = nullptr;
  std::string path, replacement;
  DosDevice dev = dos_device(dos_name);
  if (dev != DosDevice::none) {
    host = open_device(dev, host_mode, pipe);
  } else if (!dos_host_path(dos_name, path)) {
    errno = ENOENT;
    return nullptr;
  } else if (mode[0] == 'w' && whole) {
    host = open_to_write_whole(path, host_mode, &replacement);
  } else {
    host = mode[0] == 'r' ? fopen(path.c_str(), host_mode) : open_for_writing(path, host_mode);
    struct stat st;
    if (host && fstat(fileno(host), &st) == 0 && S_ISDIR(st.st_mode)) {
      fclose(host);
      errno = EISDIR;
      return nullptr;
    }
  }
  if (!host) return nullptr;
  DosFile *f = stream_over(host, mode, pipe);
  if (!replacement.empty()) {
    f->replacement = replacement;
    f->target = path;
  }
  return f;
}

}  // namespace

DosFile *dos_open(const char *dos_name, const char *mode) {
  return open_stream(dos_name, mode, false);
}

DosFile *dos_open_whole(const char *dos_name, const char *mode) {
  if (mode[0] != 'w') {
    errno = EINVAL;
    return nullptr;
  }
  return open_stream(dos_name, mode, true);
}

DosFile *dos_adopt(int fd, const char *mode) {
  char host_mode[3] = {mode[0], 'b', '\0'};
  FILE *host = fdopen(fd, host_mode);
  if (!host) {
    close(fd);
    return nullptr;
  }
  return stream_over(host, mode, false);
}

namespace {

// Closes the host stream; -1 when anything written did not reach the file.
int close_host(DosFile *f) {
  int rc = fflush(f->host) == 0 && !f->error ? 0 : -1;
  int closed = f->pipe ? pclose(f->host) : fclose(f->host);
  if (closed != 0) rc = -1;
  if (f->pipe) sigaction(SIGPIPE, &f->pipe_signal, nullptr);
  return rc;
}

}  // namespace

int dos_close(DosFile *f) {
  int rc = close_host(f);
  if (!f->replacement.empty()) {
    if (rc == 0)
      rc = put_replacement(f->replacement, f->target);
    else
      unlink(f->replacement.c_str());
  }
  delete f;
  return rc;
}

void dos_abandon(DosFile *f) {
  close_host(f);
  if (!f->replacement.empty()) unlink(f->replacement.c_str());
  delete f;
}

size_t dos_read(DosFile *f, void *out, size_t n) {
  char *dst = static_cast<char *>(out);
  size_t done = 0;
  while (done < n) {
    if (f->pos >= f->len && !fill(f)) {
      f->eof = true;
      break;
    }
    char c = f->buf[f->pos];
    if (f->text && c == '\r') {
      if (f->pos + 1 >= f->len) fill(f);
      if (f->pos + 1 < f->len && f->buf[f->pos + 1] == '\n') {
        ++f->pos;
        continue;
      }
    }
    dst[done++] = c;
    ++f->pos;
  }
  return done;
}

size_t dos_gets(DosFile *f, char *line, size_t size) {
  if (size == 0) return 0;
  if (f->reads == DosFile::Text::utf8) return gets_utf8(f, line, size);
  size_t done = 0;
  while (done + 1 < size) {
    if (f->pos >= f->len && !fill(f)) {
      f->eof = true;
      break;
    }
    // Copy up to the next line end in one step.
    const char *start = f->buf + f->pos;
    size_t avail = f->len - f->pos;
    size_t room = size - 1 - done;
    size_t take = avail < room ? avail : room;
    const char *nl = static_cast<const char *>(memchr(start, '\n', take));
    size_t chunk = nl ? static_cast<size_t>(nl - start) + 1 : take;
    if (f->reads == DosFile::Text::undecided && has_high_byte(start, chunk) && decide_utf8(f))
      return done + gets_utf8(f, line + done, size - done);
    memcpy(line + done, start, chunk);
    f->pos += chunk;
    done += chunk;
    if (f->text && done >= 1) {
      // A CR just before the LF belongs to the line end; a CR at the end of
      // the buffer waits for the next byte to tell.
      if (nl && done >= 2 && line[done - 2] == '\r') {
        line[done - 2] = '\n';
        --done;
      } else if (!nl && line[done - 1] == '\r') {
        if (f->pos >= f->len) fill(f);
        if (f->pos < f->len && f->buf[f->pos] == '\n') {
          line[done - 1] = '\n';
          ++f->pos;
          break;
        }
      }
    }
    if (nl) break;
  }
  line[done] = '\0';
  return done;
}

size_t dos_write(DosFile *f, const void *src, size_t n) {
  const char *bytes = static_cast<const char *>(src);
  if (f->writes_utf8 && std::any_of(bytes, bytes + n, [](char c) {
        return cp437_is_symbol_in_utf8(static_cast<uint8_t>(c));
      })) {
    std::string utf8 = cp437_text_to_utf8(bytes, n);
    f->writes_utf8 = false;
    size_t written = dos_write(f, utf8.data(), utf8.size());
    f->writes_utf8 = true;
    return written == utf8.size() ? n : 0;
  }
  drop_input(f);
  bool written =
      f->text ? write_text(f->host, bytes, n) : fwrite_unlocked(bytes, 1, n, f->host) == n;
  if (!written || ferror_unlocked(f->host)) {
    f->error = true;
    return 0;
  }
  return n;
}

int dos_puts(DosFile *f, const char *text) {
  size_t n = strlen(text);
  return dos_write(f, text, n) == n ? 0 : -1;
}

int dos_printf(DosFile *f, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = strings_only(format) ? print_strings(f, format, ap) : print_formatted(f, format, ap);
  va_end(ap);
  return n;
}

int dos_flush(DosFile *f) {
  if (fflush(f->host) != 0) f->error = true;
  return f->error ? -1 : 0;
}

int dos_commit(DosFile *f) {
  if (dos_flush(f) != 0) return -1;
  if (!f->pipe && fsync(fileno(f->host)) != 0 && errno != EINVAL && errno != EROFS) return -1;
  return 0;
}

long dos_tell(DosFile *f) {
  // After a Ctrl-Z the host stands past the bytes not delivered.
  if (f->len > 0 || f->pos > 0 || f->text_ended) return f->base + static_cast<long>(f->pos);
  long t = ftell(f->host);
  return t < 0 ? f->base : t;
}

int dos_seek(DosFile *f, long offset) {
  if (fflush(f->host) != 0 || fseek(f->host, offset, SEEK_SET) != 0) return -1;
  f->pos = f->len = 0;
  f->base = offset;
  f->eof = f->text_ended = false;
  return 0;
}

long dos_length(DosFile *f) {
  struct stat st;
  if (f->pipe || fstat(fileno(f->host), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long>(st.st_size);
}

bool dos_eof(DosFile *f) { return f->eof && f->pos >= f->len; }
bool dos_error(DosFile *f) { return f->error || ferror(f->host); }
int dos_fileno(DosFile *f) { return fileno(f->host); }

void dos_read_utf8_text(DosFile *f) {
  if (f->reads == DosFile::Text::as_is && f->text && dos_length(f) >= 0)
    f->reads = DosFile::Text::undecided;
}

bool dos_utf8_text(DosFile *f) { return decide_utf8(f); }

void dos_write_utf8_text(DosFile *f) { f->writes_utf8 = true; }

bool dos_make_temporary(std::string *dos_name) {
  const char *dir = getenv("TMPDIR");
  std::string path = std::string(dir && dir[0] == '/' ? dir : "/tmp") + "/qxXXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) return false;
  close(fd);
  *dos_name = dos_from_host(path);
  return true;
}

int dos_remove(const char *dos_name) {
  std::string path;
  if (dos_device(dos_name) != DosDevice::none || !dos_host_path(dos_name, path)) return -1;
  return remove_regular(path);
}

uint32_t dos_disk_free_kb() {
  struct statvfs vfs;
  if (statvfs(".", &vfs) != 0) return 0;
  unsigned long long kb = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize / 1024;
  return kb > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(kb);
}
