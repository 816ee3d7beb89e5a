#!/usr/bin/env python3
"""A Linux reader on a pseudo-terminal: links the terminal's name at LINK
(for a Wine COM port), makes it raw and appends whatever arrives to OUT.
Ends when LINK is removed or after a minute and a half."""
import os
import select
import sys
import time
import tty

link, out = sys.argv[1], sys.argv[2]
master, slave = os.openpty()
tty.setraw(slave)
name = os.ttyname(slave)
try:
    os.unlink(link)
except FileNotFoundError:
    pass
os.symlink(name, link)
end = time.time() + 90
with open(out, "ab", buffering=0) as sink:
    while time.time() < end and os.path.lexists(link):
        ready, _, _ = select.select([master], [], [], 0.2)
        if ready:
            try:
                sink.write(os.read(master, 4096))
            except OSError:
                break
