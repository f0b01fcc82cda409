#!/usr/bin/env python3
"""Prints the game's speed and memory figures side by side with their baselines and targets, in one run.

    python3 bench/figures.py [--build build] [--runs 3] [--one-core 0] [--two-cores 0,1]

The windowed figures run in a real 720 x 1280 window ($DISPLAY, else an Xvfb started for the run)
on the renderer the game chooses (its log line says which), pinned (taskset) to one core and then
to two; each baseline runs on the same path (the minimal SDL program with the SDL settings that
path stands for), pinned alike. A windowed climb is a first game on fresh saved data: ten taps,
then eight jets one after another, its frames spaced in real time as the window's loop spaces
them; the game's automation tells how long each frame took (poll to present) and how often they
began. Figures are medians of `--runs` climbs; the slowest frame is the slowest of them all.
The in-process figures come from flapclimb_bench, whose paired benchmarks time both paths in turn
within each iteration on the thread's CPU clock, and report medians of five repetitions.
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
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1400x24", "-nolisten", "tcp"],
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


WINDOW = {"x": 0, "y": 0, "width": 720, "height": 1280, "fullscreen": False}
TAPS, JETS, JET_FRAMES = 10, 8, 180


def fresh_data(root):
    """Saved data of a first game, with the window placed at 720 x 1280."""
    data = tempfile.mkdtemp(prefix="saved-", dir=root)
    with open(os.path.join(data, "window.json"), "w") as f:
        json.dump(WINDOW, f)
    return data


def chosen_path(game, env, root):
    """The game's log line naming its renderer, and the SDL settings that make the minimal program take that path."""
    result = subprocess.run([game, "--frames", "1", "--data-dir", fresh_data(root)], env=env, capture_output=True,
                            text=True, timeout=120)
    line = next((l for l in result.stderr.splitlines() if l.startswith("renderer: ")), "renderer: (not logged)")
    if "software renderer on the window's own framebuffer" in line:
        return line, {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"}
    if "software renderer" in line:
        return line, {"SDL_RENDER_DRIVER": "software"}
    return line, {}


def windowed_climb(game, cores, env, data, paced):
    """A windowed climb of ten taps and eight jets; answers the frames of the taps, the frames of the jets and
    the peak resident MB of the process."""
    process = subprocess.Popen(pinned(cores, [game, "--automation", "--data-dir", data]), env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def ask(**request):
        process.stdin.write(json.dumps(request) + "\n")
        process.stdin.flush()
        reply = json.loads(process.stdout.readline())
        if not reply.get("ok"):
            sys.exit(f"figures: {request} -> {reply}")
        return reply

    ask(cmd="advance", seconds=2.1)
    ask(cmd="click", path="Canvas/MainMenu/Play")
    ask(cmd="step", frames=45)
    ask(cmd="frames")
    for _ in range(TAPS):
        ask(cmd="tap")
        ask(cmd="step", frames=20, paced=paced)
    climbing = ask(cmd="frames")
    for _ in range(JETS):
        # Up the centre line, where no box holds the character under, so that every jet climbs.
        at = ask(cmd="find", name="Player")["objects"][0]["position"]
        ask(cmd="place", object="Player", position=[0, at[1], at[2]])
        ask(cmd="send", object="Player", message="JetStart")
        ask(cmd="step", frames=JET_FRAMES, paced=paced)
    jets = ask(cmd="frames")
    jets["score"] = ask(cmd="static", name="GameManager.Score")["value"]
    process.stdin.write(json.dumps({"cmd": "quit"}) + "\n")
    process.stdin.close()
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"figures: the windowed climb failed ({os.waitstatus_to_exitcode(status)})")
    return climbing, jets, usage.ru_maxrss / 1024.0


def headless_jet_climb(game, cores, env, data, frames):
    """Wall seconds of a headless climb on jets of `frames` frames, and the floor it reached."""
    lines = [{"cmd": "advance", "seconds": 2.1}, {"cmd": "click", "path": "Canvas/MainMenu/Play"}, {"cmd": "step", "frames": 45}]
    for _ in range(frames // JET_FRAMES):
        lines += [{"cmd": "send", "object": "Player", "message": "JetStart"}, {"cmd": "step", "frames": JET_FRAMES}]
    lines += [{"cmd": "static", "name": "GameManager.Score"}, {"cmd": "quit"}]
    start = time.perf_counter()
    result = subprocess.run(pinned(cores, [game, "--headless", "--automation", "--data-dir", data]), env=env,
                            input="".join(json.dumps(l) + "\n" for l in lines), capture_output=True, text=True)
    wall = time.perf_counter() - start
    replies = [json.loads(l) for l in result.stdout.splitlines() if l.strip()]
    if result.returncode != 0 or not all(r.get("ok") for r in replies):
        sys.exit("figures: the headless jet climb failed")
    return wall, replies[-2]["value"]


def windowed_rows(args, game, minimal, env, path_env, root, label, cores):
    base = dict(env, **path_env)
    cache = os.path.join(root, "cache-" + cores.replace(",", "-"))
    warm = dict(env, XDG_CACHE_HOME=cache)
    windowed_climb(game, cores, warm, fresh_data(root), False)  # fills the raster cache, as any launch but the first finds it
    climbs = [windowed_climb(game, cores, warm, fresh_data(root), True) for _ in range(args.runs)]
    colds = [windowed_climb(game, cores, dict(env, XDG_CACHE_HOME=tempfile.mkdtemp(prefix="cold-", dir=root)), fresh_data(root),
                            False)[2] for _ in range(args.runs)]
    bare = [float(subprocess.run(pinned(cores, [minimal, "720", "1280", "300"]), env=base, capture_output=True, text=True,
                                 check=True).stdout) for _ in range(args.runs)]
    least = [run_measured(pinned(cores, [minimal, "720", "1280"]), base)[1] for _ in range(args.runs)]
    median = statistics.median
    p99 = median(j["p99Ms"] for _, j, _ in climbs)
    slowest = max(j["maxMs"] for _, j, _ in climbs)
    hz = median(j["hz"] for _, j, _ in climbs)
    score = median(j["score"] for _, j, _ in climbs)
    climbing = median(c["medianMs"] for c, _, _ in climbs)
    jet_frame = median(j["medianMs"] for _, j, _ in climbs)
    peak, cold, minimal_peak = median(m for _, _, m in climbs), median(colds), median(least)
    where = f"{label} ({cores})"
    return [
        (f"jets climb, 720 x 1280 window, p99 frame, {where}", f"{p99:.1f} ms", "", "", "<= 16.7 ms"),
        (f"jets climb, slowest frame, {where}", f"{slowest:.1f} ms", "", "", "<= 33 ms"),
        (f"jets climb, frames begun a second, {where}", f"{hz:.1f} Hz", "", "", "60.0 Hz"),
        (f"climbing frame (taps), {where}", f"{climbing:.2f} ms", f"{median(bare):.2f} ms (bare frame, same path)",
         f"{climbing / median(bare):.1f} x", "<= 2 x"),
        (f"jet frame (zoom moving), {where}", f"{jet_frame:.2f} ms", f"{median(bare):.2f} ms (bare frame, same path)",
         f"{jet_frame / median(bare):.1f} x", ""),
        (f"peak memory, climb with {JETS} jets to floor {score:.0f}, {where}", f"{peak:.0f} MB",
         f"{minimal_peak:.0f} MB (minimal SDL, same path)", f"+{peak - minimal_peak:.0f} MB", "<= +24 MB"),
        (f"peak memory, the same climb at a cold first launch, {where}", f"{cold:.0f} MB",
         f"{minimal_peak:.0f} MB (minimal SDL, same path)", f"+{cold - minimal_peak:.0f} MB", "<= +24 MB"),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--one-core", default="0")
    parser.add_argument("--two-cores", default="0,1")
    args = parser.parse_args()
    game = os.path.join(args.build, "flapclimb")
    minimal = os.path.join(args.build, "bench", "minimal_sdl")
    for program in (game, minimal, os.path.join(args.build, "bench", "flapclimb_bench")):
        if not os.access(program, os.X_OK):
            sys.exit(f"figures: {program} is not built (cmake --build {args.build})")

    server, display = start_display()
    root = tempfile.mkdtemp(prefix="flapclimb-figures-")
    env = {k: v for k, v in os.environ.items() if not k.startswith("SDL_")}
    env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_CACHE_HOME=os.path.join(root, "cache"))
    rows = []
    try:
        path_line, path_env = chosen_path(game, env, root)
        print(f"the game's {path_line}")
        first_game, first_minimal = paired(
            args.runs,
            lambda: run_measured(pinned(args.two_cores, [game, "--frames", "1", "--data-dir", fresh_data(root)]), env)[0],
            lambda: run_measured(pinned(args.two_cores, [minimal, "720", "1280"]), dict(env, **path_env))[0])
        ratios = [g / m for g, m in zip(first_game, first_minimal)]
        rows.append((f"first presented frame (start to exit after it), two cores ({args.two_cores})",
                     f"{statistics.median(first_game) * 1e3:.0f} ms",
                     f"{statistics.median(first_minimal) * 1e3:.0f} ms (minimal SDL, same path)",
                     f"{statistics.median(ratios):.2f} x", "<= 1.3 x"))
        for label, cores in (("one core", args.one_core), ("two cores", args.two_cores)):
            rows += windowed_rows(args, game, minimal, env, path_env, root, label, cores)
        runs = [headless_jet_climb(game, args.two_cores, env, fresh_data(root), 60000) for _ in range(args.runs)]
        wall = statistics.median(w for w, _ in runs)
        rows.append((f"headless jets climb of 60,000 frames (1,000 s, to floor {statistics.median(f for _, f in runs):.0f})",
                     f"{wall:.2f} s", "1000 s of game", f"{1000 / wall:.0f} x real time", "< 1 s"))
    finally:
        if server:
            server.terminate()
        shutil.rmtree(root, ignore_errors=True)

    found = bench_counters(args.build, args.two_cores,
                           "DrawnClimbing|HeadlessClimb|PhysicsStepPaired|GamePhysicsStepPaired|FrameWithOneCounter")
    frame = found.get("BM_DrawnClimbingFramePairedWithBareFrame/iterations:300/repeats:5")
    if frame:
        rows.append(("climbing frame, 720 x 1280, headless software renderer", f"{frame['ours_ms']:.2f} ms",
                     f"{frame['bare_ms']:.2f} ms (bare full-screen frame)", f"{frame['ratio']:.1f} x", "<= 3 x"))
    climb = found.get("BM_HeadlessClimb/iterations:1")
    if climb:
        rows.append((f"headless climb ({climb['game_s']:.0f} s of game, to floor {climb['score']:.0f})",
                     f"{climb['x_realtime']:.0f} x real time", "real time", "", ">= 500 x to floor 1,000"))
    game_step = found.get("BM_GamePhysicsStepPairedWithBox2D/iterations:1200/repeats:5")
    if game_step:
        rows.append(("physics step of the game scene on jets (our sync, then Box2D's step)",
                     f"{game_step['ours_us']:.1f} us (sync {game_step['sync_us']:.1f} us)",
                     f"{game_step['box2d_us']:.1f} us (bare Box2D step, same world and state)", f"{game_step['ratio']:.2f} x",
                     "<= 1.3 x"))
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
