"""The shop's panels for the game scene: the store with its three pages (power-ups, characters,
burgers), the gift shop with its one-reel slot machine, and the StoreSystem component that drives
them. Imported by make_game_scene.py, which owns the helpers and the rest of the scene."""
import json
import os

import make_game_scene as scene
from make_game_scene import (CREAM, INK, NAVY, ORANGE, RED, RED_INK, TEAL, WHITE, YELLOW, button, label, obj, rect,
                             image, text, stretch, panel_anim, hold, write)

SHOP = "StoreSystem"
MENU = "Canvas"
STORE = "Canvas/StoreMenu/Card"
GIFT = "Canvas/GiftShopMenu/Card"
GREEN = "#3fb65a"

ICON_SPACING = 120   # the strip's icons, as StoreSystem steps them
REEL_ROW = 30.72     # one row of the reel, as StoreSystem moves it
REEL_SCALE = 2.6     # the reel is drawn larger than it moves
REEL_ROWS = 32       # rows 0..31: the landing rows 20..29 and one row of margin above the last


def load_data(name):
    with open(os.path.join(scene.ASSETS, "data", name), encoding="utf-8") as f:
        return json.load(f)


def icon_of(n):
    return f"sprites/characters/{n:02d}/hang.svg"


def burger_price(name, caption, price, pos, size, bindings, colour, font=28):
    """A pill with a caption on its left half, and a burger and the price on its right half."""
    w, h = size
    return obj(name, [rect(pos, size), image("sprites/ui/pill.svg", colour),
                      {"type": "UiButton", "onClick": scene.calls(*bindings)}], [
        obj("Caption", [rect((-w * 0.22, 0), (w * 0.4, h - 20)), text(caption, font, CREAM)]),
        obj("Burger", [rect((w * 0.08, 0), (36, 36)), image("sprites/ui/icon_burger.svg")]),
        obj("Price", [rect((w * 0.08 + 22 + w * 0.21, 0), (w * 0.42, h - 20)), text(str(price), font, CREAM, alignment="left")]),
    ])


def power_up_row(name, icon, y, good, shop):
    """Stock count and buy button on the left, the four level marks and the upgrade button on the right."""
    marks = [obj(f"Mark{i}", [rect((-51 + i * 34, 0), (26, 20)), image("sprites/ui/pill.svg")]) for i in range(4)]
    return obj(name, [rect((0, y), (580, 140))], [
        obj("Icon", [rect((-245, 14), (78, 78)), image(icon, preserveAspect=True)]),
        obj("Count", [rect((-245, -46), (120, 40)), text("0/0", 26, INK)]),
        burger_price("Buy", "+1", shop[f"{good}Price"], (-105, 0), (170, 86), [(SHOP, f"Add{name}")], TEAL, 26),
        obj("LevelCaption", [rect((68, 34), (160, 34)), text("LEVEL", 22, INK)]),
        obj("Levels", [rect((68, 0), (156, 34)), image("sprites/ui/pill.svg", NAVY)], marks),
        obj("Up", [rect((215, 0), (110, 86)), image("sprites/ui/pill.svg", ORANGE),
                   {"type": "UiButton", "onClick": scene.calls((SHOP, "Upgrade", ["Shield", "Turbo", "Magnet"].index(name)))}], [
            obj("Caption", [rect((0, 16), (100, 34)), text("UP", 26, CREAM)]),
            obj("Price", [rect((0, -18), (100, 34)), text("0", 24, YELLOW)]),
        ]),
    ])


def power_ups_page(shop):
    return obj("PowerUps", [stretch()], [
        power_up_row("Shield", "sprites/ui/icon_shield.svg", 120, "shield", shop),
        power_up_row("Turbo", "sprites/ui/icon_turbo.svg", -40, "turbo", shop),
        power_up_row("Magnet", "sprites/ui/icon_magnet.svg", -200, "magnet", shop),
        label("Hint", "Upgrades make power-ups last longer.", (0, -320), (560, 50), 24, INK),
    ], active=False)


def characters_page(count):
    icons = [obj(f"Icon{n:02d}", [rect((ICON_SPACING * n, 0), (100, 100)), image(icon_of(n), preserveAspect=True)])
             for n in range(count)]
    return obj("Characters", [stretch()], [
        # A button only to hold the keyboard focus: focused, the side arrows step the strip.
        obj("Window", [rect((0, 110), (600, 210)), image("sprites/ui/pill.svg", NAVY), {"type": "UiMask"},
                       {"type": "UiButton", "onClick": [], "keepsSideArrows": True}], [
            obj("Strip", [rect((0, 0), (ICON_SPACING, 180))], icons),
        ]),
        label("Name", "", (0, -20), (560, 64), 44, INK),
        obj("PriceBurger", [rect((-60, -78), (44, 44)), image("sprites/ui/icon_burger.svg")]),
        obj("Price", [rect((40, -78), (160, 50)), text("0", 36, INK, alignment="left")]),
        # Where the two buttons stand: the character in use offers neither.
        obj("InUse", [rect((0, -175), (300, 90)), text("IN USE", 36, NAVY)], active=False),
        button("Buy", "sprites/ui/pill.svg", (0, -175), (300, 100), [(SHOP, "BuyPlayer")], label="BUY",
               color=ORANGE, label_color=CREAM, active=False),
        button("Select", "sprites/ui/pill.svg", (0, -175), (300, 100), [(SHOP, "SelectPlayer")], label="SELECT",
               color=TEAL, label_color=CREAM, active=False),
        button("Random", "sprites/ui/random_off.svg", (-120, -300), (90, 90), [(SHOP, "RandomCharacter")]),
        label("RandomCaption", "RANDOM", (20, -300), (180, 50), 30, INK),
        label("RandomState", "OFF", (140, -300), (100, 50), 30, RED_INK),
    ], active=False)


