"""A real input method on a virtual X display for the tests that type through it: the display,
a session bus, a window manager and IBus or fcitx5 with anthy (ime_env.sh), and the pictures
taken of what they type into."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.realpath(__file__))
NEEDS = {"ibus": ["ibus-daemon", "/usr/share/ibus/component/anthy.xml"],
         "fcitx5": ["fcitx5", "/usr/share/fcitx5/addon/anthy.conf"]}
TOOLS = ["Xvfb", "openbox", "dbus-launch", "xdotool", "import", "convert", "xdpyinfo"]


def missing(framework):
    """What this machine lacks for typing through `framework`, or ''."""
    for need in NEEDS[framework] + TOOLS:
        if not (os.path.exists(need) if need.startswith("/") else shutil.which(need)):
            return need
    locales = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, text=True).stdout.lower()
    return "" if "ja_jp.utf8" in locales else "the ja_JP.UTF-8 locale"


def free_display(first):
    return next(n for n in range(first, first + 100)
                if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"))


class Environment:
    """The virtual display, a session bus, a window manager and the input method, started by
    ime_env.sh; its environment for the programs run here."""

    def __init__(self, framework, first_display):
        self.work = tempfile.mkdtemp(prefix="ponirun-ime-")
        script = (f'source "{HERE}/ime_env.sh" {framework} {free_display(first_display)} "{self.work}" anthy '
                  '>/dev/null || exit 1; env -0')
        out = subprocess.run(["bash", "-c", script], stdout=subprocess.PIPE, timeout=60, check=True)
        self.env = dict(item.split("=", 1) for item in out.stdout.decode().split("\0") if "=" in item)
        with open(os.path.join(self.work, "env")) as f:
            pids = [line for line in f if line.startswith("IME_PIDS=")][0]
        self.pids = [int(p) for p in pids.strip()[len("IME_PIDS=("):-1].split()]

    def run(self, *args, **kw):
        return subprocess.run(list(args), env=self.env, **kw)

    def stop(self):
        for pid in self.pids:
            try:
                os.kill(pid, 15)
            except ProcessLookupError:
                pass
        subprocess.run(["fusermount3", "-uz", os.path.join(self.work, "run/doc")],
                       stderr=subprocess.DEVNULL)
        shutil.rmtree(self.work, ignore_errors=True)


class Capture:
    """The window's 640 × 400 picture at scale 1."""

    def __init__(self, rgb):
        self.rgb = rgb

    def pixel(self, x, y):
        i = (y * 640 + x) * 3
        return tuple(self.rgb[i:i + 3])

    def white(self, x, y):
        return self.pixel(x, y) == (255, 255, 255)

    def underlined(self, row, column):
        """The cell has its bottom pixel line white: composed text."""
        return all(self.white(8 * (column - 1) + x, 16 * row - 1) for x in range(8))

    def reverse(self, row, column):
        """Most of the cell is white: reverse video, the clause being converted."""
        whites = sum(self.white(8 * (column - 1) + x, 16 * (row - 1) + y)
                     for x in range(8) for y in range(15))
        return whites > 60

    def ink(self, row, first, last):
        """The white pixels of cells first to last of a row, relative to the first cell."""
        return {(x - 8 * (first - 1), y - 16 * (row - 1))
                for y in range(16 * (row - 1), 16 * row - 1)
                for x in range(8 * (first - 1), 8 * last) if self.white(x, y)}

    def row_picture(self, row, last=40):
        """The row as text art: # for white, . for the rest."""
        return "\n".join("".join("#" if self.white(x, y) else "." for x in range(8 * last))
                         for y in range(16 * (row - 1), 16 * row))




def main(framework, options):
    """Runs the tests of the calling script, or skips them (exit 77) where this machine lacks
    what typing through `framework` needs."""
    lack = missing(framework)
    if lack:
        print(f"skipped: {lack} is not installed (see scripts/packages/test.txt)")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + options, verbosity=2)
