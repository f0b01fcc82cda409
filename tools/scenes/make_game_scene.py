#!/usr/bin/env python3
"""Writes assets/scenes/game.json, the game scene, and the panel animations under assets/anim/ui/.

The level's block lists come from assets/data/stages.json; everything else is laid out here, so
that the panels, the character and the camera stay consistent with one another. Standard library
only. Run from anywhere: python3 tools/scenes/make_game_scene.py
"""
import json
import os

import effects

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")

# Character tuning (see the note in tools/scenes/README.md for how these were chosen).
VELOCITY = 8.0            # upward speed of a flap, units/s
DIRECTION_VELOCITY = 4.0  # sideways speed of a flap
DIRECTION_FORCE = 3.1     # base of the wall and box bounce speeds
GRAVITY_SCALE = 2.7       # x 9.81: a flap peaks about 1.2 units up after 0.3 s

START_Y = -32.4           # where the character hangs, on the start roof
CAMERA_Y = START_Y + 2.3
WHITE = "sprites/ui/white.svg"
MUSIC = "sounds/music.seq.json"

INK = "#2b1d2e"
CREAM = "#fff4dc"
YELLOW = "#ffd23f"
ORANGE = "#f7913d"
RED = "#e8453c"
RED_INK = "#b8322b"       # red for words on the cream cards: the bright red is too pale there
TEAL = "#2ec4b6"
NAVY = "#23356b"