def burgers_page():
    return obj("Burgers", [stretch()], [
        label("Line0", "Collect burgers on the climb,", (0, 140), (540, 60), 32, INK),
        label("Line1", "or win them with a spin.", (0, 80), (540, 60), 32, INK),
        obj("Icon", [rect((0, -60), (170, 170)), image("sprites/ui/icon_burger.svg")]),
        scene.pill("GiftMachine", "GIFT MACHINE", (0, -230), [(SHOP, "GiftShopEnter")], RED, width=380),
    ], active=False)


def store_panel(count, shop):
    tabs = [scene.pill(name, caption, (x, 245), [(SHOP, op)], colour, width=190)
            for name, caption, x, op, colour in [("PowerUpsTab", "POWER-UPS", -200, "ShowPowerups", TEAL),
                                                 ("CharactersTab", "HEROES", 0, "ShowPlayer", ORANGE),
                                                 ("BurgersTab", "BURGERS", 200, "ShowBurger", NAVY)]]
    for tab in tabs:
        tab["children"][0]["components"][1]["fontSize"] = 26
    close = button("Close", "sprites/ui/close.svg", (250, 350), (90, 90), [(MENU, "StoreExit")])
    # Across the title from the close button: the best runs and the achievements, as on the
    # game-over card.
    social = [button("Leaderboard", "sprites/ui/leaderboard.svg", (-250, 350), (90, 90), [(scene.GM, "ShowLeaderboard")]),
              button("Achievements", "sprites/ui/achievements.svg", (-150, 350), (90, 90), [(scene.GM, "ShowAchivment")])]
    return scene.side_panel("StoreMenu", "SHOP", tabs + [power_ups_page(shop), characters_page(count),
                                                          burgers_page(), close] + social, "anim/ui/side_panel.json")


# What each row of the reel shows; the landing rows 20..29 each stand for the prizes that land
# there, row 29 for the burger prize.
REEL_SYMBOLS = ["sprites/ui/icon_star.svg", "sprites/ui/icon_burger.svg", "sprites/ui/gift.svg",
                "sprites/ui/icon_shield.svg", "sprites/ui/icon_turbo.svg", "sprites/ui/icon_magnet.svg"]


def reel_symbol(row):
    if row == 29:
        return "sprites/ui/icon_burger.svg"
    if 20 <= row <= 28:
        return icon_of(row - 19)
    return REEL_SYMBOLS[row % len(REEL_SYMBOLS)]


def gift_panel(shop):
    rows = [obj(f"Row{r:02d}", [rect((0, REEL_ROW * (r + 0.5)), (26, 26), (0.5, 0)),
                                image(reel_symbol(r), preserveAspect=True)]) for r in range(REEL_ROWS)]
    reel = obj("Reel", [rect((0, -REEL_ROW / 2), (40, REEL_ROW * REEL_ROWS), (0.5, 0.5), pivot=(0.5, 0))], rows)
    machine = obj("Machine", [rect((0, 80), (430, 380)), image("sprites/ui/slot_machine.svg")], [
        obj("Window", [rect((0, 6), (150, 200)), image(WHITE, "#fff4dc"), {"type": "UiMask"}], [
            obj("Scale", [stretch()], [reel], scale=[REEL_SCALE, REEL_SCALE, 1]),
        ]),
        obj("Payline", [rect((0, 6), (190, 6)), image(WHITE, "#e8453c99")]),
    ])
    spin_price = shop["spinPrice"]
    return obj("GiftShopMenu", [stretch(), {"type": "Animator", "controller": "anim/ui/gift_shop.json",
                                            "unscaledTime": True}], [
        obj("Dim", [stretch(), image(WHITE, "#1a1226a6"), scene.blocker()]),
        obj("Card", [rect((0, 0), (620, 820)), image("sprites/ui/panel.svg", CREAM)], [
            label("Title", "FREE GIFT", (0, 330), (560, 90), 54, INK),
            machine,
            obj("Prize", [rect((0, 86), (230, 230)), image("sprites/ui/icon_burger.svg", preserveAspect=True)],
                scale=[0, 0, 1]),
            label("PrizeName", "", (0, -150), (560, 64), 44, INK),
            label("PrizeBurgers", "", (0, -200), (400, 56), 44, ORANGE),
            button("FreeSpin", "sprites/ui/pill.svg", (0, -290), (380, 110), [(SHOP, "GetGift", 1)],
                   label="SPIN FOR FREE", label_size=34, color=GREEN, label_color=CREAM),
            burger_price("Spin", "SPIN", spin_price, (0, -290), (380, 110), [(SHOP, "GetGift", 0)], RED),
            button("Back", "sprites/ui/close.svg", (250, 350), (90, 90), [(SHOP, "GiftShopExit")]),
        ]),
    ], active=False)


