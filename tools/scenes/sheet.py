"""Lays screenshots out on one contact sheet with tools/art/svgcheck.c, built on the way with the C
compiler and the SDL libraries the game itself uses."""
import os
import subprocess
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def compose(shots, sheet, columns):
    composer = os.path.join(tempfile.mkdtemp(prefix="flapclimb-sheet-"), "svgcheck")
    sdl = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image"], check=True, capture_output=True,
                         text=True).stdout.split()
    subprocess.run(["cc", "-O2", "-o", composer, os.path.join(ROOT, "tools", "art", "svgcheck.c")] + sdl, check=True)
    os.makedirs(os.path.dirname(os.path.abspath(sheet)), exist_ok=True)
    subprocess.run([composer, "-s", sheet, "-z", "400", "-c", str(columns), "-p", "8"] + shots, check=True,
                   stdout=subprocess.DEVNULL)
