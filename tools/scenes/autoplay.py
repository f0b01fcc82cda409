"""Drives the game headless through the automation protocol, for the screenshot scripts here."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import automation  # noqa: E402


class Game(automation.Game):
    """One headless game process with a data directory of its own, removed when it quits."""

    def __init__(self, exe, seed=5, settings=None):
        self.data = tempfile.mkdtemp(prefix="flapclimb-shots-")
        super().__init__(exe, "--seed", str(seed), "--data-dir", self.data, "--config", "ads.mode=never")
        for key, value in (settings or {}).items():
            self.send(cmd="settings.set", key=key, value=value)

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
        super().quit()
        shutil.rmtree(self.data, ignore_errors=True)