def gift_animation():
    pop = [{"time": 0, "value": 0}, {"time": 0.35, "value": 1.2, "ease": "backOut"}, {"time": 0.5, "value": 1}]
    write("anim/ui/gift_shop.json", panel_anim({
        "Rest": (False, [hold(1, "localScale", "Card")]),
        "Come": (False, [{"target": "Card", "property": "localScale", "keys": [
            {"time": 0, "value": 0.3}, {"time": 0.35, "value": 1, "ease": "backOut"}]}]),
        "Out": (False, [{"target": "Card", "property": "localScale", "keys": [
            {"time": 0, "value": 1}, {"time": 0.25, "value": 0.2, "ease": "easeIn"}]}]),
        "Reset": (False, [hold(1, "localScale", "Card"), hold(0, "localScale", "Card/Prize")]),
        "Win": (False, [{"target": "Card/Prize", "property": "localScale", "keys": pop}]),
        "WinOut": (False, [{"target": "Card/Prize", "property": "localScale", "keys": [
            {"time": 0, "value": 1}, {"time": 0.25, "value": 0, "ease": "easeIn"}]}]),
    }))


def store_system(count):
    stock = {f"{g}NumberText": f"{STORE}/PowerUps/{g}/Count" for g in ["Shield", "Turbo", "Magnet"]}
    lines = {f"{g}Line": [f"{STORE}/PowerUps/{g}/Levels/Mark{i}" for i in range(4)]
             for g in ["Shield", "Turbo", "Magnet"]}
    ups = {f"{g}UpBTN": f"{STORE}/PowerUps/{g}/Up" for g in ["Shield", "Turbo", "Magnet"]}
    pictures = [icon_of(n) for n in range(1, count)] + ["sprites/ui/icon_burger.svg"]
    return dict({
        "type": "StoreSystem",
        "StoreItems": [f"{STORE}/PowerUps", f"{STORE}/Characters", f"{STORE}/Burgers"],
        "_Player": "Player", "MenuManager": MENU,
        "PlayersMenuRect": f"{STORE}/Characters/Window/Strip", "stripWindow": f"{STORE}/Characters/Window",
        "Players": [f"{STORE}/Characters/Window/Strip/Icon{n:02d}" for n in range(count)],
        "PlayersNamesText": f"{STORE}/Characters/Name", "PlayersPrice": f"{STORE}/Characters/Price",
        "PlayersBuyBTN": f"{STORE}/Characters/Buy", "PlayerSelected": f"{STORE}/Characters/Select",
        "inUseLabel": f"{STORE}/Characters/InUse",
        "NormalMaterial": "#ffffffff", "GrayMaterial": "#6f6f80b0",
        "GiftShopMenu": "Canvas/GiftShopMenu",
        "GiftNames": f"{GIFT}/Machine/Window/Scale/Reel",
        "CharacterIcon": f"{GIFT}/Prize", "CharacterRect": f"{GIFT}/Prize",
        "CharacterTexture": pictures,
        "GiftBTN": f"{GIFT}/Spin", "FreeGiftBTN": f"{GIFT}/FreeSpin",
        "GiftShopText": f"{GIFT}/Title", "BurgarGiftText": f"{GIFT}/PrizeBurgers", "BackBTN": f"{GIFT}/Back",
        "CharacterNameText": f"{GIFT}/PrizeName",
        "UpgradePrices": [f"{STORE}/PowerUps/{g}/Up/Price" for g in ["Shield", "Turbo", "Magnet"]],
        "AudioManager": "Audio", "ModeManager": "ModeManager",
        "ButtonAlarm": "Canvas/MainMenu/Gift/Badge",
        "ShopBtnRect": "Canvas/MainMenu/Shop", "ShopBtnRest": [140, 140],
        "EarnBurgerBtnRect": "Canvas/MainMenu/Gift", "EarnBurgerBtnRest": [140, 134],
        "RandomCharacterBtn": f"{STORE}/Characters/Random",
        "RandomCharacterBtnTexture": ["sprites/ui/random_off.svg", "sprites/ui/random_on.svg"],
        "RandomText": f"{STORE}/Characters/RandomState",
    }, **stock, **lines, **ups)


def gift_badge():
    """The mark on the gift button while a free spin is due."""
    return obj("Badge", [rect((52, 52), (48, 48)), image("sprites/ui/pill.svg", RED)], [
        obj("Mark", [stretch(), text("!", 34, CREAM)]),
    ], active=False)
