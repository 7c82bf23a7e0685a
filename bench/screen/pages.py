#!/usr/bin/env python3
"""Bytes written to a terminal for each page forward through one text, by
qxview (PgDn on a card of the text) and by less (Space on the same text),
side by side, on a pseudo-terminal of 80 x 25 cells.

The text is a plain text file of ordinary prose lines (the GPL of the
system's common licences by default); each of its lines becomes a row of the
card, indented by the two columns a card's first column and blank take, and
less is given the same rows.  Pages after the first few are counted, so that
both programs page through the body of the text.

usage: pages.py BIN_DIR [TEXT_FILE] [TERM...]
prints one line per terminal type: TERM qxview_bytes less_bytes"""
import os, pty, signal, sys, tempfile, time, fcntl, struct, termios

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cards"))
from steps import read_settled  # noqa: E402  (bytes read until the output settles)

PAGES = 12     # pages measured
SKIPPED = 2    # pages paged before measuring


def bytes_per_page(argv, cwd, key, term):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        for name in ("QX_HEADLESS", "NO_COLOR", "COLORTERM", "LESS", "LESSOPEN", "LESSCLOSE"):
            os.environ.pop(name, None)
        os.environ["TERM"] = term
        os.execvp(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    time.sleep(0.1)
    read_settled(fd, 0.3)
    for _ in range(SKIPPED):
        os.write(fd, key)
        read_settled(fd)
    total = 0
    for _ in range(PAGES):
        os.write(fd, key)
        total += read_settled(fd)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    return total // PAGES


def main():
    bin_dir = sys.argv[1]
    text_file = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/common-licenses/GPL-3"
    terms = sys.argv[3:] or ["xterm-256color", "tmux-256color"]
    with open(text_file, encoding="utf-8", errors="replace") as f:
        rows = ["  " + line.rstrip("\n")[:78] for line in f]
    work = tempfile.mkdtemp()
    with open(os.path.join(work, "text.txt"), "w") as f:
        f.write("".join(row + "\n" for row in rows))
    with open(os.path.join(work, "text.ht"), "w", newline="") as f:
        f.write("#QXBLD Documentation# HT 2 1 23 80 1 15\r\n")
        f.write("".join(row + "\r\n" for row in rows))
    qxview = [os.path.join(bin_dir, "qxview"), "text.ht", "1"]
    for term in terms:
        q = bytes_per_page(qxview, work, b"\x1b[6~", term)
        l = bytes_per_page(["less", "text.txt"], work, b" ", term)
        print(term, q, l)


if __name__ == "__main__":
    main()
