#!/usr/bin/env python3
"""Opens every side panel and settings tab headless through the automation protocol and saves a
screenshot of each: the settings tab with the sound switches on and off, rate us, the first
rating prompt, the pop-up, credits, the exit confirmation, the burger shop, the store, and the
pause card with its switches.

    python3 tools/scenes/panel_screenshots.py [build/flapclimb] [out-dir]
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from automation import Game  # noqa: E402

exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
out = sys.argv[2] if len(sys.argv) > 2 else "screenshots"
os.makedirs(out, exist_ok=True)
data = tempfile.mkdtemp(prefix="flapclimb-panels-")
game = Game(exe, "--seed", "3", "--data-dir", data, "--config", "ads.mode=never")
send = game.send


def menu(message, arg=None):
    game.message("Canvas", message, arg)


def shot(name, settle=0.5):
    send(cmd="advance", seconds=settle)
    send(cmd="screenshot", file=os.path.join(out, name))
    print(os.path.join(out, name))


def back_key():
    send(cmd="key", key="escape", state="down")
    send(cmd="key", key="escape", state="up")


def close_settings():
    menu("SettingExit")
    send(cmd="advance", seconds=0.4)


send(cmd="advance", seconds=2.6)
menu("SettingEnter", 0)
shot("panel_settings.png")
send(cmd="click", path="Canvas/SettingMenu/Card/SettingTab/Voice")
send(cmd="click", path="Canvas/SettingMenu/Card/SettingTab/Music")
shot("panel_settings_sound_off.png", 0.1)
send(cmd="click", path="Canvas/SettingMenu/Card/SettingTab/Voice")
send(cmd="click", path="Canvas/SettingMenu/Card/SettingTab/Music")
menu("GoToRate")
shot("panel_rate_us.png", 0.1)
menu("GoToCridits")
shot("panel_credits.png", 0.1)
menu("GoToExit")
shot("panel_exit.png", 0.1)
close_settings()
for tab, name in ((2, "panel_rate_first.png"), (3, "panel_pop_up.png")):
    menu("SettingEnter", tab)
    shot(name)
    close_settings()
back_key()
shot("panel_back_key_exit.png")
close_settings()
menu("BurgerShopEnter")
shot("panel_burger_shop.png")
menu("BurgerShopExit")
send(cmd="advance", seconds=0.4)
menu("StoreEnter")
shot("panel_store.png")
menu("StoreExit")
send(cmd="advance", seconds=0.4)
send(cmd="click", path="Canvas/MainMenu/Play")
send(cmd="advance", seconds=1.2)
back_key()
shot("panel_pause.png", 0.1)
game.quit()
shutil.rmtree(data, ignore_errors=True)
