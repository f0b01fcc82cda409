"""The soak's judge: runs the bot in sanitized games with ads on, reads their run lines as they
come, samples each game's resident memory at each, and says what failed. Standard library only.

Each game starts from fresh saved data as a phone player's would (the cross-promotion box shows on
phones only) who has turned the random character on, so that its runs cross every threshold a
player crosses: the interstitials from the fifth game, the rating prompts (3, 15, 33, 60 games),
the cross-promotion box (5, 13, 30, 50) and the random character's late pick (4, 13, 41).

    python3 tools/soak/soak.py EXE RUNS SEED [--jobs J] [--keep RUNS.jsonl]

--jobs J plays the runs in J games side by side (seeds SEED to SEED + J - 1, each its own saved
data); --keep writes every run line, with the game's seed, to a file for tools/soak/balance.py.
"""
import argparse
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
RUN_WALL_SECONDS = 600    # no run finished in this long: the bot's own watchdog did not fire either
GROWTH = 1.05
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer", "SUMMARY: UndefinedBehaviorSanitizer")
PLAYER = ["--config", "platform.name=android"]
SETUP = [{"cmd": "settings.set", "key": "RandomCharacter", "value": 1}, {"cmd": "quit"}]


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


class Game:
    def __init__(self, exe, runs, seed):
        self.runs, self.seed = runs, seed
        self.data = tempfile.mkdtemp(prefix="flapclimb-soak-")
        self.log = tempfile.NamedTemporaryFile(prefix=f"flapclimb-soak-{seed}-", suffix=".log", delete=False)
        setup = "".join(json.dumps(request) + "\n" for request in SETUP)
        subprocess.run([exe, "--headless", "--automation", "--data-dir", self.data] + PLAYER, input=setup, text=True,
                       stdout=subprocess.DEVNULL, stderr=self.log, check=True)
        self.process = subprocess.Popen([exe, "--headless", "--autoplay", "--runs", str(runs), "--seed", str(seed),
                                         "--data-dir", self.data] + PLAYER,
                                        stdout=subprocess.PIPE, stderr=self.log, text=True)
        self.reports, self.memory = [], []
        self.last = time.monotonic()

    def finish(self, failures):
        status = self.process.wait()
        self.log.close()
        with open(self.log.name, errors="replace") as f:
            errors = f.read()
        shutil.rmtree(self.data, ignore_errors=True)
        failed = len(failures)
        if any(mark in errors for mark in SANITIZER_MARKS):
            failures.append(f"seed {self.seed}: a sanitizer report (see {self.log.name})")
        if status != 0:
            failures.append(f"seed {self.seed}: the game ended with status {status} (see {self.log.name})")
        if len(self.reports) < self.runs:
            failures.append(f"seed {self.seed}: only {len(self.reports)} of {self.runs} runs finished")
        tenth = max(1, len(self.memory) // 10)
        self.first = max(self.memory[:tenth]) if self.memory else 0
        self.lastTenth = max(self.memory[-tenth:]) if self.memory else 0
        if self.memory and self.lastTenth > GROWTH * self.first:
            failures.append(f"seed {self.seed}: memory grows: peak {self.lastTenth} kB over the last tenth of the runs, "
                            f"{self.first} kB over the first")
        if len(failures) == failed:
            os.unlink(self.log.name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("runs", type=int)
    parser.add_argument("seed", type=int)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--keep")
    args = parser.parse_args()
    jobs = max(1, min(args.jobs, args.runs))
    started = time.monotonic()
    games = [Game(args.exe, args.runs // jobs + (1 if j < args.runs % jobs else 0), args.seed + j) for j in range(jobs)]
    selector = selectors.DefaultSelector()
    for game in games:
        selector.register(game.process.stdout, selectors.EVENT_READ, game)
    kept = open(args.keep, "w") if args.keep else None
    failures = []
    open_games = len(games)
    while open_games:
        ready = selector.select(timeout=10)
        now = time.monotonic()
        for game in games:
            if game.process.poll() is None and now - game.last > RUN_WALL_SECONDS:
                failures.append(f"seed {game.seed}: stuck: no run finished in {RUN_WALL_SECONDS} s after run "
                                f"{len(game.reports)}")
                game.process.kill()
        for key, _ in ready:
            game = key.data
            line = game.process.stdout.readline()
            if not line:
                selector.unregister(game.process.stdout)
                open_games -= 1
                continue
            run = json.loads(line)
            game.last = now
            game.reports.append(run)
            game.memory.append(resident_kb(game.process.pid))
            if kept:
                kept.write(json.dumps(dict(run, seed=game.seed)) + "\n")
                kept.flush()
            if run.get("stuck"):
                failures.append(f"seed {game.seed}: stuck: run {run['run']} made no progress in the {run['phase']} "
                                f"phase under {run['top']} (screenshot {run['screenshot'] or 'none'})")
            elif run["stall"] >= STALL_SECONDS:
                failures.append(f"seed {game.seed}: stuck: run {run['run']} flew {run['stall']} s without climbing")
    for game in games:
        game.finish(failures)
    if kept:
        kept.close()

    reports = [r for game in games for r in game.reports]
    floors = [r["score"] for r in reports]
    figures = {"runs": len(reports), "games": len(games), "medianFloor": statistics.median(floors) if floors else None,
               "stuckRuns": sum(1 for r in reports if r.get("stuck")),
               "peakKbFirstTenth": max(game.first for game in games),
               "peakKbLastTenth": max(game.lastTenth for game in games),
               "seconds": round(time.monotonic() - started, 1),
               "longestStall": max((r["stall"] for r in reports), default=None)}
    print(json.dumps(figures))
    for failure in failures:
        print(f"soak: FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
