#!/usr/bin/env python3
"""Writes the knife-throw scene (scenes/knife_throw.json) and its templates
(scenes/templates/KT_*.json).

The scene is data; this script is where its layout is computed (the panels'
rectangles, knives and fruit around the logs), so that positions stay
consistent. Run it after a change and commit what it writes:
python3 scripts/knife_scene.py
"""
import json
import math
import os

import crop_svg

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KT = 'sprites/knife_throw/'
UI = 'sprites/ui/'

def rt(size, pos=(0, 0), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "sizeDelta": list(size)}, list(pos)

def el(name, size, pos=(0, 0), comps=(), children=(), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), active=True):
    r, p = rt(size, pos, amin, amax, pivot)
    o = {"name": name, "position": p, "components": [r] + list(comps)}
    if children: o["children"] = list(children)
    if not active: o["active"] = False
    return o

def img(sprite, color=None, raycast=None):
    c = {"type": "Image"}
    if sprite: c["sprite"] = sprite
    if color: c["color"] = color
    if raycast is not None: c["raycastTarget"] = raycast
    return c

def txt(text, size, font="bold", color=None, align=None):
    c = {"type": "Text", "text": text, "fontSize": size, "font": font}
    if color: c["color"] = color
    if align: c["alignment"] = align
    return c

def outline(color="#00000099", d=(3, -3)):
    return {"type": "Outline", "effectColor": color, "effectDistance": list(d)}

def label(name, text, size, box, pos=(0, 0), color=None, font="bold", align=None, shadow=True, extra=()):
    comps = [txt(text, size, font, color, align)] + ([outline()] if shadow else []) + list(extra)
    return el(name, box, pos, comps)

CLICK = {"target": "Sounds/Click", "call": "AudioSource.Play"}

def bind(call, target="Game Controller", arg=None):
    b = {"target": target, "call": call}
    if arg is not None: b["arg"] = arg
    return b

def button(name, pos, colour, caption, icon, calls, size=(480, 150)):
    kids = []
    if icon:
        kids.append(el("Icon", (90, 90), (-150 if caption else 0, 4), [img(UI + "icon_%s.svg" % icon, raycast=False)]))
    if caption:
        kids.append(label("Label", caption, 50, (330, 110), (45 if icon else 0, 4)))
    return el(name, size, pos, [img(UI + "button_%s.svg" % colour), {"type": "Button", "onClick": [CLICK] + calls}],
              kids)

def round_button(name, pos, colour, icon, calls, amin=(0.5, 0.5), pivot=(0.5, 0.5)):
    return el(name, (170, 170), pos, [img(UI + "button_round_%s.svg" % colour),
                                       {"type": "Button", "onClick": [CLICK] + calls}],
              [el("Icon", (96, 96), (0, 4), [img(UI + "icon_%s.svg" % icon, raycast=False)])], amin=amin, pivot=pivot)

def panel_group(name, children, shown=False):
    return {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "PanelGroup", "alpha": 1 if shown else 0, "interactable": shown, "blocksRaycasts": shown}],
        "children": children}

def dim():
    return el("Dim", (0, 0), (0, 0), [img(UI + "dim.svg", "#000000b0")], amin=(0, 0), amax=(1, 1))

def coin_badge(name, pos, text_name, extra=(), amin=(1, 1), pivot=(1, 1)):
    return el(name, (320, 120), pos, [img(UI + "badge.svg", raycast=False)], [
        el("Icon", (84, 84), (-100, 2), [img(UI + "icon_coin.svg", raycast=False)]),
        label(text_name, "0", 60, (190, 100), (40, 2), "#ffe66d", extra=extra)], amin=amin, pivot=pivot)

# ---------------------------------------------------------------- world templates
KNIFE_TIP = 1.08  # the knife's tip above its centre (its outline)
LOG_R = 1.62      # the log's collider: a knife's tip sinks into the drawn log (radius 2.1)

def stuck_knife(i, deg):
    t = math.radians(deg)
    r = LOG_R + KNIFE_TIP - 0.02
    return {"name": "Knife%d" % i, "tag": "Knife", "position": [round(r * math.cos(t), 3), round(r * math.sin(t), 3)],
            "rotation": deg + 90,
            "components": [{"type": "SpriteRenderer", "sprite": KT + "knife_stuck.svg", "sortingOrder": 0},
                           {"type": "PolygonCollider2D"}]}