def write(path, doc):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def obj(name, components=(), children=(), **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


# ---------------------------------------------------------------------------- UI helpers

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect(size=(0, 0), anchor=(0, 0), anchor_max=(1, 1))


def image(sprite, color="#ffffff", **extra):
    c = {"type": "UiImage", "sprite": sprite, "color": color}
    c.update(extra)
    return c


def luminance(colour):
    """WCAG relative luminance of "#rrggbb[aa]"."""
    def linear(c):
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def text(value, size=40, color=CREAM, **extra):
    """Light letters get an ink rim, so that they read over the brightest sky, a white cloud or a
    bright button alike; dark letters stand on the cream cards and need none."""
    c = {"type": "UiText", "text": value, "fontSize": size, "color": color}
    if luminance(color) > 0.3:
        c.update({"outline": max(3, round(size * 0.07)), "outlineColor": INK})
    c.update(extra)
    return c


def calls(*bindings):
    out = []
    for b in bindings:
        call = {"object": b[0], "operation": b[1]}
        if len(b) > 2:
            call.update({"argument": "int", "int": b[2]})
        out.append(call)
    return out


def button(name, sprite, pos, size, bindings, anchor=(0.5, 0.5), label=None, label_size=34, active=True,
           label_name="Label", color="#ffffff", label_color=INK):
    children = []
    if label is not None:
        children.append(obj(label_name, [stretch(), text(label, label_size, label_color)]))
    o = obj(name, [rect(pos, size, anchor), image(sprite, color), {"type": "UiButton", "onClick": calls(*bindings)}],
            children)
    if not active:
        o["active"] = False
    return o


def blocker():
    """A button with nothing bound: on a panel's backdrop it takes every tap that the panel's own
    buttons do not, so that nothing beneath a panel that is up can be pressed."""
    return {"type": "UiButton", "onClick": []}


def label(name, value, pos, size=(600, 80), font=40, color=CREAM, anchor=(0.5, 0.5), **extra):
    return obj(name, [rect(pos, size, anchor), text(value, font, color, **extra)])


def panel_anim(states):
    """Writes one clip per state and the set; states: {name: (loop, tracks)}. The first state is the
    default, which an animation player shows when its panel first appears: it must hold the panel
    still, so that the menu flow alone moves panels."""
    return {"states": {name: {"loop": loop, "tracks": tracks} for name, (loop, tracks) in states.items()},
            "default": next(iter(states))}


def slide(frm, to, t=0.45, ease="backOut"):
    return {"property": "localPosition", "keys": [{"time": 0, "value": list(frm)},
                                                   {"time": t, "value": list(to), "ease": ease}]}


def hold(value, prop="localPosition", target=None):
    track = {"property": prop, "keys": [{"time": 0, "value": value}]}
    if target:
        track["target"] = target
    return track


def active(target, on, until=None):
    """Sets `target` active or not at the start; with `until`, back the other way at that time."""
    keys = [{"time": 0, "value": on}]
    if until is not None:
        keys.append({"time": until, "value": not on})
    return {"target": target, "property": "active", "keys": keys}


GM = "GameManager"
MENU = "Canvas"
AUDIO = "Audio"


def main_menu():
    return obj("MainMenu", [stretch(), {"type": "Animator", "controller": "anim/ui/main_menu.json",
                                         "unscaledTime": True}], [
        obj("Logo", [rect((0, -150), (600, 257), (0.5, 1)), image("sprites/ui/logo.svg", preserveAspect=True)]),
        button("Play", "sprites/ui/play_button.svg", (0, 40), (260, 260), [(GM, "GameStart")]),
        obj("Scores", [rect((0, -380), (640, 120), (0.5, 1))], [
            label("LastCaption", "LAST", (-150, 30), (280, 50), 30, YELLOW),
            label("BestCaption", "BEST", (150, 30), (280, 50), 30, YELLOW),
            label("LastScore", "0", (-150, -25), (280, 70), 56),
            label("BestScore", "0", (150, -25), (280, 70), 56),
        ]),
        # Between the play button and the character, where it hides none of the roof's scenery.
        obj("TipBox", [rect((0, 502), (620, 80), (0.5, 0)), image("sprites/ui/pill.svg", "#23356bcc")], [
            obj("Tip", [rect((0, 0), (-44, -12), (0, 0), (1, 1)), text("", 25, CREAM)]),
        ]),
        button("Shop", "sprites/ui/shop.svg", (-200, 110), (140, 140), [(MENU, "StoreEnter")], (0.5, 0)),
        button("Settings", "sprites/ui/settings.svg", (0, 110), (140, 140), [(MENU, "SettingEnter", 0)], (0.5, 0)),
        gift_button(),
    ])


def gift_button():
    import shop_panels
    gift = button("Gift", "sprites/ui/gift.svg", (200, 110), (140, 140), [(shop_panels.SHOP, "GiftShopEnter")], (0.5, 0))
    gift.setdefault("children", []).append(shop_panels.gift_badge())
    return gift


def play_menu():
    return obj("PlayMenu", [stretch(), {"type": "Animator", "controller": "anim/ui/play_menu.json"}], [
        obj("TopBar", [rect((0, -70), (700, 110), (0.5, 1)), image("sprites/ui/pill.svg", "#23356bd9")], [
            obj("Floor", [rect((40, 0), (360, 80), (0, 0.5), pivot=(0, 0.5)),
                          text("FLOOR: 0", 40, CREAM, alignment="left")]),
            obj("BurgerIcon", [rect((-250, 0), (70, 70), (1, 0.5)), image("sprites/ui/icon_burger.svg")]),
            obj("Burgers", [rect((-150, 0), (120, 70), (1, 0.5)), text("0", 40, YELLOW, alignment="left")]),
        ]),
        button("Pause", "sprites/ui/pause.svg", (-70, -190), (110, 110), [(GM, "Pause")], (1, 1)),
        button("Shield", "sprites/ui/icon_shield.svg", (90, 110), (120, 120), [(GM, "SetShield")], (0, 0),
               color="#ffffff00"),
        obj("ShieldCount", [rect((150, 60), (80, 60), (0, 0)), text("0", 38, "#fff4dc00")]),
        button("Turbo", "sprites/ui/icon_turbo.svg", (-90, 110), (120, 120), [(GM, "SetTurbo")], (1, 0),
               color="#ffffff00"),
        obj("TurboCount", [rect((-150, 60), (80, 60), (1, 0)), text("0", 38, "#fff4dc00")]),
        # High in the shaft: while it shows, the character flies in the lower half of the screen.
        obj("HelpFinger", [rect((0, 200), (420, 160))], [
            label("Hint", "TAP TO FLAP", (0, 30), (420, 70), 46, YELLOW),
            label("Hint2", "bounce off the walls – climb!", (0, -30), (520, 50), 28, CREAM),
        ], active=False),
    ])


def pause_menu():
    return obj("PauseMenu", [stretch(), image(WHITE, "#1a1226b3"), blocker()], [
        obj("Card", [rect((0, 0), (560, 700)), image("sprites/ui/panel.svg", "#fff4dc")], [
            label("Title", "PAUSED", (0, 260), (480, 90), 64, INK),
            button("Resume", "sprites/ui/pill.svg", (0, 110), (380, 110), [(GM, "Resume")], label="RESUME",
                   color=TEAL, label_color=CREAM),
            button("Restart", "sprites/ui/pill.svg", (0, -40), (380, 110), [(GM, "Restart")], label="RESTART",
                   color=ORANGE, label_color=CREAM),
            *switches("Canvas/PauseMenu/Card", -210),
        ]),
    ], active=False)


def social_buttons(y):
    """The pair that opens the game-services views: the best runs and the achievements."""
    return [
        button("Leaderboard", "sprites/ui/pill.svg", (-140, y), (260, 90), [(GM, "ShowLeaderboard")],
               label="BEST RUNS", label_size=28, color=NAVY, label_color=CREAM),
        button("Achievements", "sprites/ui/pill.svg", (140, y), (260, 90), [(GM, "ShowAchivment")],
               label="ACHIEVEMENTS", label_size=26, color=NAVY, label_color=CREAM),
    ]


def game_over_menu():
    revive_view = obj("ReviveView", [stretch()], [
        label("Title", "REVIVE?", (0, 330), (600, 100), 72, YELLOW),
        obj("Ring", [rect((0, 90), (330, 330)), image("sprites/ui/ring.svg", "#ffffff40")]),
        obj("ReviveCircle", [rect((0, 90), (330, 330)),
                             image("sprites/ui/ring.svg", YELLOW, fillMethod="radial360", fillAmount=0)]),
        obj("BurgerRevive", [rect((0, 90), (230, 230)), image("sprites/ui/play_button.svg"),
                                           {"type": "UiButton", "onClick": calls((GM, "Revive"))}], [
            obj("Icon", [rect((-40, -200), (56, 56)), image("sprites/ui/icon_burger.svg")]),
            obj("Price", [rect((40, -200), (110, 56)), text("20", 40, YELLOW, alignment="left")]),
        ]),
        button("VideoRevive", "sprites/ui/pill.svg", (0, -240), (420, 110), [(GM, "RevivePlayer"), (GM, "ReviveViedo")],
               label="WATCH & REVIVE", label_size=32, color=TEAL, label_color=CREAM),
    ])
    # The gift buttons wait on the final card, so that a look at the gift machine costs no revive time.
    gift_buttons = [
        button("WinPrize", "sprites/ui/pill.svg", (0, -330), (420, 120), [("StoreSystem", "GiftShopEnter")],
               label="WIN A PRIZE", label_size=30, color=RED, label_color=CREAM, label_name="Caption"),
        button("FreeGift", "sprites/ui/pill.svg", (0, -330), (420, 120), [("StoreSystem", "GiftShopEnter")],
               label="FREE GIFT!", label_size=34, color="#3fb65a", label_color=CREAM, active=False),
    ]
    # The final card carries a banner at the bottom edge, clear of its buttons; no banner ever shows
    # during a run.
    final_view = obj("FinalView", [stretch(), {"type": "BannerHandler", "bannerBottomCentre": True}], [
        obj("Card", [rect((0, 70), (600, 580)), image("sprites/ui/panel.svg", CREAM)], [
            label("Title", "GAME OVER", (0, 215), (520, 90), 60, RED_INK),
            label("FloorCaption", "FLOOR", (0, 120), (520, 56), 36, INK),
            obj("FinalScore", [rect((0, 30), (520, 120)), text("0", 110, INK)]),
            # The run told in one line: the best score after it, and the burgers it picked up.
            label("FinalBest", "BEST 0", (-120, -70), (240, 56), 34, INK),
            obj("BurgerIcon", [rect((60, -70), (52, 52)), image("sprites/ui/icon_burger.svg")]),
            label("FinalBurgers", "+0", (150, -70), (120, 56), 34, INK, alignment="left"),
            button("Restart", "sprites/ui/pill.svg", (0, -180), (380, 110), [(GM, "Restart")], label="PLAY AGAIN",
                   color=TEAL, label_color=CREAM),
        ]),
    ] + gift_buttons + social_buttons(-470), active=False)
    # Over the card while it slides, so that a player still tapping to flap cannot press a revive
    # button passing under the finger; the card's animations switch it.
    slide_guard = obj("SlideGuard", [stretch(), blocker()], active=False)
    return obj("GameOverMenu", [stretch(), {"type": "Animator", "controller": "anim/ui/game_over.json"}],
               [obj("Dim", [stretch(), image(WHITE, "#1a1226d9"), blocker()]), revive_view, final_view, slide_guard],
               active=False)


def new_record():
    # The band is 440 wide (80 to 520 of the banner's 600): the words keep to its middle 320, and
    # a sparkle on each side frames them, pulsing about its own centre.
    sparkles = [obj(side, [rect((x, 8), (44, 44)), text("★", 36, YELLOW)]) for side, x in (("Left", -188), ("Right", 188))]
    return obj("NewRecord", [rect((0, 470), (600, 160)), image("sprites/ui/banner.svg")], [
        obj("Text", [rect((0, 8), (320, 70)), text("NEW RECORD!", 36, "#fff4dc00")]),
        obj("NewRecordFX", [stretch(), {"type": "Animator", "controller": "anim/ui/record_fx.json",
                                        "unscaledTime": True}], sparkles, active=False),
    ], scale=[0, 1, 1])


def side_panel(name, title, body_children, anim):
    """A card over a dim that slides with "Come" and "Out"; a panel whose tabs carry their own
    titles passes no title."""
    heading = [label("Title", title, (0, 330), (560, 90), 54, INK)] if title else []
    return obj(name, [stretch(), {"type": "Animator", "controller": anim, "unscaledTime": True}], [
        obj("Dim", [stretch(), image(WHITE, "#1a1226a6"), blocker()]),
        obj("Card", [rect((0, 0), (620, 820)), image("sprites/ui/panel.svg", CREAM)], heading + body_children),
    ], active=False)


def pill(name, caption, pos, bindings, colour, width=360):
    return button(name, "sprites/ui/pill.svg", pos, (width, 100), bindings, label=caption, color=colour,
                  label_color=CREAM)


SWITCH_X = (-160, 0, 160)


def switches(card, y):
    """The sound-effects, music and best-run ghost switches of a card; their pictures follow the
    settings."""
    ghost = button("Ghost", "sprites/ui/ghost_on.svg", (SWITCH_X[2], y), (120, 120), [(f"{card}/Ghost", "GhostSet")])
    ghost["components"].append({"type": "GhostSwitch", "shownPicture": "sprites/ui/ghost_on.svg",
                                "hiddenPicture": "sprites/ui/ghost_off.svg"})
    return [button("Voice", "sprites/ui/sound_on.svg", (SWITCH_X[0], y), (120, 120), [(AUDIO, "VoiceSet")]),
            button("Music", "sprites/ui/music_on.svg", (SWITCH_X[1], y), (120, 120), [(AUDIO, "MusicSet")]),
            ghost]


# Everything the game is built on, and the terms it comes under.
CREDITS = [
    ("made by the Flap Climb team", 30, INK),
    ("art, sound and code our own", 26, INK),
    ("built with", 30, RED_INK),
    ("SDL2 with its image, ttf and mixer: zlib", 24, INK),
    ("Box2D: MIT", 24, INK),
    ("SQLite: public domain", 24, INK),
    ("libcurl: curl licence", 24, INK),
    ("nlohmann-json, fmt: MIT", 24, INK),
    ("fontconfig: MIT-style", 24, INK),
    ("DejaVu fonts: Bitstream Vera licence", 24, INK),
]


def settings_panel():
    def tab(name, title, lines, extra=(), top=170, step=70, font=32):
        kids = [label("Title", title, (0, 330), (500, 90), 54, INK)]
        kids += [label(f"Line{i}", line, (0, top - i * step), (560, 60), font, INK) for i, line in enumerate(lines)]
        return obj(name, [stretch()], kids + list(extra), active=False)

    close = button("Close", "sprites/ui/close.svg", (250, 350), (90, 90), [(MENU, "SettingExit")])
    back_to_settings = button("Back", "sprites/ui/back.svg", (-250, 350), (90, 90), [(MENU, "GoToSetting")])
    credits = obj("CreditsTab", [stretch()], [label("Title", "CREDITS", (0, 330), (500, 90), 54, INK)] + [
        label(f"Line{i}", line, (0, 220 - i * 52), (580, 50), font, colour)
        for i, (line, font, colour) in enumerate(CREDITS)] + [back_to_settings], active=False)
    tabs = [
        tab("SettingTab", "SETTINGS", [], [
            *(label(f"{name}Caption", caption, (x, 110), (160, 50), 30, INK)
              for name, caption, x in zip(("Voice", "Music", "Ghost"), ("SOUND", "MUSIC", "GHOST"), SWITCH_X)),
            *switches("Canvas/SettingMenu/Card/SettingTab", 200),
            pill("Credits", "CREDITS", (0, -40), [(MENU, "GoToCridits")], TEAL),
            pill("Rate", "RATE US", (0, -160), [(MENU, "GoToRate")], ORANGE),
            pill("Exit", "QUIT GAME", (0, -280), [(MENU, "GoToExit")], RED)]),
        tab("RateUsTab", "RATE US", ["Enjoying Flap Climb?", "A rating helps us a lot!"], [
            pill("RateNow", "RATE NOW", (0, -60), [(MENU, "RateUs")], ORANGE),
            pill("Later", "LATER", (0, -180), [(MENU, "SettingExit")], NAVY),
            back_to_settings]),
        tab("RateUsFirstTab", "HAVING FUN?", ["Tell us with a rating!", "It takes a second."], [
            pill("RateNow", "RATE", (0, -60), [(MENU, "RateUs")], ORANGE),
            pill("Later", "NOT NOW", (0, -180), [(MENU, "SettingExit")], NAVY)]),
        tab("PopUpTab", "CLIMB ON!", ["New characters", "wait in the shop."], [
            pill("Ok", "OK", (0, -120), [(MENU, "SettingExit")], TEAL)]),
        credits,
        tab("ExitTab", "LEAVE?", ["Leave the game?", "Your progress is saved."], [
            pill("Quit", "QUIT", (0, -60), [(MENU, "ExitGame")], RED),
            pill("Stay", "STAY", (0, -180), [(MENU, "SettingExit")], TEAL)]),
    ]
    return side_panel("SettingMenu", None, tabs + [close], "anim/ui/side_panel.json")


def boot_scene():
    """The boot scene: the loading overlay (kept across scene loads) and the start-up."""
    overlay = obj("LoadingCanvas", [{"type": "Canvas", "sortingOrder": 100}, {"type": "StartupCanvas"}], [
        obj("WhitePage", [stretch(), image(WHITE, "#ffffffff"),
                          {"type": "Animator", "controller": "anim/ui/white_page.json", "unscaledTime": True}], [
            obj("Logo", [rect((0, 120), (620, 266)), image("sprites/ui/logo.svg", preserveAspect=True)]),
        ]),
        obj("LoadingText", [rect((0, -200), (600, 120)), text("", 56, NAVY), {"type": "LoadingText"}]),
    ])
    return {"name": "boot", "objects": [
        obj("Boot Camera", [{"type": "Camera", "viewSize": 5.3, "background": "#5cc8f5"}], position=[0, 0, -10]),
        obj("Startup", [{"type": "Startup"}]),
        # The game scene's music is made while the loading screen shows, not in the menu's first
        # frames, when every sprite of the scene is being rasterised as well.
        obj("MusicPreload", [{"type": "AudioSource", "clip": MUSIC, "music": True, "preload": True}]),
        overlay,
        # Kept across scene loads: the country is looked up once per launch, and the bridge to the
        # game-services platform lives as long as the process.
        obj("IPCheck", [{"type": "IPCheck"}]),
        obj("TeskSocial", [{"type": "TeskSocial"}]),
    ]}


def canvas():
    menu = {
        "type": "MenuManager",
        "MainMenuHolder": "Canvas/MainMenu", "PlayMenuHolder": "Canvas/PlayMenu",
        "GameOverMenuHolder": "Canvas/GameOverMenu", "BurgerShopMenuHolder": "Canvas/BurgerShopMenu",
        "StoreMenuHolder": "Canvas/StoreMenu", "SettingMenuHolder": "Canvas/SettingMenu",
        "PauseMenu": "Canvas/PauseMenu",
        "LastScoreText": "Canvas/MainMenu/Scores/LastScore", "BestScoreText": "Canvas/MainMenu/Scores/BestScore",
        "ScoreText": "Canvas/PlayMenu/TopBar/Floor",
        "ReviveCircle": "Canvas/GameOverMenu/ReviveView/ReviveCircle",
        "BurgarNumber": "Canvas/PlayMenu/TopBar/Burgers", "Tip": "Canvas/MainMenu/TipBox/Tip",
        "FinalScoreText": "Canvas/GameOverMenu/FinalView/Card/FinalScore",
        "HelpFinger": "Canvas/PlayMenu/HelpFinger",
        "ReviveNumberText": "Canvas/GameOverMenu/ReviveView/BurgerRevive/Price",
        "ShieldIGM": "Canvas/PlayMenu/Shield", "TurboIGM": "Canvas/PlayMenu/Turbo",
        "ShieldNumberIGM": "Canvas/PlayMenu/ShieldCount", "TurboNumberIGM": "Canvas/PlayMenu/TurboCount",
        "NewRecord": "Canvas/NewRecord", "NewRecordFX": "Canvas/NewRecord/NewRecordFX",
        "StoreSystem": "StoreSystem",
        "WinPrizeBTN": "Canvas/GameOverMenu/FinalView/WinPrize",
        "FreeGiftBTN": "Canvas/GameOverMenu/FinalView/FreeGift",
        "SettingTabMenu": "Canvas/SettingMenu/Card/SettingTab", "RateUsTabMenu": "Canvas/SettingMenu/Card/RateUsTab",
        "RateUsFirstTabMenu": "Canvas/SettingMenu/Card/RateUsFirstTab",
        "PopUpTabMenu": "Canvas/SettingMenu/Card/PopUpTab", "CriditsTabMenu": "Canvas/SettingMenu/Card/CreditsTab",
        "ExitTabMenu": "Canvas/SettingMenu/Card/ExitTab",
        "AudioManager": "Audio",
        "BurgerReviveBTN": "Canvas/GameOverMenu/ReviveView/BurgerRevive",
        "VideoReviveBTN": "Canvas/GameOverMenu/ReviveView/VideoRevive",
        "WinPrizeButton": "Canvas/GameOverMenu/FinalView/WinPrize",
        "WinPrizeText": "Canvas/GameOverMenu/FinalView/WinPrize/Caption",
        "FinalBestText": "Canvas/GameOverMenu/FinalView/Card/FinalBest",
        "FinalBurgersText": "Canvas/GameOverMenu/FinalView/Card/FinalBurgers",
    }
    import shop_panels
    shop_close = button("Close", "sprites/ui/close.svg", (250, 350), (90, 90), [(MENU, "BurgerShopExit")])
    return obj("Canvas", [{"type": "Canvas", "sortingOrder": 0}, menu, {"type": "BackKey", "MenuManager": MENU}], [
        main_menu(),
        play_menu(),
        game_over_menu(),
        new_record(),
        side_panel("BurgerShopMenu", "BURGERS", [
            label("Line0", "Collect burgers on the climb,", (0, 140), (540, 60), 32, INK),
            label("Line1", "or win them with a spin.", (0, 80), (540, 60), 32, INK),
            obj("Icon", [rect((0, -80), (180, 180)), image("sprites/ui/icon_burger.svg")]),
            shop_close], "anim/ui/side_panel.json"),
        shop_panels.store_panel(len(shop_panels.load_data("characters.json")), shop_panels.load_data("shop.json")),
        shop_panels.gift_panel(shop_panels.load_data("shop.json")),
        settings_panel(),
        pause_menu(),
    ])


def ui_animations():
    # A whole screen up: the play menu's corner buttons stand at the bottom edge, and a shorter
    # shift would leave them on screen, invisible but taking taps, over the main menu.
    off_top = [0, 1400]
    write("anim/ui/main_menu.json", panel_anim({
        "Rest": (False, [hold([0, 0])]),
        "Idle": (False, [slide([0, -60], [0, 0], 0.5), {"target": "Play", "property": "localScale", "keys": [
            {"time": 0, "value": 0.6}, {"time": 0.55, "value": 1, "ease": "elasticOut"}]}]),
        "Start": (False, [slide([0, 0], [0, 1400], 0.6, "easeIn")]),
    }))
    write("anim/ui/play_menu.json", panel_anim({
        "Hidden": (False, [hold(off_top)]),
        "Come": (False, [slide(off_top, [0, 0], 0.45)]),
        "GoUp": (False, [slide([0, 0], off_top, 0.4, "easeIn")]),
    }))
    write("anim/ui/game_over.json", panel_anim({
        "Hidden": (False, [hold([0, -1400])]),
        "Come": (False, [slide([0, -1400], [0, 0], 0.5), active("ReviveView", True), active("FinalView", False),
                         active("SlideGuard", True, until=0.5)]),
        "Come2": (False, [active("ReviveView", False), active("FinalView", True),
                          {"target": "FinalView", "property": "localScale", "keys": [
                              {"time": 0, "value": 0.4}, {"time": 0.45, "value": 1, "ease": "backOut"}]}]),
        "Out": (False, [slide([0, 0], [0, -1400], 0.45, "easeIn"), active("SlideGuard", True)]),
    }))
    fade = [{"time": 0, "value": 1}, {"time": 2.1, "value": 1}, {"time": 2.6, "value": 0, "ease": "easeOut"}]
    write("anim/ui/white_page.json", panel_anim({
        "Fade": (False, [{"property": "alpha", "keys": fade}, {"target": "Logo", "property": "alpha", "keys": fade}]),
    }))
    pulse = [{"time": 0, "value": 0.8}, {"time": 0.35, "value": 1.2, "ease": "easeOut"},
             {"time": 0.7, "value": 0.8, "ease": "easeIn"}]
    glow = [{"time": 0, "value": 0.7}, {"time": 0.35, "value": 1}, {"time": 0.7, "value": 0.7}]
    write("anim/ui/record_fx.json", panel_anim({
        "Pulse": (True, [{"target": side, "property": prop, "keys": keys}
                         for side in ("Left", "Right") for prop, keys in (("localScale", pulse), ("alpha", glow))]),
    }))
    write("anim/ui/side_panel.json", panel_anim({
        "Rest": (False, [hold(1, "localScale", "Card")]),
        "Come": (False, [{"target": "Card", "property": "localScale", "keys": [
            {"time": 0, "value": 0.3}, {"time": 0.35, "value": 1, "ease": "backOut"}]}]),
        "Out": (False, [{"target": "Card", "property": "localScale", "keys": [
            {"time": 0, "value": 1}, {"time": 0.25, "value": 0.2, "ease": "easeIn"}]}]),
    }))


def field(**values):
    """A screen-filling particle field under the camera, drawn over the world and under the filters."""
    return dict({"type": "ParticleField", "sortingOrder": 40, "area": [3.1, 5.6], "parallax": 0.35}, **values)


def weather():
    """The four particle effects the styles switch on: (components, children) of each."""
    embers = [field(count=17, sprite="sprites/styles/ember.svg", velocityMin=[-0.15, 0.4], velocityMax=[0.15, 1.2],
                    sizes=[0.16, 0.34], sway=0.3, swayRate=0.35, twinkle=0.3, twinkleRate=1.3,
                    colorA="#ffc02eff", colorB="#ff3d12ff"),
              field(count=6, sprite="sprites/world/spark.svg", velocityMin=[-0.1, 0.2], velocityMax=[0.1, 0.5],
                    sizes=[0.14, 0.26], twinkle=0.9, twinkleRate=0.8, colorA="#fff6c2ff",
                    colorB="#ffd23fff")]
    glow = obj("Glow", [{"type": "ScreenOverlay", "sprite": "sprites/styles/glow.svg", "color": "#ffffff",
                         "sortingOrder": 39}])
    snow = [field(count=16, sprite="sprites/styles/snowflake.svg", velocityMin=[-0.2, -1.1],
                  velocityMax=[0.2, -0.45], sizes=[0.12, 0.3], sway=0.35, swayRate=0.25,
                  colorA="#ffffffee", colorB="#d8f0ffcc")]
    stars = [field(count=30, sprite="sprites/world/star.svg", velocityMin=[-0.05, -0.15], velocityMax=[0.05, -0.05],
                   sizes=[0.1, 0.22], spin=[-20, 20], twinkle=0.8, twinkleRate=0.7, colorA="#ffffffcc",
                   colorB="#fff1a8aa")]
    bubbles = [field(count=22, sprite="sprites/styles/bubble.svg", velocityMin=[-0.05, 0.5], velocityMax=[0.05, 1.2],
                     sizes=[0.14, 0.42], sway=0.18, swayRate=0.6, colorA="#ffffffff", colorB="#c8f6ffdd"),
               field(count=26, sprite="sprites/styles/bubble.svg", velocityMin=[-0.05, 0.9], velocityMax=[0.05, 1.6],
                     sizes=[0.05, 0.12], sway=0.1, swayRate=0.9, parallax=0.6, colorA="#ffffffdd",
                     colorB="#c8f6ffaa")]
    return [(embers, [glow]), (snow, []), (stars, []), (bubbles, [])]


def audio_manager():
    clips = {"DogBarkSnd": "dog_bark.sfx", "BirdSnd": "bird.sfx", "GetBurgarkSnd": "burger.sfx",
             "ReachFloorSnd": "floor.sfx", "BoxSmashSnd": "box_smash.sfx", "SlotMachinMoveSnd": "slot_tick.sfx",
             "WinCharacterSnd": "win_character.seq", "ButtonClickSnd": "click.sfx", "GameOverSnd": "game_over.seq",
             "ReviveSnd": "revive.seq", "GiftBtnSnd": "gift.sfx", "NoMoneySnd": "no_money.sfx",
             "AddPowerupSnd": "powerup.sfx"}
    toggles = ["Canvas/SettingMenu/Card/SettingTab", "Canvas/PauseMenu/Card"]
    return dict({"type": "AudioManager"}, **{k: f"sounds/{v}.json" for k, v in clips.items()},
                PlayerAudioSource="Player", CameraAudioSource="Main Camera",
                VoiceBTN=[f"{t}/Voice" for t in toggles], MusicBTN=[f"{t}/Music" for t in toggles],
                VoiceBTNoffTexture="sprites/ui/sound_off.svg", MusicBTNoffTexture="sprites/ui/music_off.svg")


def rolling_box():
    """The cross-promotion box beside the hanging character: picture, tap area, arrow and label,
    all hidden unless the box chooses to show itself."""
    return obj("RollingBox", [
        {"type": "SpriteRenderer", "sprite": "sprites/world/promo_box.svg", "size": [0.9, 0.9], "sortingOrder": 8},
        {"type": "BoxCollider2D", "size": [1.0, 1.0], "isTrigger": True},
        {"type": "RollingBox", "FxManager": "FxManager", "Felesh": "RollingBox/Felesh", "Text": "RollingBox/Text"},
    ], [
        obj("Felesh", [{"type": "SpriteRenderer", "sprite": "sprites/world/promo_arrow.svg", "size": [0.5, 0.5],
                        "sortingOrder": 8}], position=[-0.8, 0, 0]),
        obj("Text", [{"type": "TextLabel", "text": "MORE GAMES", "fontSize": 0.22, "color": CREAM, "bold": True,
                      "sortingOrder": 9}], position=[0, -0.6, 0]),
    ], position=[1.45, START_Y + 0.5, 1.5])


def world(stages):
    sky_names = ["sprites/world/sky_day.svg", "sprites/world/sky_dusk.svg", "sprites/world/sky_night.svg"]
    sky = [obj(f"Sky{i}", [{"type": "SpriteRenderer", "sprite": s, "size": [7.2, 12.8], "sortingOrder": -98 - i}],
               position=[0, 0, 20 + i]) for i, s in enumerate(sky_names)]
    custom_sky = obj("CastomSky", [{"type": "SpriteRenderer", "sprite": "sprites/world/sky_custom_0.svg",
                                    "size": [7.2, 12.8], "sortingOrder": -97}], position=[0, 0, 19], active=False)
    def backdrop(name):
        """What a filter paints behind the shaft, in place of the sky it hides (the sky layers
        under an opaque picture that fills the view are not drawn)."""
        return [obj("Backdrop", [{"type": "SpriteRenderer", "sprite": f"sprites/styles/backdrop_{name}.svg",
                                  "size": [7.2, 12.8], "sortingOrder": -96}], position=[0, 0, 19])]
    filters = [obj(f"Filter{i}", [{"type": "ScreenOverlay", "sprite": sprite, "color": colour, "sortingOrder": 50}],
                   children, position=[0, 0, -1], active=False)
               for i, (sprite, colour, children) in enumerate([(WHITE, "#ffffff10", []),
                                                               ("sprites/styles/filter_noir.svg", "#ffffff",
                                                                backdrop("noir")),
                                                               ("sprites/styles/filter_frost.svg", "#ffffff", []),
                                                               ("sprites/styles/filter_arcade.svg", "#ffffff",
                                                                backdrop("arcade"))])]
    particles = [obj(f"Particles{i}", components, children, position=[0, 0, -1], active=False)
                 for i, (components, children) in enumerate(weather())]
    camera = obj("Main Camera", [
        {"type": "Camera", "viewSize": 5.3, "background": "#5cc8f5"},
        {"type": "CameraFollow", "target": "Player", "smoothDampTime": 0.2, "cameraOffset": [0, -2.4, 0]},
        {"type": "AudioSource", "clip": MUSIC, "music": True, "playOnStart": True, "volume": 0.3},
    ], sky + [custom_sky] + filters + particles + [
        obj("DeadZone", [{"type": "BoxCollider2D", "size": [9, 1.2], "isTrigger": True}], tag="DeadZone", layer=9,
            position=[0, -6.6, 0]),
    ], tag="MainCamera", position=[0, CAMERA_Y, -10])

    player = obj("Player", [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": GRAVITY_SCALE},
        {"type": "CircleCollider2D", "radius": 0.35, "friction": 0, "bounciness": 0},
        {"type": "SpriteRenderer", "sprite": "sprites/characters/00/hang.svg", "size": [1.0, 1.0], "sortingOrder": 10},
        {"type": "Animator", "controller": "anim/characters/00.json"},
        {"type": "AudioSource", "volume": 1},
        {"type": "MyPlayer", "Velocity": VELOCITY, "DirectionVelocity": DIRECTION_VELOCITY,
         "DirectionForce": DIRECTION_FORCE, "Map": "Map", "GameManager": "GameManager", "FxManager": "FxManager",
         "KillTriggerBig": "Player/KillTriggerBig", "KillTriggerSmal": "Player/KillTriggerSmal",
         "ShieldEffect": "ShieldEffect", "_Camera": "Main Camera", "PowerTrail": "PowerTrail",
         "Magnet": "Player/Magnet", "TapSnd": "sounds/flap.sfx.json", "BunceSnd": "sounds/bounce.sfx.json",
         "FirstFartSnd": "sounds/launch.sfx.json", "DieSnd": "sounds/die.sfx.json"},
    ], [
        obj("KillTriggerBig", [{"type": "CircleCollider2D", "radius": 1.6, "isTrigger": True, "enabled": False}],
            tag="KillTrigger", layer=14),
        obj("KillTriggerSmal", [{"type": "CircleCollider2D", "radius": 0.6, "isTrigger": True, "enabled": False}],
            tag="KillTrigger", layer=14),
        # A faint ring shows how far the magnet reaches; it grows with the area's scale.
        obj("Magnet", [{"type": "CircleCollider2D", "radius": 1.0, "isTrigger": True},
                       {"type": "SpriteRenderer", "sprite": "sprites/ui/ring.svg", "size": [2.0, 2.0],
                        "color": "#ff7eb62e", "sortingOrder": 8},
                       {"type": "Magnet", "_Player": "Player", "smoothTime": 0.25}], layer=15, active=False),
    ], tag="Player", layer=8, position=[0, START_Y, 1])

    shield = obj("ShieldEffect", [{"type": "SpriteRenderer", "sprite": "sprites/world/shield.svg", "size": [1.5, 1.5],
                                   "sortingOrder": 11}, {"type": "Shield", "_Player": "Player"}],
                 position=[0, START_Y, 0.9], active=False)
    trail = obj("PowerTrail", [{"type": "ParticleEmitter", "rate": 40, "lifetime": 0.5, "speed": [0, 0.3],
                                "spread": 180, "startSize": 0.5, "endSize": 0.1, "startColor": "#ffd23fcc",
                                "endColor": "#f7913d00", "sprite": "sprites/world/trail.svg", "sortingOrder": 9},
                               {"type": "PowerTrail", "_Player": "Player", "smoothDampTime": 0.2}],
                position=[0, START_Y, 2.1], active=False)

    map_gen = dict({"type": "MapGenerator", "Sky": ["Main Camera/Sky0", "Main Camera/Sky1", "Main Camera/Sky2"]},
                   **{k: stages[k] for k in ["StageEmpty", "StageJet", "BlockSpacing", "BlurBack", "BlurBackNaked",
                                             "BlurBackCrismas", "BlurBackGoest", "BlurBackSpace", "FirstStage",
                                             "Stages"]})
    mode = {"type": "ModeManager",
            "Filters": [f"Main Camera/Filter{i}" for i in range(4)],
            "Particles": [f"Main Camera/Particles{i}" for i in range(4)],
            "CastomSky": "Main Camera/CastomSky",
            "SkyTextures": [f"sprites/world/sky_custom_{i}.svg" for i in range(5)],
            "WallMaterial": "materials/wall.json",
            "WallTextures": [f"sprites/world/wall_{i}.svg" for i in range(4)]}
    first_scene = obj("FirstScene", [], [
        obj("Sign", [{"type": "SpriteRenderer", "sprite": "sprites/world/start_sign.svg", "size": [1.6, 1.2],
                      "sortingOrder": 6}], position=[-1.4, START_Y + 0.2, 1.5]),
    ])
    return [
        obj("GameManager", [{"type": "GameManager", "Player": "Player", "MenuManager": "Canvas",
                             "FirstScene": "FirstScene",
                             "AndroidRateURL": "https://play.example.com/store/apps/details?id=com.flapclimb.game",
                             "iOSRateURL": "https://apps.example.com/app/flap-climb/id000000000"}]),
        camera,
        player,
        shield,
        trail,
        obj("Map", [map_gen]),
        obj("ModeManager", [mode]),
        obj("Audio", [{"type": "AudioSource", "volume": 1}, audio_manager()], tag="Audio"),
        obj("FxManager", [effects.fx_manager()], tag="FxManager"),
        obj("StoreSystem", [shop_store_system()]),
        # The cross-promotion box, beside the hanging character in the menu; hidden unless chosen.
        rolling_box(),
        obj("AchievmentManager", [{"type": "AchievmentManager"}]),
        obj("AdManager", [{"type": "AdManager"}]),
        obj("StartBlockBelow", [], [], template="templates/blocks/start.json", position=[0, -55, 2]),
        obj("StartBlock", [], [], template="templates/blocks/start.json", position=[0, -35, 2]),
        first_scene,
        canvas(),
    ]


def shop_store_system():
    import shop_panels
    return shop_panels.store_system(len(shop_panels.load_data("characters.json")))


def main():
    import shop_panels
    shop_panels.gift_animation()
    with open(os.path.join(ASSETS, "data", "stages.json"), encoding="utf-8") as f:
        stages = json.load(f)
    ui_animations()
    for path, doc in effects.templates().items():
        write(path, doc)
    write("scenes/game.json", {"name": "game", "objects": world(stages)})
    write("scenes/boot.json", boot_scene())
    write("scenes/scenes.json", {"scenes": ["scenes/boot.json", "scenes/game.json"]})


if __name__ == "__main__":
    main()
