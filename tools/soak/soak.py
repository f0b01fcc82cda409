"""The soak's judge: runs the bot in one sanitized game, reads its run lines as they come, samples
the game's resident memory at each, and says what failed. Standard library only.

    python3 tools/soak/soak.py EXE RUNS SEED
"""
import json
import os
import selectors
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

STALL_SECONDS = 30        # alive in flight with no height gained
RUN_WALL_SECONDS = 600    # no run finished in this long: stuck somewhere else (a menu)
GROWTH = 1.05
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer", "SUMMARY: UndefinedBehaviorSanitizer")


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    exe, runs, seed = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    data = tempfile.mkdtemp(prefix="flapclimb-soak-")
    log = tempfile.NamedTemporaryFile(prefix="flapclimb-soak-", suffix=".log", delete=False)
    started = time.monotonic()
    game = subprocess.Popen([exe, "--headless", "--autoplay", "--runs", str(runs), "--seed", seed, "--data-dir", data,
                             "--config", "ads.mode=never"], stdout=subprocess.PIPE, stderr=log, text=True)
    selector = selectors.DefaultSelector()
    selector.register(game.stdout, selectors.EVENT_READ)
    reports, memory, failures = [], [], []
    while len(reports) < runs:
        if not selector.select(timeout=RUN_WALL_SECONDS):
            failures.append(f"stuck: no run finished in {RUN_WALL_SECONDS} s after run {len(reports)}")
            game.kill()
            break
        line = game.stdout.readline()
        if not line:
            break
        run = json.loads(line)
        reports.append(run)
        memory.append(resident_kb(game.pid))
        if run["stall"] >= STALL_SECONDS:
            failures.append(f"stuck: run {run['run']} flew {run['stall']} s without climbing")
    status = game.wait()
    seconds = time.monotonic() - started
    log.close()
    with open(log.name, errors="replace") as f:
        errors = f.read()
    shutil.rmtree(data, ignore_errors=True)

    if any(mark in errors for mark in SANITIZER_MARKS):
        failures.append(f"a sanitizer report (see {log.name})")
    if status != 0:
        failures.append(f"the game ended with status {status} (see {log.name})")
    if len(reports) < runs:
        failures.append(f"only {len(reports)} of {runs} runs finished")
    tenth = max(1, len(memory) // 10)
    first, last = (max(memory[:tenth]), max(memory[-tenth:])) if memory else (0, 0)
    if memory and last > GROWTH * first:
        failures.append(f"memory grows: peak {last} kB over the last tenth of the runs, {first} kB over the first")

    floors = [r["score"] for r in reports]
    figures = {"runs": len(reports), "medianFloor": statistics.median(floors) if floors else None,
               "peakKbFirstTenth": first, "peakKbLastTenth": last, "seconds": round(seconds, 1),
               "longestStall": max((r["stall"] for r in reports), default=None)}
    print(json.dumps(figures))
    for failure in failures:
        print(f"soak: FAILED: {failure}", file=sys.stderr)
    if not failures:
        os.unlink(log.name)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
