#!/usr/bin/env python3
"""Plays every panel from the keyboard alone, headless, and lays out two contact sheets: the
keyboard focus on each panel as the tour reaches it (doc/keyboard.png), and the panels at their
longest values with the wallet where burgers are spent, a gift-machine win and the burger panel
(doc/screens.png).

    python3 tools/scenes/screens_sheet.py [build/flapclimb] [doc]

The tour presses only keys (arrows, Enter, Space, Escape): each panel is opened from the focused
button and left with Escape, and the script stops with the step that did not go as a player would
expect. Saved values set the stage (an empty wallet for a refused purchase, the games played for
the rating prompt) and a death ends the run; nothing else is clicked. Offline; the sheets are
composed by tools/scenes/sheet.py.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from automation import FreshGame  # noqa: E402
from sheet import compose  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "flapclimb")
out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "doc")
work = tempfile.mkdtemp(prefix="flapclimb-screens-")
game = FreshGame(exe, seed=3)
send = game.send
keys_shots, value_shots = [], []


def shot(name, into, settle=0.0):
    if settle:
        send(cmd="advance", seconds=settle)
    into.append(os.path.join(work, name + ".png"))
    game.screenshot(into[-1])


def focused():
    return next((b["path"] for b in send(cmd="buttons")["buttons"] if b.get("focused")), None)


def press(key, settle=0.1):
    game.press(key)
    send(cmd="advance", seconds=settle)


def expect(what, ok):
    if not ok:
        game.quit()
        sys.exit(f"keyboard tour: {what}")
    print(f"ok: {what}")


def focus(path, *moves):
    """Presses the arrows of `moves`, one press each, and expects the focus on `path` then."""
    trail = []
    for key in moves:
        press(key)
        trail.append(f"{key}: {focused()}")
    expect(f"the focus reaches {path} ({'; '.join(trail)})", focused() == path)


def panel_up(path):
    """A panel is up while a button of it is."""
    return any(b["path"].startswith(path + "/") for b in send(cmd="buttons")["buttons"])


# The main menu comes up with the focus on Play.
send(cmd="advance", seconds=5.5)
send(cmd="settings.set", key="currency_burgar", value=0)
send(cmd="settings.set", key="GamePlayed", value=2)
expect("Play holds the focus as the menu comes up", focused() == "Canvas/MainMenu/Play")
shot("01-menu", keys_shots)

# The shop: its pages from the tabs, a refused purchase opens the burger panel over it.
focus("Canvas/MainMenu/Shop", "down", "left")
press("enter", 0.6)
expect("Enter opens the shop", panel_up("Canvas/StoreMenu"))
shot("02-shop", keys_shots)
press("right", 0.4)  # the strip keeps the side arrows: the next character, not owned
focus("Canvas/StoreMenu/Card/Characters/Buy", "down")
press("enter", 0.6)
expect("a refused purchase opens the burger panel", panel_up("Canvas/BurgerShopMenu"))
shot("03-burger-panel", keys_shots)
press("escape", 0.5)
expect("Escape closes the burger panel and leaves the shop", not panel_up("Canvas/BurgerShopMenu")
       and panel_up("Canvas/StoreMenu"))
focus("Canvas/StoreMenu/Card/PowerUpsTab", "up", "up", "left")
press("space", 0.3)
shot("04-shop-power-ups", keys_shots)
press("escape", 0.5)
expect("Escape closes the shop", not panel_up("Canvas/StoreMenu"))

# The gift machine.
focus("Canvas/MainMenu/Gift", "down", "right")
press("enter", 0.6)
expect("Enter opens the gift machine", panel_up("Canvas/GiftShopMenu"))
shot("05-gift", keys_shots)
press("escape", 0.7)
expect("Escape closes the gift machine", not panel_up("Canvas/GiftShopMenu"))

# The settings, the credits and the rating tab, each left with Escape.
focus("Canvas/MainMenu/Settings", "down", "left", "right")
press("enter", 0.6)
expect("Enter opens the settings", panel_up("Canvas/SettingMenu/Card/SettingTab"))
shot("06-settings", keys_shots)
for button, tab, moves in (("Credits", "CreditsTab", ("down", "up")), ("Rate", "RateUsTab", ("down",))):
    focus(f"Canvas/SettingMenu/Card/SettingTab/{button}", *moves)
    press("enter", 0.2)
    expect(f"{button} opens its tab", panel_up(f"Canvas/SettingMenu/Card/{tab}"))
    shot(f"07-{tab}", keys_shots)
    press("escape", 0.2)
    expect(f"Escape steps back from {tab} to the settings", panel_up("Canvas/SettingMenu/Card/SettingTab"))
press("escape", 0.6)
expect("Escape closes the settings", not panel_up("Canvas/SettingMenu"))

# Escape asks to leave; the focus lands on STAY.
press("escape", 0.6)
expect("Escape on the main menu asks to leave", panel_up("Canvas/SettingMenu/Card/ExitTab"))
expect("the exit prompt's focus is on STAY", focused() == "Canvas/SettingMenu/Card/ExitTab/Stay")
shot("08-leave", keys_shots)
press("enter", 0.6)
expect("Enter on STAY keeps the game", not panel_up("Canvas/SettingMenu"))

# A run: Space or Enter on Play, Escape pauses and resumes.
focus("Canvas/MainMenu/Play", "up")
press("enter", 1.5)
expect("Enter on Play starts a run", send(cmd="static", name="GameManager.Enable")["value"])
expect("in a run the focus rests on nothing", focused() is None)
press("escape", 0.3)
expect("Escape pauses", panel_up("Canvas/PauseMenu"))
press("down", 0.1)
shot("09-pause", keys_shots)
press("escape", 0.3)
expect("Escape resumes", not panel_up("Canvas/PauseMenu"))

# The end of the run: the revive offer, the final card, its views, PLAY AGAIN.
send(cmd="static.set", name="GameManager.Score", value=12)
game.message("Player", "Die", 2)
send(cmd="advance", seconds=1.6)
press("down", 0.1)
shot("10-revive", keys_shots)
send(cmd="advance", seconds=6.5)
press("down", 0.1)
for view, name, moves in (("Leaderboard", "BEST RUNS", ("down", "left")), ("Achievements", "ACHIEVEMENTS", ("right",))):
    focus(f"Canvas/GameOverMenu/FinalView/{view}", *moves)
    press("enter", 0.5)
    expect(f"{name} opens its view", panel_up(f"GameServices/{view}"))
    shot(f"11-{view}", keys_shots)
    press("escape", 0.3)
focus("Canvas/GameOverMenu/FinalView/Card/Restart", "up")
shot("12-final", keys_shots)
press("enter", 4.5)
expect("PLAY AGAIN reloads the game and the third game's rating prompt greets the player",
       panel_up("Canvas/SettingMenu/Card/RateUsFirstTab"))
shot("13-rating", keys_shots)
press("escape", 0.6)
expect("Escape closes the rating prompt", not panel_up("Canvas/SettingMenu"))

# The panels at their longest values, with the wallet where burgers are spent.
LONGEST = 2147483647
send(cmd="settings.set", key="currency_burgar", value=LONGEST)
send(cmd="set", object="Canvas/MainMenu/TipBox/Tip", component="UiText", field="text",
     value="CUT OUT FAST FOOD - IT'S AN ABSOLUTE MUST FOR HAVING A FLAT TUMMY")
shot("20-longest-tip", value_shots, 0.1)
game.message("Canvas", "SettingEnter", 2)
shot("21-longest-title", value_shots, 0.6)
game.message("Canvas", "SettingExit")
send(cmd="advance", seconds=0.6)
game.message("Canvas", "StoreEnter")
send(cmd="advance", seconds=0.6)
send(cmd="set", object="Canvas/StoreMenu/Card/Characters/Name", component="UiText", field="text", value="Count Flapula")
shot("22-shop-wallet-longest-name", value_shots)
game.message("Canvas", "StoreExit")
send(cmd="advance", seconds=0.6)
game.message("Canvas", "BurgerShopEnter")
shot("23-burger-panel", value_shots, 0.6)
game.message("Canvas", "BurgerShopExit")
send(cmd="advance", seconds=0.6)
# A paid spin that wins burgers: every character owned, no free gift due.
for n in range(1, 34):
    send(cmd="settings.set", key=f"ch_zo_{n}", value=1)
send(cmd="settings.set", key="CharacterGift", value=-1)
send(cmd="settings.set", key="currency_burgar", value=1000)
game.message("StoreSystem", "GiftShopEnter")
shot("24-gift-win-a-prize", value_shots, 0.6)
game.message("StoreSystem", "GetGift", 0)
shot("25-gift-spinning", value_shots, 2.0)
while not send(cmd="get", object="Canvas/GiftShopMenu/Card/PrizeBurgers", component="UiText", field="text")["value"]:
    send(cmd="step", frames=5)
shot("26-gift-win-counting", value_shots, 0.3)
shot("27-gift-win-counted", value_shots, 1.0)
send(cmd="advance", seconds=4)
send(cmd="settings.set", key="currency_burgar", value=LONGEST)
game.message("GameManager", "GameStart")
send(cmd="advance", seconds=1.6)
send(cmd="set", object="Canvas/PlayMenu/TopBar/Floor", component="UiText", field="text", value="FLOOR: 99999")
shot("28-run-longest-wallet", value_shots, 0.6)
game.quit()

compose(keys_shots, os.path.join(out, "keyboard.png"), 5)
compose(value_shots, os.path.join(out, "screens.png"), 5)
print(os.path.join(out, "keyboard.png"), os.path.join(out, "screens.png"))
