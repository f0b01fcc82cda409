#!/usr/bin/env python3
"""The balance table of bot runs: reads the run lines of `flapclimb --autoplay --runs N` (or the
lines tools/soak.sh --keep kept) and prints the median and 10th-percentile floor and the runs the
bot reported stuck, then for each stage (50 floors; the last one open-ended) the deaths in it, the
median floor of those deaths and their commonest causes, and the deaths by kind of hazard (the
cause's name without its number: "Girder", "Saw", "Bird", "Piston", ...), as Markdown. Standard
library only.

    build/flapclimb --headless --autoplay --runs 100 --seed 1 | python3 tools/soak/balance.py
"""
import collections
import json
import re
import statistics
import sys

FLOORS_PER_STAGE = 50
LAST_STAGE = 6
COMMONEST = 4


def main():
    runs = [json.loads(line) for line in (open(sys.argv[1]) if len(sys.argv) > 1 else sys.stdin) if line.strip()]
    if not runs:
        sys.exit("no run lines")
    stuck = [run for run in runs if run.get("stuck")]
    runs = [run for run in runs if not run.get("stuck")] or runs
    floors = [run["score"] for run in runs]
    p10 = statistics.quantiles(floors, n=10, method="inclusive")[0] if len(floors) > 1 else floors[0]
    print(f"{len(runs) + len(stuck)} runs, {len(stuck)} stuck: median floor {statistics.median(floors)}, "
          f"p10 floor {p10:g} (min {min(floors)}, max {max(floors)}); "
          f"median {statistics.median(run['deaths'] for run in runs)} deaths a run, "
          f"median {statistics.median(run['time'] for run in runs):.0f} s a run, "
          f"longest stall {max(run['stall'] for run in runs)} s")
    by_stage = collections.defaultdict(list)
    for run in runs:
        for cause, floor in zip(run["causes"], run["deathFloors"]):
            by_stage[min(floor // FLOORS_PER_STAGE, LAST_STAGE)].append((floor, cause))
    print("\n| stage (floors) | deaths in it | median floor of those deaths | commonest causes |\n|---|---|---|---|")
    for stage in range(LAST_STAGE + 1):
        low = stage * FLOORS_PER_STAGE
        floors_of = f"{low}-{low + FLOORS_PER_STAGE - 1}" if stage < LAST_STAGE else f"{low}+"
        deaths = by_stage[stage]
        if not deaths:
            print(f"| {stage} ({floors_of}) | 0 | - | - |")
            continue
        causes = collections.Counter(cause for _, cause in deaths).most_common(COMMONEST)
        print(f"| {stage} ({floors_of}) | {len(deaths)} | {statistics.median(f for f, _ in deaths)} | "
              + ", ".join(f"{cause} {count}" for cause, count in causes) + " |")
    every = collections.Counter(cause for deaths in by_stage.values() for _, cause in deaths)
    print("\nAll deaths: " + ", ".join(f"{cause} {count}" for cause, count in every.most_common()))
    kinds = collections.Counter()
    for cause, count in every.items():
        kinds[re.sub(r"\d+$", "", cause)] += count
    total = sum(kinds.values())
    print("\n| kind | deaths | share of deaths | deaths per 100 runs |\n|---|---|---|---|")
    for kind, count in kinds.most_common():
        print(f"| {kind} | {count} | {100 * count / total:.1f} % | {100 * count / len(runs):.1f} |")


if __name__ == "__main__":
    main()
