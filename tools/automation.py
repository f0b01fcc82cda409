"""A headless flapclimb driven through its automation protocol, for the scripts under tools/:
one JSON request a line in, one JSON reply a line out. Standard library only."""
import json
import os
import shutil
import subprocess
import sys
import tempfile


class Game:
    def __init__(self, exe, *args, env=None):
        self.process = subprocess.Popen([exe, "--headless", "--automation", *args], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, env=env)

    def send(self, **request):
        """Sends one request and returns its reply; a refused request ends the script with both."""
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        reply = json.loads(self.process.stdout.readline())
        if not reply.get("ok"):
            sys.exit(f"{request} -> {reply}")
        return reply

    def message(self, target, name, arg=None):
        request = {"cmd": "send", "object": target, "message": name}
        if arg is not None:
            request["arg"] = arg
        return self.send(**request)

    def press(self, key):
        """A key down for one tick, then up."""
        self.send(cmd="key", key=key, state="down")
        self.send(cmd="step", frames=1)
        self.send(cmd="key", key=key, state="up")

    def quit(self):
        self.send(cmd="quit")
        self.process.wait()


class FreshGame(Game):
    """A game with a saved-data folder of its own, removed when it quits, that starts from
    `settings` (saved values) and shows no ads."""

    def __init__(self, exe, seed=5, settings=None):
        self.data = tempfile.mkdtemp(prefix="flapclimb-tools-")
        super().__init__(exe, "--seed", str(seed), "--data-dir", self.data, "--config", "ads.mode=never")
        for key, value in (settings or {}).items():
            self.send(cmd="settings.set", key=key, value=value)

    def screenshot(self, path):
        self.send(cmd="screenshot", file=path)
        print(path)

    def quit(self):
        super().quit()
        shutil.rmtree(self.data, ignore_errors=True)


def screenshot_game(make=FreshGame, settle=0, **start):
    """For a script run as `script [build/flapclimb] [out-dir]`: the game, made by `make` with the
    `start` arguments, and shot(name, settle), which lets `settle` seconds of game time pass and
    saves out-dir/name (the folder is made when missing)."""
    exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
    out = sys.argv[2] if len(sys.argv) > 2 else "screenshots"
    os.makedirs(out, exist_ok=True)
    game = make(exe, **start)

    def shot(name, settle=settle):
        if settle:
            game.send(cmd="advance", seconds=settle)
        game.screenshot(os.path.join(out, name))

    return game, shot
