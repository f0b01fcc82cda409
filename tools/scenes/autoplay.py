"""Drives the game headless through the automation protocol, for the screenshot scripts here."""
import json
import shutil
import subprocess
import sys
import tempfile


class Game:
    """One headless game process with a data directory of its own, removed when it quits."""

    def __init__(self, exe, seed=5, settings=None):
        self.data = tempfile.mkdtemp(prefix="flapclimb-shots-")
        self.process = subprocess.Popen([exe, "--headless", "--automation", "--seed", str(seed), "--data-dir",
                                         self.data, "--config", "ads.mode=never"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        for key, value in (settings or {}).items():
            self.send(cmd="settings.set", key=key, value=value)

    def send(self, **request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        reply = json.loads(self.process.stdout.readline())
        if not reply.get("ok"):
            sys.exit(f"{request} -> {reply}")
        return reply

    def flap_or_step(self):
        """Flaps whenever the character's upward speed falls below 1, then steps one frame."""
        if self.send(cmd="body", object="Player")["velocity"][1] < 1.0:
            self.send(cmd="tap")
        self.send(cmd="step", frames=1)

    def play(self):
        self.send(cmd="advance", seconds=2.6)
        self.send(cmd="click", path="Canvas/MainMenu/Play")
        self.send(cmd="advance", seconds=0.8)

    def revive_with_burgers(self):
        self.send(cmd="settings.set", key="currency_burgar", value=5000)
        self.send(cmd="advance", seconds=2.0)
        self.send(cmd="click", path="Canvas/GameOverMenu/ReviveView/BurgerRevive")
        self.send(cmd="advance", seconds=1.3)

    def climb_to(self, floor):
        """Climbs until the score reaches `floor`, reviving with burgers after each death."""
        while self.send(cmd="static", name="GameManager.Score")["value"] < floor:
            if self.send(cmd="static", name="MyPlayer.isDead")["value"]:
                self.revive_with_burgers()
            else:
                self.flap_or_step()

    def screenshot(self, path):
        self.send(cmd="screenshot", file=path)
        print(path)

    def quit(self):
        self.send(cmd="quit")
        self.process.wait()
        shutil.rmtree(self.data, ignore_errors=True)