def kiwi(log, i, deg):
    t = math.radians(deg)
    r = 2.45
    name = "Kiwi%d" % i
    return {"name": name, "position": [round(r * math.cos(t), 3), round(r * math.sin(t), 3)], "rotation": deg - 90,
            "components": [
                {"type": "SpriteRenderer", "sprite": KT + "kiwi.svg", "sortingOrder": 4},
                {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.5},
                {"type": "Kiwi_Behavior", "kiwiHalfOne": "%s/%s/Left" % (log, name),
                 "kiwiHalfTwo": "%s/%s/Right" % (log, name), "sideForce": 100, "upForce": 120,
                 "timeBeforeDestroy": 1.5}],
            "children": [
                {"name": side, "components": [
                    {"type": "SpriteRenderer", "sprite": KT + "kiwi_%s.svg" % s, "sortingOrder": 3},
                    {"type": "Rigidbody2D", "enabled": False, "gravityScale": 0, "mass": 1}]}
                for side, s in (("Left", "l"), ("Right", "r"))]}

def log_template(name, look, speed, time_range, accel, knives=(), kiwis=()):
    # The pieces' pictures are off until the break: under the whole log they
    # would be six turned copies a frame that nobody sees. Each is cut to its
    # wedge of the log's picture (scripts/crop_svg.py), placed where the
    # wedge lies.
    def piece(i):
        sprite = KT + "log/log_%d_piece_%d.svg" % (look, i)
        at = crop_svg.offset(os.path.join(ROOT, "assets", KT, "log/log_%d.svg" % look),
                             os.path.join(ROOT, "assets", sprite))
        return {"name": "Piece%d" % i, "position": at, "components": [
            {"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": 1, "enabled": False}]}
    pieces = [piece(i) for i in range(6)]
    children = [{"name": "Pieces", "children": pieces},
                {"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": KT + "log/log_%d.svg" % look,
                                                 "sortingOrder": 2}]}]
    children += [stuck_knife(i, d) for i, d in enumerate(knives)]
    children += [kiwi(name, i, d) for i, d in enumerate(kiwis)]
    return {"name": name, "tag": "Trunk", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "CircleCollider2D", "radius": LOG_R},
        {"type": "Trunk_Behavior", "minRotationSpeed": speed[0], "maxRotationSpeed": speed[1],
         "minRotationTime": time_range[0], "maxRotationTime": time_range[1], "maxAcceleration": accel,
         "trunkPartsContainer": name + "/Pieces"}],
        "children": children}

templates = {
    "KT_Log0": log_template("KT_Log0", 0, (1.6, 2.6), (1.0, 2.5), 0.05),
    "KT_Log1": log_template("KT_Log1", 1, (-3.2, 3.2), (0.8, 2.2), 0.05, kiwis=(30, 150, 270)),
    "KT_Log2": log_template("KT_Log2", 2, (-3.4, 3.4), (0.8, 2.0), 0.06, knives=(0, 120, 240)),
    "KT_Log3": log_template("KT_Log3", 0, (-3.6, 3.6), (0.6, 1.8), 0.07, knives=(60, 240), kiwis=(150, 330)),
    "KT_Knife": {"name": "KT_Knife", "tag": "Knife", "components": [
        {"type": "SpriteRenderer", "sprite": KT + "knife.svg", "sortingOrder": 0},
        {"type": "Rigidbody2D", "gravityScale": 0, "bullet": True, "mass": 1},
        {"type": "Knife_Controller", "thisRigidbody": "KT_Knife", "shootForce": 1750}]},
}

# ---------------------------------------------------------------- the scene
CHARS = [KT + "character/char_%d.svg" % i for i in range(8)]
PRICES = [0, 10, 20, 30, 50, 75, 100, 150]
NAMES = ["Ninja", "Chef", "Pirate", "Robot", "Cat", "Samurai", "Viking", "Alien"]

sounds = [("Throw", "throw"), ("Trunk", "trunk"), ("HitKnife", "hitknife"), ("Gameover", "gameover"),
          ("NextLevel", "nextlevel"), ("Kiwi", "kiwi"), ("Explode", "explode"), ("Click", "click"), ("Buy", "buy")]

game = panel_group("Game", [
    round_button("Pause", (40, -40), "blue", "pause", [bind("Game_Controller.SetPause")], amin=(0, 1), pivot=(0, 1)),
    el("Score", (600, 170), (0, -50), [txt("0", 130), outline()], amin=(0.5, 1), pivot=(0.5, 1)),
    el("Stage", (600, 80), (0, -225), [txt("", 56, color="#ffe66d"), outline(),
                                      {"type": "Stage_Text", "thisText": "Canvas/Game/Stage"}],
       amin=(0.5, 1), pivot=(0.5, 1)),
    coin_badge("Coins", (-40, -65), "Amount"),
], shown=False)

