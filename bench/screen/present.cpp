// Presents page changes on the terminal face over a pseudo-terminal whose
// other end is read and thrown away, and prints the bytes one presentation
// sent.  usage: present full|cell COUNT
//   full: every cell of the page changes (text in window colours, a frame)
//   cell: one cell changes
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "machine/page.h"
#include "machine/terminal_face.h"

namespace {

// A page of text as the viewer draws a card: rows of letters in two
// attributes, changing with each round so that every cell differs.
void draw_full_page(int round) {
  for (int row = 0; row < kPageRows; ++row)
    for (int col = 0; col < kPageColumns; ++col) {
      uint16_t attribute = row == 0 || row == kPageRows - 1 ? 0x1F : (col < 2 ? 0x4E : 0x70);
      uint16_t character = static_cast<uint16_t>('A' + (row + col + round) % 26);
      the_video.page[row * the_video.page_columns + col] = static_cast<uint16_t>(attribute << 8 | character);
    }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 || (strcmp(argv[1], "full") != 0 && strcmp(argv[1], "cell") != 0)) {
    fprintf(stderr, "usage: present full|cell COUNT\n");
    return 2;
  }
  bool full = strcmp(argv[1], "full") == 0;
  int count = atoi(argv[2]);
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  winsize ws{};
  ws.ws_col = kPageColumns;
  ws.ws_row = kPageRows;
  ioctl(master, TIOCSWINSZ, &ws);
  std::thread drain([master] {
    char buffer[65536];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
  });
  std::string why;
  if (!terminal_open(slave, "tmux-256color", nullptr, false, true, &why)) {
    fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  draw_full_page(0);
  terminal_present();
  unsigned long start = terminal_bytes_written();
  for (int i = 1; i <= count; ++i) {
    if (full)
      draw_full_page(i);
    else
      the_video.page[12 * the_video.page_columns + 40] = static_cast<uint16_t>(0x7000 | ('a' + i % 26));
    terminal_present();
  }
  unsigned long sent = terminal_bytes_written() - start;
  terminal_close();
  close(master);
  drain.join();
  printf("%lu\n", count > 0 ? sent / count : 0);
  return 0;
}
