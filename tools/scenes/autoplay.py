"""Drives the game headless through the automation protocol, for the screenshot scripts here."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import automation  # noqa: E402


class Game(automation.FreshGame):
    """A fresh game that climbs as a simple player would."""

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

    def ride_jets_to(self, floor, frames=3):
        """Rides one jet after another up the centre line, where no box sits to hold the character
        under, until the score reaches `floor`: the blocks come through their Pass areas and the
        floor labels light up as in a climb. A jet may start while the last one clears the way,
        so nothing deadly touches the character on the way. False if it died all the same."""
        while self.send(cmd="static", name="GameManager.Score")["value"] < floor:
            if self.send(cmd="static", name="MyPlayer.isDead")["value"]:
                return False
            self.message("Player", "JetStart")
            _, y, z = self.send(cmd="find", name="Player")["objects"][0]["position"]
            self.send(cmd="place", object="Player", position=[0, y, z])
            self.send(cmd="step", frames=frames)
        return True
