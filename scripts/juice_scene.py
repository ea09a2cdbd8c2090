#!/usr/bin/env python3
"""Writes the juice scene (scenes/juice.json), its templates and animations.

The scene is data; this script is where its layout is computed (cluster
shapes, the UI grid), so that positions stay consistent. Run it after a
change and commit what it writes: python3 scripts/juice_scene.py
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
S = "sprites/juice/"
UI = "sprites/ui/"
SND = "sounds/juice/"
ANIM = "animations/juice/"

FRUIT = {  # juice colours
    "apple": "#e8443a", "orange": "#f7931e", "lemon": "#f5d63d", "watermelon": "#ff5a6e",
    "kiwi": "#8cc63f", "strawberry": "#e8254a", "plum": "#8e3f91",
}
CAMERA_MENU = [0, -3.0]
COUNTER = [-4.1, 8.7]      # the coin counter, relative to the camera
DRINK = [3.1, -5.3]        # the drink's world position
PIECE_LAYER, KITCHEN_LAYER, COIN_LAYER = 8, 9, 10


def obj(name, components=(), children=(), **kw):
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def rect(amin=(0.5, 0.5), amax=None, size=(100, 100), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(amin), anchorMax=list(amax or amin), pivot=list(pivot),
                sizeDelta=list(size))


def stretch():
    return rect((0, 0), (1, 1), (0, 0))


def text(s, size=48, font="bold", color="#ffffff", align="MiddleCenter"):
    return comp("Text", text=s, fontSize=size, font=font, color=color, alignment=align)


def sound(clip, **kw):
    return comp("AudioSource", clip=SND + clip + ".json", **kw)


def label(name, s, size, pos, box, color="#ffffff", outline=True, align="MiddleCenter", font="bold"):
    comps = [rect(size=box), text(s, size, font, color, align)]
    if outline:
        comps.append(comp("Outline", effectColor="#00000088", effectDistance=[3, -3]))
    return obj(name, comps, position=list(pos))


def button(name, sprite, pos, box, calls, caption=None, icon=None, caption_size=54, extra=(), children=()):
    kids = list(children)
    if icon:
        isz = min(box[1] * 0.62, 100)
        ipos = [-box[0] / 2 + box[1] * 0.55, 4] if caption else [0, 4]
        kids.append(obj("Icon", [rect(size=[isz, isz]), comp("Image", sprite=UI + "icon_" + icon + ".svg",
                                                              raycastTarget=False)], position=ipos))
    if caption:
        off = box[1] * 0.3 if icon else 0
        kids.append(label("Label", caption, caption_size, [off, 6], [box[0] - 2 * off - 30, box[1] - 20]))
    return obj(name, [rect(size=box), comp("Image", sprite=UI + sprite + ".svg"),
                      comp("Button", onClick=calls)] + list(extra), kids, position=list(pos))


def call(c, target=None, arg=None):
    b = {"call": c}
    if target:
        b["target"] = target
    if arg is not None:
        b["arg"] = arg
    return b


# The shade behind panels: a plain rectangle of the colour of sprites/ui/dim.svg
# (black at 0.6). Drawn as a fill it gives the picture's pixels (while a panel
# fades in, within one step of 255 in alpha) for a fraction of the cost of
# stretching a picture over the whole screen.
DIM = "#00000099"


def swallow(name="Dim"):
    """A full-screen shade that takes taps, so that they never reach the knife."""
    return obj(name, [stretch(), comp("Image", color=DIM), comp("Button", onClick=[])])


# ---------------------------------------------------------------- world

def fruit_target(kind, pos):
    colour = FRUIT[kind]
    left = S + "fruit/" + kind + "_l.svg"
    right = S + "fruit/" + kind + "_r.svg"
    flip_left = False
    if not os.path.exists(os.path.join(ROOT, "assets", left)):
        left, flip_left = right, True   # a missing left half: the right one mirrored

    def piece(name, tag, sprite, flip, with_sound):
        splash_comps = [comp("ParticleEffect", count=26, startColor=colour, lifetime=0.7, speed=3.5, spread=140,
                             gravity=9, size=0.2, sortingOrder=9)]
        if with_sound:
            splash_comps.append(sound("piece", playOnAwake=True, volume=0.7))
        return obj(name, [
            comp("SpriteRenderer", sprite=sprite, flipX=flip, sortingOrder=6),
            comp("Rigidbody2D", mass=3, drag=1, angularDrag=2.5),
            comp("CircleCollider2D", isTrigger=True, radius=0.42),
            comp("FruitCutted"),
        ], [obj("Splash", splash_comps, active=False)], tag=tag, active=False)

    return obj(kind.capitalize(), [
        comp("SpriteRenderer", sprite=S + "fruit/" + kind + ".svg", sortingOrder=5),
        sound("cut", volume=0.8),
        comp("CircleCollider2D", isTrigger=True, radius=0.6),
        comp("Rigidbody2D", mass=0.5, gravityScale=0, angularDrag=0),
        comp("HingeJoint2D", useMotor=True, motor={"motorSpeed": 0, "maxMotorTorque": 400}),
        comp("FruitBlastScript"),
    ], [
        obj("Effect", [comp("ParticleEffect", count=30, startColor=colour, lifetime=0.6, speed=5, gravity=6,
                            size=0.22, sortingOrder=9)], active=False),
        piece("PieceA", "Cutted", left, flip_left, True),
        piece("PieceB", "CuttedExtra", right, False, False),
        obj("Label", [comp("Animator", controller=ANIM + "label.json")], [
            obj("Text", [comp("Canvas", worldSpace=True, referenceResolution=[240, 120], sortingOrder=-1),
                         text("+1", 76, color="#fff6d8"),
                         comp("Outline", effectColor=colour, effectDistance=[4, -4])])
        ], active=False),
    ], tag="Fruits", position=list(pos))


def cluster(index, shape):
    kinds = list(FRUIT)
    kids = []
    for i, (x, y) in enumerate(shape):
        kids.append(fruit_target(kinds[(index * 2 + i) % len(kinds)], [round(x, 3), round(y, 3)]))
    return obj("FruitContainer" + str(index), [
        comp("Rigidbody2D", mass=2, gravityScale=0, angularDrag=0),
        comp("HingeJoint2D", useMotor=True, motor={"motorSpeed": 0, "maxMotorTorque": 20000}),
        comp("RandomRotation", RotSpeed=[130, -130, 170, -170]),
        comp("StorePos"),
        comp("FruitGenerator"),
    ], kids, position=[-5 * index, 1.8], active=False)


def ring(n, r, phase=90):
    return [(r * math.cos(math.radians(phase + 360 * i / n)), r * math.sin(math.radians(phase + 360 * i / n)))
            for i in range(n)]


SHAPES = [
    ring(2, 1.3, 0),                                  # 0: a pair (never drawn: see MixerScript)
    ring(3, 1.5),                                     # 1: ring of 3
    ring(4, 1.6, 45),                                 # 2: cross of 4
    ring(5, 1.75),                                    # 3: star of 5
    ring(6, 1.9),                                     # 4: ring of 6
]


def world_objects():
    knives = [S + "knife/knife_%d.svg" % i for i in range(9)]
    camera = obj("Main Camera", [
        comp("Camera", size=9.6, backgroundColor="#ffe3b3"),
        comp("CameraShaker"),
        comp("Animator", controller=ANIM + "camera.json"),
        sound("camera", volume=0.6),
    ], [
        obj("Background", [comp("SpriteRenderer", sprite=S + "bg.svg", sortingLayer=-10)]),
        obj("CoinCounter", [
            # Kinematic: it rides with the camera without its trigger being rebuilt at every move.
            comp("Rigidbody2D", bodyType="Kinematic", gravityScale=0),
            comp("BoxCollider2D", isTrigger=True, size=[1.3, 1.3]),
            comp("Animator", controller=ANIM + "counter.json"),
            comp("CoinScript", CoinSound={"template": "CoinSound"}),
        ], [
            obj("Count", [comp("Canvas", worldSpace=True, referenceResolution=[260, 110], sortingOrder=5),
                          text("0", 64, align="MiddleLeft"),
                          comp("Outline", effectColor="#00000088", effectDistance=[3, -3])],
                position=[1.9, 0]),
            obj("Icon", [comp("Canvas", worldSpace=True, referenceResolution=[120, 120], sortingOrder=5)],
                [obj("Picture", [rect(size=[96, 96]), comp("Image", sprite=S + "coin.svg", raycastTarget=False)])]),
        ], layer=COIN_LAYER, position=COUNTER),
    ], tag="MainCamera", position=CAMERA_MENU)

    knife = obj("Knife", [
        comp("SpriteRenderer", sprite=knives[0], sortingOrder=8),
        sound("throw", volume=0.8),
        comp("Rigidbody2D", bodyType="Kinematic", mass=0.8, gravityScale=0, angularDrag=0),
        comp("BoxCollider2D", isTrigger=True, size=[0.5, 2.3]),
        comp("TrignometricMovement", Distance=[0, 0.12, 0], MovementFrequency=[0, 4, 0]),
        comp("KnifeScript", Circle=S + "splash.svg", Vignette="Canvas/Vignette", Knifes=knives, Playable=0,
             classicFruit="Canvas/Menu/Title", arcadeFruit="Canvas/Menu/KnivesButton",
             relaxFruit="Canvas/Menu/TapHint", kniveSlice="Canvas/Menu/KnifeGameButton",
             policyBtn="Canvas/Menu/PolicyButton"),
    ], tag="Knife", position=[0, -2.5])

    sensor = obj("TopSensor", [comp("SpriteRenderer", sprite=S + "sensor.svg", sortingOrder=1),
                               comp("BoxCollider2D", isTrigger=True, size=[12, 0.6])],
                 tag="MainCamera", position=[0, 9.3])

    def plank(name, x, angle):
        return obj(name, [comp("SpriteRenderer", sprite=S + "plank.svg", sortingOrder=4),
                          comp("BoxCollider2D", size=[4.2, 0.36], friction=0.05)],
                   layer=KITCHEN_LAYER, position=[x, -2.9], rotation=angle)

    def wall(name, x):
        return obj(name, [comp("BoxCollider2D", size=[0.4, 30])], layer=KITCHEN_LAYER, position=[x, 0])

    fills = [obj("Layer%d" % i, [comp("SpriteRenderer", sprite=S + "mixer/fill_%d.svg" % i, sortingOrder=2)],
                 active=False) for i in range(1, 9)]
    kitchen = obj("Kitchen", [], [
        obj("Drink", [
            comp("SpriteRenderer", sprite=S + "drink/glass_0.svg", sortingOrder=6),
            comp("RandomDrinkSprite", DrinkGlass=[S + "drink/glass_%d.svg" % i for i in range(4)], coinCount=3,
                 Coin={"template": "Coin"}),
            comp("Animator", controller=ANIM + "drink.json"),
        ], [obj("Burst", [sound("burst", volume=0.8)])], active=False, position=DRINK, scale=0.8),
        obj("Mixer", [
            comp("BoxCollider2D", isTrigger=True, size=[2.6, 2.4], offset=[0, 0.2]),
            comp("MixerScript"),
            comp("Animator", controller=ANIM + "mixer.json"),
            sound("burst", volume=0.9),
        ], [
            obj("Fill", [], fills),
            obj("Blade", [comp("SpriteRenderer", sprite=S + "mixer/blade.svg", sortingOrder=1),
                          comp("Rotate", rotate=True, angle=-9)], position=[0, -1.4]),
            # The picture pops on every counted piece; the trigger region itself never changes size.
            obj("Jar", [comp("SpriteRenderer", sprite=S + "mixer/jar.svg", sortingOrder=3)]),
        ], layer=KITCHEN_LAYER, position=[0, -5.6], scale=0.8),
        obj("Base", [comp("SpriteRenderer", sprite=S + "mixer/base.svg", sortingOrder=4)],
            position=[0, -7.6], scale=0.8),
        plank("FunnelLeft", -3.55, -20.7),
        plank("FunnelRight", 3.55, 20.7),
        wall("WallLeft", -5.6),
        wall("WallRight", 5.6),
    ])
    storage = obj("FruitStorage", [comp("ExecuteInEdit")], [cluster(i, s) for i, s in enumerate(SHAPES)])
    manager = obj("GameManager", [comp("GameManager", Score="Canvas/Hud/Score", LevelText="Canvas/Hud/Badge/Level",
                                       LevelSlider="Canvas/Hud/Slider", FruitStorage="FruitStorage",
                                       LevComp="Canvas/Panels/LevelComplete", GameOver="Canvas/Panels/GameOver",
                                       ExitMen="Canvas/Panels/ExitMenu")])
    ads = obj("AdMobManager", [comp("AdMobManager", bannerAdId="juice-banner", interstitialAdId="juice-interstitial",
                                    rewardVideoAdId="juice-rewarded", appId="twinblade-juice", isDebug=False,
                                    isOnTop=False)])
    return [camera, manager, ads, storage, kitchen, knife, sensor]


# ---------------------------------------------------------------- UI

def hud():
    return obj("Hud", [stretch()], [
        obj("Badge", [rect((0.5, 1), size=[320, 120]), comp("Image", sprite=UI + "badge.svg", raycastTarget=False)],
            [label("Level", "LEVEL 1", 54, [0, 4], [300, 100])], position=[0, -100]),
        obj("Slider", [rect((0.5, 1), size=[700, 60]), comp("Image", sprite=UI + "slider_bg.svg", raycastTarget=False),
                       comp("Slider", fillRect="Canvas/Hud/Slider/Fill")],
            [obj("Fill", [rect((0, 0), (0, 1), (0, 0), pivot=(0, 0.5)),
                          comp("Image", sprite=UI + "slider_fill.svg", raycastTarget=False)])],
            position=[0, -205]),
        obj("Score", [rect((0.5, 1), size=[700, 150]), text("0", 120), comp("Outline", effectColor="#00000088", effectDistance=[4, -4])], position=[0, -330]),
    ])


def menu():
    def round_button(name, colour, icon, x, calls, caption, extra=()):
        return obj(name, [rect((0.5, 0), size=[300, 280])], [
            button("Button", "button_round_" + colour, [0, 40], [190, 190], calls, icon=icon, extra=extra),
            label("Caption", caption, 40, [0, -95], [300, 60]),
        ], position=[x, 300])

    title = obj("Title", [rect((0.5, 1), size=[900, 300])], [
        obj("Ribbon", [rect(size=[860, 172]), comp("Image", sprite=UI + "ribbon.svg", raycastTarget=False)]),
        label("Name", "JUICE SLICE", 104, [0, 10], [820, 150]),
    ], position=[0, -540])
    hint = obj("TapHint", [rect(size=[640, 150]),
                           comp("TrignometricScale", ScaleLimit=[0.06, 0.06, 0], ScaleFrequency=[5, 5, 0])], [
        obj("Hand", [rect(size=[110, 110]), comp("Image", sprite=UI + "icon_tap.svg", color="#7a3b12",
                                                 raycastTarget=False)], position=[-250, 0]),
        label("Text", "TAP TO PLAY", 72, [60, 0], [560, 120]),
    ], position=[0, 250])
    shop = obj("KnivesButton", [rect((0.5, 0), size=[300, 280])], [
        button("Button", "button_round_orange", [0, 40], [190, 190],
               [call("ButtonManager.KnifeCustomize")], icon="knife",
               extra=[comp("ButtonManager", KnifeSel="Canvas/KnifeMenu"), sound("click")]),
        label("Caption", "KNIVES", 40, [0, -95], [300, 60]),
    ], position=[-320, 300])
    game = round_button("KnifeGameButton", "blue", "target", 0,
                        [call("AudioSource.Play"), call("GameManager.Knive", target="GameManager")], "KNIFE HIT",
                        extra=[sound("click")])
    policy = round_button("PolicyButton", "green", "policy", 320,
                          [call("AudioSource.Play"), call("GameManager.Policy", target="GameManager")], "PRIVACY",
                          extra=[sound("click")])
    return obj("Menu", [stretch()], [title, hint, shop, game, policy])


def panel(name, title, info, buttons, sound_clip):
    return obj(name, [stretch(), comp("PanelGroup"), comp("Animator", controller=ANIM + "panel.json"),
                      sound(sound_clip, playOnAwake=True, volume=0.8)], [
        swallow(),
        obj("Board", [rect(size=[1000, 600]), comp("Image", sprite=UI + "panel_wide.svg", raycastTarget=False)]),
        obj("Ribbon", [rect(size=[820, 164]), comp("Image", sprite=UI + "ribbon.svg", raycastTarget=False)],
            [label("Title", title, 64, [0, 10], [700, 110])], position=[0, 300]),
        label("Info", info, 44, [0, 70], [860, 160], color="#5a3a22", outline=False, font="default"),
    ] + buttons, active=False)


def panels():
    level = panel("LevelComplete", "LEVEL COMPLETE!", "Juicy! The next level takes more fruit.", [
        button("NextLevel", "button_green", [215, -170], [420, 140], [call("ButtonManager.NextLevel")], "NEXT",
               icon="next", extra=[comp("ButtonManager")]),
        button("Menu", "button_blue", [-215, -170], [420, 140], [call("ButtonManager.nextNoThanks")], "MENU",
               icon="home", extra=[comp("ButtonManager")]),
    ], "levelup")
    over = panel("GameOver", "MISSED!", "Watch a video to keep your score and carry on.", [
        button("WatchVideo", "button_green", [215, -170], [420, 140], [call("ButtonManager.WatchVideo")], "REVIVE",
               icon="video", extra=[comp("ButtonManager")]),
        button("NoThanks", "button_grey", [-215, -170], [420, 140], [call("ButtonManager.NoThanks")], "NO THANKS",
               caption_size=46, extra=[comp("ButtonManager")]),
    ], "gameover")
    exit_menu = obj("ExitMenu", [stretch(), comp("Image", color=DIM), comp("Button", onClick=[])], [
        obj("Box", [rect(size=[1000, 560]), comp("Image", sprite=UI + "panel_wide.svg", raycastTarget=False),
                    comp("Animator", controller=ANIM + "pop.json")], [
            label("Question", "LEAVE THIS LEVEL?", 64, [0, 95], [860, 110], color="#5a3a22", outline=False),
            label("Note", "Your score starts again from 0.", 40, [0, 15], [860, 70], color="#5a3a22",
                  outline=False, font="default"),
            button("Yes", "button_red", [-215, -160], [420, 140], [call("ButtonManager.ExitYes")], "LEAVE",
                   extra=[comp("ButtonManager")]),
            button("No", "button_green", [215, -160], [420, 140], [call("ButtonManager.ExitNo")], "PLAY ON",
                   extra=[comp("ButtonManager")]),
        ]),
    ], active=False)
    return obj("Panels", [stretch(), sound("click")], [level, over, exit_menu])


def knife_menu():
    entries = []
    for i in range(9):
        kids = [obj("Picture", [rect(size=[48, 192]), comp("Image", sprite=S + "knife/knife_%d.svg" % i,
                                                            raycastTarget=False), sound("short")])]
        if i:
            kids.append(obj("Lock", [rect(size=[80, 80]), comp("Image", sprite=UI + "icon_lock.svg",
                                                                raycastTarget=False)], position=[62, -62]))
        entries.append(obj(str(i), [comp("Image", sprite=UI + "slot.svg"), comp("Button", onClick=[
            call("ButtonManager.KnifeSelect")]), comp("ButtonManager"), comp("KnifeSel"),
            comp("Outline", effectColor="#ffd23f", effectDistance=[9, -9]), sound("select")], kids))
    board = obj("Board", [stretch()], [
        obj("Panel", [rect(size=[920, 1220]), comp("Image", sprite=UI + "panel.svg", raycastTarget=False)],
            [label("Title", "KNIVES", 76, [0, 525], [600, 110], color="#5a3a22", outline=False)],
            position=[0, 40]),
        obj("Entries", [rect(size=[760, 760]), comp("GridLayout", cellSize=[240, 240], spacing=[20, 20], columns=3),
                        sound("unlock")], entries, position=[0, 10]),
        label("Message", "20 COINS EACH, OR WATCH A VIDEO", 38, [0, -440], [820, 70], color="#5a3a22",
              outline=False),
        obj("UnlockFx", [rect((0, 0), size=[400, 400]), comp("Image", sprite=UI + "star_burst.svg",
                                                             raycastTarget=False),
                         comp("Animator", controller=ANIM + "unlock.json")], active=False),
    ])
    return obj("KnifeMenu", [stretch(), comp("Animator", controller=ANIM + "knifemenu.json"),
                             comp("KnifeSelDeactive")], [
        swallow(),
        board,
        obj("Preview", [rect(size=[60, 240]), comp("Image", sprite=S + "knife/knife_0.svg", raycastTarget=False),
                        comp("TrignometricRotation", AngleLimit=[0, 0, 8], RotationFrequency=[0, 0, 2])],
            position=[-330, 560]),
        button("BackBTN", "button_round_red", [400, 600], [150, 150], [call("ButtonManager.KnifeCustomizeBack")],
               icon="close", extra=[comp("ButtonManager"), sound("click")]),
    ], active=False)


def canvas():
    vignette = obj("Vignette", [stretch(), comp("Image", sprite=UI + "vignette.svg", color="#ff2a2a",
                                                raycastTarget=False),
                                comp("Animator", controller=ANIM + "vignette.json"),
                                sound("miss", playOnAwake=True)], active=False)
    return obj("Canvas", [comp("Canvas", referenceResolution=[1080, 1920])],
               [hud(), menu(), vignette, panels(), knife_menu()])


# ---------------------------------------------------------------- templates and animations

def templates():
    coin = obj("Coin", [
        comp("SpriteRenderer", sprite=S + "coin_small.svg", sortingOrder=12),
        comp("Rigidbody2D", gravityScale=0),
        comp("CircleCollider2D", isTrigger=True, radius=0.3),
        comp("Animator", controller=ANIM + "coin.json"),
        comp("CoinDestroy"),
    ], tag="Coin", layer=COIN_LAYER)
    pickup = obj("CoinSound", [sound("coin", playOnAwake=True)])
    return {"Coin": coin, "CoinSound": pickup}


def animations():
    menu_pos, play_pos = CAMERA_MENU, [0, 0]
    counter_world = [COUNTER[0] + play_pos[0], COUNTER[1] + play_pos[1]]
    mid = [(DRINK[0] + counter_world[0]) / 2 + 1.5, (DRINK[1] + counter_world[1]) / 2]
    return {
        "camera": {
            "integers": {"Playable": 0},
            "initial": "Menu",
            "states": [
                {"name": "Menu", "tracks": [{"target": "position", "keys": [[0, menu_pos]]}],
                 "transitions": [{"to": "ToPlay", "when": [{"param": "Playable", "equals": 1}]}]},
                {"name": "ToPlay", "length": 0.6,
                 "tracks": [{"target": "position", "keys": [[0, menu_pos], [0.45, [0, 0.15]], [0.6, play_pos]]}],
                 "events": [{"time": 0, "call": "Play"}],
                 "transitions": [{"to": "ToMenu", "when": [{"param": "Playable", "equals": 0}]},
                                 {"to": "Play", "when": [{"end": True}]}]},
                {"name": "Play", "tracks": [{"target": "position", "keys": [[0, play_pos]]}],
                 "transitions": [{"to": "ToMenu", "when": [{"param": "Playable", "equals": 0}]}]},
                {"name": "ToMenu", "length": 0.6,
                 "tracks": [{"target": "position", "keys": [[0, play_pos], [0.6, menu_pos]]}],
                 "transitions": [{"to": "ToPlay", "when": [{"param": "Playable", "equals": 1}]},
                                 {"to": "Menu", "when": [{"end": True}]}]},
            ]},
        "mixer": {
            "triggers": ["FruitHit"], "initial": "Idle",
            "anyState": [{"to": "Hit", "when": [{"trigger": "FruitHit"}]}],
            "states": [
                {"name": "Idle"},
                {"name": "Hit", "length": 0.25,
                 "tracks": [{"target": "scale", "object": "Jar", "keys": [[0, [1, 1]], [0.08, [1.07, 0.95]], [0.25, [1, 1]]]}],
                 "transitions": [{"to": "Idle", "when": [{"end": True}]}]},
            ]},
        "counter": {
            "triggers": ["CoinCollected"], "initial": "Idle",
            "anyState": [{"to": "Pop", "when": [{"trigger": "CoinCollected"}]}],
            "states": [
                {"name": "Idle"},
                {"name": "Pop", "length": 0.25,
                 "tracks": [{"target": "scale", "object": "Icon", "keys": [[0, 1], [0.1, 1.35], [0.25, 1]]}],
                 "transitions": [{"to": "Idle", "when": [{"end": True}]}]},
            ]},
        "drink": {
            "initial": "Show",
            "states": [
                {"name": "Show", "length": 2.0,
                 "tracks": [{"target": "scale", "keys": [[0, 0.1], [0.25, 0.95], [0.4, 0.8], [1.6, 0.8], [1.9, 0]]}],
                 "events": [{"time": 0.45, "call": "Coins"}, {"time": 1.9, "call": "Deactive"}]},
            ]},
        "coin": {
            "initial": "Fly",
            "states": [
                {"name": "Fly", "length": 1.1,
                 "tracks": [{"target": "position", "keys": [[0, DRINK], [0.15, [DRINK[0] + 0.6, DRINK[1] + 1.2]],
                                                            [0.5, mid], [0.85, counter_world]]},
                            {"target": "scale", "keys": [[0, 0.4], [0.15, 1.2], [0.85, 0.9]]}],
                 "events": [{"time": 1.05, "call": "CoinDes"}]},
            ]},
        "label": {
            "initial": "Rise",
            "states": [
                {"name": "Rise", "length": 1.2,
                 "tracks": [{"target": "position", "object": "Text", "keys": [[0, [0, 0.4]], [1.2, [0, 1.8]]]},
                            {"target": "Text.color", "object": "Text",
                             "keys": [[0, [1, 1, 1, 1]], [0.7, [1, 1, 1, 1]], [1.2, [1, 1, 1, 0]]]}]},
            ]},
        "vignette": {
            "initial": "Flash",
            "states": [
                {"name": "Flash", "length": 0.7,
                 "tracks": [{"target": "Image.color", "keys": [[0, [1, 0.16, 0.16, 0]], [0.08, [1, 0.16, 0.16, 0.95]],
                                                               [0.7, [1, 0.16, 0.16, 0]]]}]},
            ]},
        "panel": {
            "initial": "Fade",
            "states": [
                # The shade fades in and the board pops up at full strength:
                # a board fading in with it would blend every one of its
                # pixels over the shade for the whole animation.
                {"name": "Fade", "length": 0.3,
                 "tracks": [{"target": "Image.color", "object": "Dim",
                             "keys": [[0, [0, 0, 0, 0]], [0.2, [0, 0, 0, 0.6]]]},
                            {"target": "scale", "object": "Board", "keys": [[0, 0.8], [0.2, 1.04], [0.3, 1]]},
                            {"target": "scale", "object": "Ribbon", "keys": [[0, 0.5], [0.25, 1.08], [0.3, 1]]}]},
            ]},
        "pop": {
            "initial": "Pop",
            "states": [
                {"name": "Pop", "length": 0.25,
                 "tracks": [{"target": "scale", "keys": [[0, 0.7], [0.18, 1.05], [0.25, 1]]}]},
            ]},
        "knifemenu": {
            "triggers": ["KnifeMenuBack"], "initial": "Open",
            "anyState": [{"to": "Close", "when": [{"trigger": "KnifeMenuBack"}]}],
            "states": [
                {"name": "Open", "length": 0.25,
                 "tracks": [{"target": "scale", "object": "Board", "keys": [[0, 0.6], [0.18, 1.04], [0.25, 1]]}]},
                {"name": "Close", "length": 0.2,
                 "tracks": [{"target": "scale", "object": "Board", "keys": [[0, 1], [0.2, 0.5]]}],
                 "events": [{"time": 0.19, "call": "Deact"}]},
            ]},
        "unlock": {
            "initial": "Burst",
            "states": [
                {"name": "Burst", "length": 0.8,
                 "tracks": [{"target": "scale", "keys": [[0, 0.2], [0.3, 1.2], [0.8, 1.5]]},
                            {"target": "rotation", "keys": [[0, 0], [0.8, 90]]},
                            {"target": "Image.color", "keys": [[0, [1, 0.9, 0.3, 1]], [0.8, [1, 0.9, 0.3, 0]]]}]},
            ]},
    }


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    scene = {"name": "juice",
             "physics": {"gravity": [0, -9.81],
                         "ignore": [[PIECE_LAYER, 0], [PIECE_LAYER, PIECE_LAYER], [COIN_LAYER, 0],
                                    [COIN_LAYER, PIECE_LAYER], [COIN_LAYER, KITCHEN_LAYER], [KITCHEN_LAYER, 0]]},
             "objects": world_objects() + [canvas()]}
    write("scenes/juice.json", scene)
    for name, t in templates().items():
        write("scenes/templates/%s.json" % name, t)
    for name, a in animations().items():
        write("assets/animations/juice/%s.json" % name, a)


if __name__ == "__main__":
    main()