menu = panel_group("Menu", [
    el("Title", (900, 260), (0, 640), [img(KT + "title.svg", raycast=False)],
       [label("Text", "KNIFE THROW", 86, (860, 140), (0, 6), "#ffffff")]),
    coin_badge("Coins", (-40, -40), "Amount"),
    label("BestLabel", "BEST SCORE", 46, (500, 70), (0, 400), "#ffe66d"),
    el("BestBadge", (320, 120), (0, 320), [img(UI + "badge.svg", raycast=False)],
       [label("Value", "0", 70, (300, 110), (0, 2))]),
    el("Log", (420, 420), (0, 40), [img(KT + "log/log_1.svg", raycast=False)], [
        el("KnifeA", (56, 220), (-150, -190), [img(KT + "knife_stuck.svg", raycast=False)]) | {"rotation": -40},
        el("KnifeB", (56, 220), (170, 170), [img(KT + "knife_stuck.svg", raycast=False)]) | {"rotation": 135}]),
    button("Play", (0, -300), "green", "PLAY", "play", [bind("Game_Controller.SetGame")]),
    button("Shop", (0, -470), "orange", "SHOP", "shop", [bind("Game_Controller.SetShop")]),
    round_button("Home", (-300, -660), "blue", "home", [bind("Game_Controller.RateGame")]),
    round_button("Social", (300, -660), "green", "social", [bind("Game_Controller.OpenFacebookLink")]),
], shown=True)

pause = panel_group("Pause", [
    dim(),
    el("Panel", (1000, 560), (0, 100), [img(UI + "panel_wide.svg")], [
        label("Title", "PAUSED", 90, (800, 120), (0, 170)),
        button("Resume", (0, 10), "green", "RESUME", "play", [bind("Game_Controller.SetGameFromPause")]),
        button("Menu", (0, -170), "blue", "MENU", "home", [bind("Game_Controller.SetMenuFromPause")]),
    ])])

gameover = panel_group("Gameover", [
    dim(),
    el("Panel", (900, 1100), (0, 150), [img(UI + "panel.svg")], [
        el("Ribbon", (800, 160), (0, 540), [img(UI + "ribbon.svg", raycast=False)],
           [label("Text", "GAME OVER", 72, (700, 110), (0, 10))]),
        label("ScoreLabel", "SCORE", 50, (500, 70), (0, 380), "#ffe66d"),
        label("Score", "0", 140, (600, 170), (0, 265)),
        label("BestLabel", "BEST", 44, (400, 60), (0, 170), "#ffe66d"),
        el("Best", (400, 90), (0, 100), [txt("0", 72), outline(),
                                         {"type": "TextMirror", "source": "Canvas/Menu/BestBadge/Value"}]),
        button("Continue", (0, -70), "purple", "CONTINUE", "video", [bind("Game_Controller.SetContinue")]),
        button("Restart", (0, -250), "green", "RESTART", "restart", [bind("Game_Controller.ResetGame")]),
        round_button("Menu", (0, -430), "blue", "home", [bind("Game_Controller.SetMenu")]),
    ])])

def shop_entry(i):
    return {"name": "Entry%d" % i, "components": [
        {"type": "RectTransform"}, img(CHARS[i]), {"type": "Button", "onClick": [CLICK]},
        {"type": "Character_Shop", "price": PRICES[i]}],
        "children": [
            el("Lock", (0, 0), (0, 0), [img(KT + "video_lock.svg"), {"type": "Button", "onClick": [CLICK]}], [
                el("Price", (150, 60), (18, -72), [txt("0", 46, color="#ffe66d"), outline()]),
                el("Coin", (46, 46), (-58, -72), [img(UI + "icon_coin.svg", raycast=False)]),
            ], amin=(0, 0), amax=(1, 1))]}

grid = {"type": "GridLayout", "cellSize": [210, 210], "spacing": [16, 24], "columns": 4}
shop = panel_group("Shop", [
    dim(),
    el("Panel", (980, 1640), (0, 100), [img(UI + "panel.svg")], [
        el("Ribbon", (800, 160), (0, 800), [img(UI + "ribbon.svg", raycast=False)],
           [label("Text", "CHARACTERS", 66, (700, 110), (0, 10))]),
        coin_badge("Coins", (0, 640), "Amount",
                   extra=[{"type": "Coin_Text", "thisText": "Canvas/Shop/Panel/Coins/Amount"}],
                   amin=(0.5, 0.5), pivot=(0.5, 0.5)),
        el("PreviewSlot", (300, 300), (0, 390), [img(UI + "slot_selected.svg", raycast=False)],
           [el("Preview", (260, 260), (0, 0), [img(CHARS[0], raycast=False)])]),
        el("Slots", (888, 444), (0, 0), [grid], [
            {"name": "Slot%d" % i, "components": [{"type": "RectTransform"}, img(UI + "slot.svg", raycast=False)]}
            for i in range(8)]),
        el("Characters", (888, 444), (0, 0), [dict(grid), {"type": "Shop_Manager", "Player": "Player",
                                                       "CharacterSprites": CHARS,
                                                       "shopPreviewImage": "Canvas/Shop/Panel/PreviewSlot/Preview",
                                                       "videoObj": KT + "video_lock.svg"}],
           [shop_entry(i) for i in range(8)]),
        label("Hint", "Tap a lock: buy with coins, or watch a video", 34, (860, 60), (0, -290), "#5a3a22",
              font="default", shadow=False),
        button("Back", (0, -480), "red", "BACK", "back", [bind("Game_Controller.SetMenu")]),
    ])])

canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
          "children": [game, menu, pause, gameover, shop]}

scene = {"name": "knife_throw", "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "size": 9.6, "backgroundColor": "#1b2432"},
        {"type": "CameraShaker", "magnitude": 2.5, "roughness": 25, "fadeIn": 0, "fadeOut": 0.6}]},
    {"name": "Background", "components": [{"type": "SpriteRenderer", "sprite": KT + "bg.svg", "sortingOrder": -10}]},
    {"name": "Ads", "components": [{"type": "AdManager", "BannerId": "knife-throw-banner",
                                    "InterstitialId": "knife-throw-interstitial", "RewardId": "knife-throw-rewarded",
                                    "AppId": "knife-throw-app", "showInterstitialEveryXGameover": 3}]},
    # The juice game's wrapper, for a start straight into this scene; when the
    # juice scene made one first, this copy removes itself.
    {"name": "AdMobManager", "components": [{"type": "AdMobManager", "bannerAdId": "juice-banner",
                                             "interstitialAdId": "juice-interstitial",
                                             "rewardVideoAdId": "juice-rewarded", "appId": "twinblade-juice",
                                             "isDebug": False, "isOnTop": False}]},
    {"name": "Share", "components": [{"type": "ScreenshotShare"}]},
    {"name": "Game Controller", "components": [{
        "type": "Game_Controller", "DeletePrefs": False, "SkipTutorial": True,
        "MENU": "Canvas/Menu", "GAME": "Canvas/Game", "GAMEOVER": "Canvas/Gameover", "PAUSE": "Canvas/Pause",
        "SHOP": "Canvas/Shop", "ScoreText": "Canvas/Game/Score", "BestScoreText": "Canvas/Menu/BestBadge/Value",
        "GameoverText": "Canvas/Gameover/Panel/Score", "CoinsMenuText": "Canvas/Menu/Coins/Amount",
        "CoinsGameText": "Canvas/Game/Coins/Amount", "facebookLink": "", "RewardButton": None}]},
    {"name": "Sounds", "components": [{"type": "Sounds_Manager", **{
        k + "Sound": "Sounds/" + v for k, v in [("Throw", "Throw"), ("Trunk", "Trunk"), ("HitKnife", "HitKnife"),
                                                ("Gameover", "Gameover"), ("NextLevel", "NextLevel"),
                                                ("Kiwi", "Kiwi"), ("TrunkExplode", "Explode")]}}],
     "children": [{"name": n, "components": [{"type": "AudioSource", "clip": "sounds/knife_throw/%s.json" % f}]}
                  for n, f in sounds]},
    {"name": "Knife Spawn", "position": [0, -4.3]},
    {"name": "Trunk Spawn", "position": [0, 2.3]},
    {"name": "Knife Manager", "components": [{
        "type": "Knife_Manager", "knivesPerLevel": 7, "knifePrefab": {"template": "KT_Knife"},
        "knifeInitialPos": "Knife Spawn", "trunkPrefabs": [{"template": t} for t in
                                                           ("KT_Log0", "KT_Log1", "KT_Log2", "KT_Log3")],
        "trunkSpawnPos": "Trunk Spawn"}]},
    {"name": "Player", "position": [0, -7.0], "components": [
        {"type": "SpriteRenderer", "sprite": CHARS[0], "sortingOrder": 1}]},
    canvas,
]}

def write(path, obj):
    with open(path, 'w') as f:
        json.dump(obj, f, indent=1)
        f.write('\n')

write(os.path.join(ROOT, 'scenes/knife_throw.json'), scene)
os.makedirs(os.path.join(ROOT, 'scenes/templates'), exist_ok=True)
for n, t in templates.items():
    write(os.path.join(ROOT, 'scenes/templates/%s.json' % n), t)
