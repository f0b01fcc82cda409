#!/usr/bin/env python3
"""Measures the CPU share of one core that a windowed flapclimb takes under an X server: on the
main menu left alone (after SETTLE seconds, 10 by default: the character comes to rest after 6),
and during a run started by a click (XTest) and kept alive by clicks.
Usage: python3 bench/window_cpu.py build/flapclimb :DISPLAY [game options]
The display is expected to be 1280 x 1024 (Xvfb :N -screen 0 1280x1024x24)."""
import ctypes, os, subprocess, sys, time
exe, display = sys.argv[1], sys.argv[2]
env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
data = f"/tmp/flapclimb-cpu-{os.getpid()}"
p = subprocess.Popen([exe, "--data-dir", data, "--seed", "5"] + sys.argv[3:], env=env, stderr=subprocess.DEVNULL)
def cpu():
    f = open(f"/proc/{p.pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(f[11]) + int(f[12])) / os.sysconf("SC_CLK_TCK")
def share(seconds, during=None):
    c0, t0 = cpu(), time.time()
    end = t0 + seconds
    while time.time() < end:
        if during: during()
        time.sleep(0.05)
    return (cpu() - c0) / (time.time() - t0) * 100
x11 = ctypes.CDLL("libX11.so.6"); xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
dpy = ctypes.c_void_p(x11.XOpenDisplay(display.encode()))
def click(x, y):
    xtst.XTestFakeMotionEvent(dpy, -1, x, y, 0)
    xtst.XTestFakeButtonEvent(dpy, 1, 1, 0); xtst.XTestFakeButtonEvent(dpy, 1, 0, 0); x11.XFlush(dpy)
time.sleep(float(os.environ.get("SETTLE", "10")))
print(f"idle main menu: {share(10):.1f} % of a core")
# The window opens centred at 450 x 800 on a 1280 x 1024 screen; the play button's middle is
# at (360, 600) of the 720 x 1280 canvas, the window's (225, 375).
wx, wy = (1280 - 450) // 2, (1024 - 800) // 2
click(wx + 225, wy + 375)
time.sleep(1)
last = [0.0]
def keep_flapping():
    if time.time() - last[0] > 0.35:
        click(wx + 225, wy + 250); last[0] = time.time()
print(f"during a run: {share(8, keep_flapping):.1f} % of a core")
p.terminate(); p.wait()
subprocess.run(["rm", "-rf", data])
