#!/usr/bin/env python3
"""Bytes qxview writes to a terminal for each step a user takes: moving the
highlight, following a button and returning.  Each step should cost about
what the cells it changes cost, never a whole screen.  The changed cells of a
step come from headless runs (their screen files before and after the step);
the bytes from a run on a pseudo-terminal, read until the output settles.

usage: steps.py BIN_DIR"""
import os, pty, select, subprocess, sys, tempfile, time

CARDS = (
    "#QXBLD Documentation# HT 2 5 12 60 1 15\r\n"
    "  A card with two buttons: #*First*# and #*Second*#.\r\n"
    + "".join("  Row %d of the card's text.\r\n" % i for i in range(2, 10))
    + "#First# HT 6 20 8 40 2 15\r\n  The first card.\r\n"
    "#Second# HT 8 24 8 40 3 15\r\n  The second card.\r\n"
)
STEPS = [("highlight to the next button", "Down"), ("follow it", "Enter"),
         ("return with Esc", "Esc")]
KEY_BYTES = {"Down": b"\x1b[B", "Enter": b"\r", "Esc": b"\x1b"}


def headless_screen(qxview, work, keys):
    screen = os.path.join(work, "screen")
    env = dict(os.environ, QX_HEADLESS="1", QX_KEYS=keys, QX_SCREEN=screen)
    subprocess.run([qxview, "cards.ht", "1"], cwd=work, env=env, stdout=subprocess.DEVNULL)
    with open(screen, encoding="utf-8") as f:
        lines = f.read().split("\n")
    return lines[:25], lines[26:51]


def changed_cells(a, b):
    text = sum(x != y for ra, rb in zip(a[0], b[0]) for x, y in zip(ra, rb))
    attrs = sum(ra[i:i + 2] != rb[i:i + 2] for ra, rb in zip(a[1], b[1]) for i in range(0, 160, 2))
    return max(text, attrs)


def read_settled(fd, quiet=0.15):
    got = 0
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return got
        try:
            got += len(os.read(fd, 65536))
        except OSError:
            return got


def main():
    qxview = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "build/bin", "qxview")
    work = tempfile.mkdtemp()
    with open(os.path.join(work, "cards.ht"), "w", newline="") as f:
        f.write(CARDS)
    keys, screens = [], [headless_screen(qxview, work, "")]
    for _, key in STEPS:
        keys.append(key)
        screens.append(headless_screen(qxview, work, " ".join(keys)))

    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.environ["TERM"] = "tmux-256color"
        os.environ.pop("QX_HEADLESS", None)
        os.execv(qxview, [qxview, "cards.ht", "1"])
    import fcntl, struct, termios
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    time.sleep(0.1)
    first = read_settled(fd)
    print("%-34s %8s %8s %10s" % ("step", "cells", "bytes", "bytes/cell"))
    print("%-34s %8d %8d %10.1f" % ("first screen", 2000, first, first / 2000))
    for i, (name, key) in enumerate(STEPS):
        os.write(fd, KEY_BYTES[key])
        sent = read_settled(fd)
        cells = changed_cells(screens[i], screens[i + 1])
        print("%-34s %8d %8d %10.1f" % (name, cells, sent, sent / max(cells, 1)))
    os.kill(pid, 9)
    os.waitpid(pid, 0)


if __name__ == "__main__":
    main()
