#!/usr/bin/env python3
"""Opens every side panel and settings tab headless through the automation protocol and saves a
screenshot of each: the settings tab with its switches (sound, music, ghost) on and off, rate us, the first
rating prompt, the pop-up, credits, the exit confirmation, the burger shop, the store, and the
pause card with its switches.

    python3 tools/scenes/panel_screenshots.py [build/flapclimb] [out-dir]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from automation import screenshot_game  # noqa: E402

game, shot = screenshot_game(settle=0.5, seed=3)
send = game.send


def menu(message, arg=None):
    game.message("Canvas", message, arg)


def close_settings():
    menu("SettingExit")
    send(cmd="advance", seconds=0.4)


send(cmd="advance", seconds=2.6)
menu("SettingEnter", 0)
shot("panel_settings.png")
switches = [f"Canvas/SettingMenu/Card/SettingTab/{name}" for name in ("Voice", "Music", "Ghost")]
for switch in switches:
    send(cmd="click", path=switch)
shot("panel_settings_switches_off.png", 0.1)
for switch in switches:
    send(cmd="click", path=switch)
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
game.press("escape")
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
game.press("escape")
shot("panel_pause.png", 0.1)
game.quit()
