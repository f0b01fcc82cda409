#!/usr/bin/env python3
"""Opens the shop headless through the automation protocol and saves a screenshot of each page
and of the gift machine: the power-up page after a few purchases, the character strip on an
owned, an unowned and a silhouetted character, the burger page, and the reel mid-spin and landed.

    python3 tools/scenes/shop_screenshots.py [build/flapclimb] [out-dir]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from automation import screenshot_game  # noqa: E402

OWNED = {"currency_burgar": 5000, "ch_zo_2": 1, "ch_zo_31": 1, "GamePlayed": 2}
game, shot = screenshot_game(settle=0.5, seed=3, settings=OWNED)
send = game.send


def shop(message, arg=None):
    game.message("StoreSystem", message, arg)


def press(key, times=1):
    for _ in range(times):
        game.press(key)
        send(cmd="advance", seconds=0.3)


send(cmd="advance", seconds=2.6)
game.message("Canvas", "StoreEnter")
shot("shop_characters.png", 1.0)
press("right", 2)
shot("shop_character_owned.png")
press("right", 1)
shot("shop_character_for_sale.png")
press("right", 30)
shot("shop_character_silhouette.png", 1.0)
shop("ShowPowerups")
for op, arg in (("AddShield", None), ("AddShield", None), ("AddMagnet", None), ("Upgrade", 0), ("Upgrade", 0),
                ("Upgrade", 2)):
    shop(op, arg)
shot("shop_power_ups.png")
shop("ShowBurger")
shot("shop_burgers.png")
game.message("Canvas", "StoreExit")
send(cmd="advance", seconds=0.5)
shop("GiftShopEnter")
shot("gift_machine.png")
shop("GetGift", 1)
shot("gift_reel_spinning.png", 1.2)
send(cmd="advance", seconds=5.0)
shot("gift_reel_landed.png", 0.9)
game.quit()
