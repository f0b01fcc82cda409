#!/usr/bin/env python3
"""Load test of flapclimb-server on this machine, loopback only.

Starts the server on a scratch SQLite file, pinned to --cores, then --clients concurrent clients
each register a player and submit one bot replay (a real run of the bot, each of its own seed,
recorded once into --replays and reused), and wait for its verdict. Prints the verified replays
per second and per core, the submit latency (the POST's answer, not the playback) at p50 and
p99, and the peak memory of the server and of the games playing replays back.

    python3 tools/server/loadtest.py --clients 200 --cores 0-3
"""
import argparse
import http.client
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def record_bot_replays(game, folder, count, jobs):
    os.makedirs(folder, exist_ok=True)

    def one(seed):
        path = os.path.join(folder, f"bot-{seed}.json")
        if not os.path.exists(path):
            with tempfile.TemporaryDirectory() as data:
                subprocess.run([game, "--headless", "--autoplay", "--runs", "1", "--seed", str(seed), "--data-dir",
                                data, "--record", path], check=True, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        with open(path) as f:
            return f.read()

    with ThreadPoolExecutor(jobs) as pool:
        return list(pool.map(one, range(1, count + 1)))


def cpu_list(cores_text):
    """'4-7' or '0,2,5-6', as taskset writes them, to a list of core numbers."""
    cores = []
    for span in cores_text.split(","):
        a, _, b = span.partition("-")
        cores.extend(range(int(a), int(b or a) + 1))
    return cores


def rss_kb(pid, field="VmRSS"):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def playbacks(pid):
    """The games the server started, from any of its threads, once they are the game (a child
    that has not yet run the game's executable still shares the server's memory)."""
    kids = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                kids.extend(int(p) for p in f.read().split())
    except OSError:
        pass
    games = []
    for k in kids:
        try:
            with open(f"/proc/{k}/comm") as f:
                if f.read().strip() == "flapclimb":
                    games.append(k)
        except OSError:
            pass
    return games


def request(port, method, path, body=None, token=None):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    headers = {"Content-Type": "application/json", "Connection": "close"}
    if token:
        headers["Authorization"] = "Bearer " + token
    c.request(method, path, body=body, headers=headers)
    r = c.getresponse()
    data = r.read()
    c.close()
    return r.status, json.loads(data) if data else {}


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--clients", type=int, default=200)
    ap.add_argument("--cores", default="0-3", help="the cores the server and its playbacks run on")
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--replays", default=None,
                    help="where the bot replays are kept (default BUILD/loadtest-replays/<the game build's stamp>)")
    ap.add_argument("--port", type=int, default=18399)
    args = ap.parse_args()

    game = os.path.join(args.build, "flapclimb")
    server_exe = os.path.join(args.build, "flapclimb-server")
    cores = cpu_list(args.cores)
    # Replays recorded by another build of the game may play otherwise: each build has its own.
    stamp = os.stat(game)
    folder = args.replays or os.path.join(args.build, "loadtest-replays", f"{stamp.st_mtime_ns:x}-{stamp.st_size:x}")
    replays = record_bot_replays(game, folder, args.clients, os.cpu_count() or 2)
    scratch = tempfile.mkdtemp(prefix="flapclimb-load-")
    server = subprocess.Popen(
        ["taskset", "-c", args.cores, server_exe, "--database", os.path.join(scratch, "board.db"), "--port",
         str(args.port), "--workers", str(len(cores)), "--http-threads", "64", "--registrations-per-minute", "1e6",
         "--submissions-per-minute", "1e6", "--requests-per-second", "1e6"],
        stderr=subprocess.DEVNULL)
    peak = {"server": 0, "games": 0, "game": 0}
    done = threading.Event()

    def sample():
        while not done.is_set():
            kids = playbacks(server.pid)
            sizes = [rss_kb(k) for k in kids]
            peak["games"] = max(peak["games"], sum(sizes))
            peak["game"] = max([peak["game"]] + sizes)
            time.sleep(0.02)

    try:
        for _ in range(100):
            try:
                request(args.port, "GET", "/api/health")
                break
            except OSError:
                time.sleep(0.05)
        threading.Thread(target=sample, daemon=True).start()
        start = threading.Barrier(args.clients)
        latencies, verdicts = [], []
        lock = threading.Lock()

        def client(i):
            _, player = request(args.port, "POST", "/api/players", json.dumps({"name": f"Load{i}"}))
            start.wait()
            t0 = time.monotonic()
            status, run = request(args.port, "POST", "/api/runs", replays[i], player["token"])
            t1 = time.monotonic()
            assert status == 202, (status, run)
            while True:
                time.sleep(0.25)
                _, state = request(args.port, "GET", f"/api/runs/{run['run']}")
                if state["state"] != "pending":
                    break
            with lock:
                latencies.append(t1 - t0)
                verdicts.append((state["state"], time.monotonic(), t0))

        threads = [threading.Thread(target=client, args=(i,)) for i in range(args.clients)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        done.set()
        first = min(v[2] for v in verdicts)
        last = max(v[1] for v in verdicts)
        accepted = sum(1 for v in verdicts if v[0] == "accepted")
        per_second = accepted / (last - first)
        result = {
            "clients": args.clients, "cores": len(cores), "accepted": accepted,
            "refused": len(verdicts) - accepted, "seconds": round(last - first, 2),
            "verified_per_second": round(per_second, 1),
            "verified_per_second_per_core": round(per_second / len(cores), 1),
            "submit_p50_ms": round(percentile(latencies, 50) * 1000, 1),
            "submit_p99_ms": round(percentile(latencies, 99) * 1000, 1),
            "server_peak_mb": round(rss_kb(server.pid, "VmHWM") / 1024, 1),
            "playbacks_peak_mb": round(peak["games"] / 1024, 1),
            "one_playback_peak_mb": round(peak["game"] / 1024, 1),
        }
        print(json.dumps(result))
    finally:
        server.terminate()
        server.wait()
        subprocess.run(["rm", "-rf", scratch])


if __name__ == "__main__":
    sys.exit(main())
