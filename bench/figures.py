#!/usr/bin/env python3
"""Prints the game's speed and memory figures side by side with their baselines, in one run.

    python3 bench/figures.py [--build build] [--runs 7] [--cores 0,1]

Everything runs pinned to two cores (taskset) with SDL's software renderer. Process figures are
medians of paired runs (the game and its baseline one after the other, `--runs` times); the
in-process ones come from flapclimb_bench, whose paired benchmarks time both paths in turn within
each iteration on the thread's CPU clock, and report medians of five repetitions. The windowed
runs need an X display: $DISPLAY, else an Xvfb started for the run.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def pinned(cores, command):
    return ["taskset", "-c", cores] + command


def run_measured(command, env, stdin_text=None):
    """Runs a command; answers (wall seconds, peak resident MB) of that process alone."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE if stdin_text is not None else subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
    if stdin_text is not None:
        process.stdin.write(stdin_text)
        process.stdin.close()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"figures: {' '.join(command)} failed ({process.returncode})")
    return wall, usage.ru_maxrss / 1024.0


def paired(runs, ours, baseline):
    """Runs both in turn `runs` times; answers the lists of their measures."""
    a, b = [], []
    for _ in range(runs):
        a.append(ours())
        b.append(baseline())
    return a, b


def start_display():
    if os.environ.get("DISPLAY"):
        return None, os.environ["DISPLAY"]
    if not shutil.which("Xvfb"):
        sys.exit("figures: the windowed figures need $DISPLAY or Xvfb (apt-get install xvfb)")
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 32).decode().strip()
    os.close(read)
    return server, ":" + number


def bench_counters(build, cores, pattern):
    """Median aggregates (or single runs) of the matching benchmarks, by name without suffix."""
    out = subprocess.run(pinned(cores, [os.path.join(build, "bench", "flapclimb_bench"), "--benchmark_filter=" + pattern,
                                        "--benchmark_format=json"]),
                         check=True, capture_output=True, text=True).stdout
    found = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        found[name] = b
    return found


def climb_script(taps):
    lines = [{"cmd": "advance", "seconds": 2.1}, {"cmd": "click", "path": "Canvas/MainMenu/Play"},
             {"cmd": "step", "frames": 45}]
    for _ in range(taps):
        lines += [{"cmd": "tap"}, {"cmd": "step", "frames": 20}]
    lines.append({"cmd": "quit"})
    return "".join(json.dumps(line) + "\n" for line in lines)


WARMED_CACHES = set()  # raster caches an unmeasured climb has filled


def climb_peak(game, cores, env, data):
    """Peak resident MB of a windowed 30-tap climb. Each climb is a first game on fresh saved data, as the
    saved data decides what else a launch shows (the sky, the rating prompt on the third game, offers).
    The raster cache is shared and warmed by an unmeasured climb first, as on every launch but the first:
    the first-frame runs before it leave the cache holding the loading screen's art alone."""
    script = climb_script(30)
    saved = lambda: tempfile.mkdtemp(prefix="saved-", dir=data)
    if env["XDG_CACHE_HOME"] not in WARMED_CACHES:
        run_measured(pinned(cores, [game, "--automation", "--data-dir", saved()]), env, script)
        WARMED_CACHES.add(env["XDG_CACHE_HOME"])
    return run_measured(pinned(cores, [game, "--automation", "--data-dir", saved()]), env, script)[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cores", default="0,1")
    args = parser.parse_args()
    game = os.path.join(args.build, "flapclimb")
    minimal = os.path.join(args.build, "bench", "minimal_sdl")
    for program in (game, minimal, os.path.join(args.build, "bench", "flapclimb_bench")):
        if not os.access(program, os.X_OK):
            sys.exit(f"figures: {program} is not built (cmake --build {args.build})")

    server, display = start_display()
    data = tempfile.mkdtemp(prefix="flapclimb-figures-")
    env = dict(os.environ, DISPLAY=display, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy",
               XDG_CACHE_HOME=os.path.join(data, "cache"))
    rows = []
    try:
        first_game, first_minimal = paired(
            args.runs,
            lambda: run_measured(pinned(args.cores, [game, "--frames", "1", "--data-dir", data]), env)[0],
            lambda: run_measured(pinned(args.cores, [minimal]), env)[0])
        ratios = [g / m for g, m in zip(first_game, first_minimal)]
        rows.append(("first presented frame (start to exit after it)", f"{statistics.median(first_game) * 1e3:.0f} ms",
                     f"{statistics.median(first_minimal) * 1e3:.0f} ms (minimal SDL)",
                     f"{statistics.median(ratios):.2f} x", "<= 1.3 x"))

        peak_game, peak_minimal = paired(max(3, args.runs // 2), lambda: climb_peak(game, args.cores, env, data),
                                         lambda: run_measured(pinned(args.cores, [minimal]), env)[1])
        rows.append(("peak memory during a climb (windowed)", f"{statistics.median(peak_game):.0f} MB",
                     f"{statistics.median(peak_minimal):.0f} MB (minimal SDL)",
                     f"+{statistics.median(peak_game) - statistics.median(peak_minimal):.0f} MB", "<= +24 MB"))

        headless = [run_measured(pinned(args.cores, [game, "--headless", "--frames", "60000", "--fixed-dt", "--seed", "1",
                                                     "--data-dir", data]), env)[0] for _ in range(args.runs)]
        rows.append(("headless run of 60,000 frames (1,000 s)", f"{statistics.median(headless):.2f} s", "1000 s of game",
                     f"{1000 / statistics.median(headless):.0f} x real time", "< 1 s"))
    finally:
        if server:
            server.terminate()
        shutil.rmtree(data, ignore_errors=True)

    found = bench_counters(args.build, args.cores, "DrawnClimbing|HeadlessClimb|PhysicsStepPaired|FrameWithOneCounter")
    frame = found.get("BM_DrawnClimbingFramePairedWithBareFrame/iterations:300/repeats:5")
    if frame:
        rows.append(("climbing frame, 720 x 1280, software renderer", f"{frame['ours_ms']:.2f} ms",
                     f"{frame['bare_ms']:.2f} ms (bare full-screen frame)", f"{frame['ratio']:.1f} x", "<= 3 x"))
    climb = found.get("BM_HeadlessClimb/iterations:1")
    if climb:
        rows.append((f"headless climb ({climb['game_s']:.0f} s of game, to floor {climb['score']:.0f})",
                     f"{climb['x_realtime']:.0f} x real time", "real time", "", ">= 500 x to floor 1,000"))
    for arg, state in (("0", "awake"), ("1", "asleep")):
        step = found.get(f"BM_PhysicsStepPairedWithBox2D/{arg}/repeats:5")
        if step:
            rows.append((f"physics step, 300 bodies {state}", f"{step['ours_us']:.0f} us",
                         f"{step['box2d_us']:.0f} us (bare Box2D)", f"{step['ratio']:.2f} x", "<= 1.10 x"))
    store = found.get("BM_SettingsFrameWithOneCounter")
    if store:
        rows.append(("store cost of a frame writing one counter", f"{store['cpu_time']:.1f} us", "", "", "< 5 us"))

    header = ("figure", "ours", "baseline", "ratio", "target")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
