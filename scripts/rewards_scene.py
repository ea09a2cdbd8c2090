#!/usr/bin/env python3
"""Adds the reward objects to the knife-throw scene, additively: the timed
reward's widget, the calendar, its button and the reward messages become the
last children of Canvas/Menu (so that they show only with the menu), and the
daily calendar, the panels and the trophy sound the last root objects; the
timed reward's timer goes just before the Game Controller (see timed_rewards). The entry templates are written to scenes/templates/. Run it once on
a scene that has none of them (it refuses a second time)."""

import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENE = ROOT / "scenes" / "knife_throw.json"


def rect(pos=None, size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0]})
    else:
        r.update({"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot), "sizeDelta": list(size)})
    return r


def obj(name, components, children=None, pos=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = list(pos)
    o["components"] = components
    if children:
        o["children"] = children
    return o


def image(sprite, raycast=False, color=None):
    i = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    if color:
        i["color"] = color
    return i


def text(value, size, bold=True, color=None, outline=True):
    t = [{"type": "Text", "text": value, "fontSize": size, "font": "bold" if bold else "default"}]
    if color:
        t[0]["color"] = color
    if outline:
        t.append({"type": "Outline", "effectColor": "#00000099", "effectDistance": [3, -3]})
    return t


def click_sound():
    return {"target": "Sounds/Click", "call": "AudioSource.Play"}


def button(name, pos, size, sprite, label, icon=None, on_click=None, label_size=48):
    children = []
    if icon:
        children.append(obj("Icon", [rect(size=(80, 80)), image(icon)], pos=(-size[0] / 2 + 70, 4)))
    children.append(obj("Label", [rect(size=(size[0] - (120 if icon else 40), size[1] - 20))] + text(label, label_size),
                        pos=(40 if icon else 0, 4)))
    return obj(name, [rect(size=size), image(sprite, raycast=True),
                      {"type": "Button", "onClick": [click_sound()] + (on_click or [])}], children, pos=pos)


def message(name):
    """A reward message: a dimmed screen, the burst panel, the reward's picture, its text and OK."""
    return obj(name, [rect(stretch=True)], [
        obj("Dim", [rect(stretch=True), image("sprites/ui/dim.svg", raycast=True, color="#000000b0")], pos=(0, 0)),
        obj("Panel", [rect(size=(900, 900)), image("sprites/rewards/reward_message.svg")], [
            obj("Trophy", [rect(size=(150, 150)), image("sprites/ui/icon_trophy.svg")], pos=(0, 300)),
            obj("Picture", [rect(size=(200, 200)), image("sprites/ui/icon_coin.svg")], pos=(0, 90)),
            obj("Text", [rect(size=(760, 130))] + text("", 56, color="#5a3a22", outline=False), pos=(0, -180)),
            button("Close", (0, -330), (380, 120), "sprites/ui/button_green.svg", "OK"),
        ], pos=(0, 60)),
    ], active=False)


def menu_widgets():
    """Everything the menu shows, as the menu's last children, so that the menu's
    panel group hides it with the menu. The calendar is not modal: it leaves the
    menu's buttons below it free."""
    timed = obj("TimedReward", [rect(size=(420, 260), anchor=(0, 1), pivot=(0, 1)),
                                image("sprites/rewards/timer_plate.svg")], [
        obj("Gift", [rect(size=(110, 110)), image("sprites/ui/icon_gift.svg")], pos=(-130, 50)),
        obj("Info", [rect(size=(260, 90))] + text("", 52, color="#ffe066"), pos=(60, 50)),
        button("Claim", (0, -60), (370, 110), "sprites/ui/button_green.svg", "CLAIM", icon="sprites/ui/icon_video.svg",
               label_size=42),
    ], pos=(30, -30))
    calendar_button = obj("CalendarButton", [rect(size=(160, 160)),
                                             image("sprites/ui/button_round_orange.svg", raycast=True),
                                             {"type": "Button", "onClick": [click_sound(), {
                                                 "target": "DailyCalendar", "call": "DailyRewardsInterface.Open"}]}],
                          [obj("Icon", [rect(size=(90, 90)), image("sprites/ui/icon_calendar.svg")], pos=(0, 4)),
                           obj("Label", [rect(size=(220, 60))] + text("DAILY", 36), pos=(0, -110))],
                          pos=(-410, 60))
    calendar = obj("Calendar", [rect(stretch=True), {"type": "Canvas", "referenceResolution": [1080, 1920]}], [
        obj("Panel", [rect(size=(860, 900)), image("sprites/ui/panel.svg", raycast=True)], [
            obj("Title", [rect(size=(780, 100))] + text("DAILY REWARDS", 56), pos=(0, 383)),
            obj("Scroll", [rect(size=(820, 500)), {"type": "ScrollView", "content": "Canvas/Menu/Calendar/Panel/Scroll/Days"}], [
                obj("Days", [rect(size=(820, 500), anchor=(0.5, 1), pivot=(0.5, 1)),
                             {"type": "GridLayout", "cellSize": [190, 230], "spacing": [20, 20], "padding": [0, 6],
                              "columns": 4, "fitHeight": True}], pos=(0, 0)),
            ], pos=(0, 75)),
            obj("Due", [rect(size=(780, 80))] + text("", 46, color="#5a3a22", outline=False), pos=(0, -218)),
            obj("ClaimGo", [rect(size=(440, 120))], [
                button("Claim", (0, 0), (440, 120), "sprites/ui/button_green.svg", "CLAIM", icon="sprites/ui/icon_gift.svg")],
                pos=(0, -345)),
            obj("CloseGo", [rect(size=(440, 120))], [
                button("Close", (0, 0), (440, 120), "sprites/ui/button_red.svg", "CLOSE", icon="sprites/ui/icon_close.svg")],
                pos=(0, -345)),
        ], pos=(0, 260)),
    ])
    messages = obj("RewardMessages", [rect(stretch=True)], [
        message("TimedMessage"),
        obj("TimedList", [rect(stretch=True)], [
            obj("Dim", [rect(stretch=True), image("sprites/ui/dim.svg", raycast=True, color="#000000b0")], pos=(0, 0)),
            obj("Panel", [rect(size=(900, 1000)), image("sprites/ui/panel.svg")], [
                obj("Title", [rect(size=(800, 110))] + text("PICK A REWARD", 60), pos=(0, 418)),
                obj("Scroll", [rect(size=(820, 760)), {"type": "ScrollView", "content": "Canvas/Menu/RewardMessages/TimedList/Panel/Scroll/Entries"}], [
                    obj("Entries", [rect(size=(820, 760), anchor=(0.5, 1), pivot=(0.5, 1)),
                                    {"type": "GridLayout", "cellSize": [250, 280], "spacing": [20, 20], "columns": 3,
                                     "fitHeight": True}], pos=(0, 0))], pos=(0, -40)),
            ], pos=(0, 40)),
        ], active=False),
        message("DailyMessage"),
    ])
    return [timed, calendar_button, calendar, messages]


def coin(amount):
    return {"unit": "Coins", "reward": amount, "sprite": "sprites/ui/icon_coin.svg"}


def roots():
    timers = [
        obj("DailyRewards", [{"type": "DailyRewards", "keepOpen": False,
                               "rewards": [coin(a) for a in (5, 10, 15, 20, 30, 40, 100)]}]),
        obj("RewardListeners", [{"type": "TimedRewardsListener"}, {"type": "DailyRewardsListener"}]),
        obj("InterstitialSchedule", [{"type": "Chartboost_Manager", "showCBInterstitialAfterXGO": 3}]),
        # Its ids come from the settings' adsManager block (placeholders by default).
        obj("StandaloneAds", [{"type": "AdsManager", "isDebug": False, "isOnTop": False}]),
        obj("RewardSounds", [], [obj("Trophy", [{"type": "AudioSource", "clip": "sounds/rewards/trophy.json"}])]),
    ]
    m = "Canvas/Menu/RewardMessages/"
    timed_panel = obj("TimedRewardPanel", [{
        "type": "TimedRewardsInterface", "canvas": "Canvas/Menu/TimedReward",
        "buttonClaim": "Canvas/Menu/TimedReward/Claim", "textInfo": "Canvas/Menu/TimedReward/Info",
        "panelReward": m + "TimedMessage", "textReward": m + "TimedMessage/Panel/Text",
        "buttonCloseReward": m + "TimedMessage/Panel/Close", "imageRewardMessage": m + "TimedMessage/Panel/Picture",
        "panelAvailableRewards": m + "TimedList", "rewardPrefab": {"template": "TimedRewardEntry"},
        "rewardsGroup": m + "TimedList/Panel/Scroll/Entries", "scrollRect": m + "TimedList/Panel/Scroll",
        "trophySound": "RewardSounds/Trophy"}])
    c = "Canvas/Menu/Calendar/Panel/"
    calendar_panel = obj("DailyCalendar", [{
        "type": "DailyRewardsInterface", "canvas": "Canvas/Menu/Calendar",
        "dailyRewardPrefab": {"template": "DailyRewardEntry"},
        "panelReward": m + "DailyMessage", "textReward": m + "DailyMessage/Panel/Text",
        "buttonCloseReward": m + "DailyMessage/Panel/Close",
        "buttonClaimGo": c + "ClaimGo", "buttonCloseGo": c + "CloseGo",
        "buttonClaim": c + "ClaimGo/Claim", "buttonClose": c + "CloseGo/Close",
        "textTimeDue": c + "Due", "dailyRewardsGroup": c + "Scroll/Days", "scrollRect": c + "Scroll",
        "imageReward": m + "DailyMessage/Panel/Picture", "trophySound": "RewardSounds/Trophy"}])
    return timers + [timed_panel, calendar_panel]


def timed_rewards():
    """The countdown saves its start in every frame; placed before the Game
    Controller it takes its step before the controller's, so that the
    DeletePrefs switch still leaves nothing saved at the end of a frame."""
    return obj("TimedRewards", [{"type": "TimedRewards", "maxTime": 900, "rewards": [coin(25)]}])


def templates():
    day = obj("DailyRewardEntry", [rect(size=(190, 230)), image("sprites/rewards/day_available.svg"), {
        "type": "DailyRewardUI", "showRewardName": False, "textDay": "DailyRewardEntry/Day",
        "textReward": "DailyRewardEntry/Amount", "imageRewardBackground": "DailyRewardEntry",
        "imageReward": "DailyRewardEntry/Picture", "colorClaim": "#ffffff",
        "stateSprites": ["sprites/rewards/day_today.svg", "sprites/rewards/day_locked.svg",
                         "sprites/rewards/day_claimed.svg"]}], [
        obj("Day", [rect(size=(180, 50))] + text("", 32), pos=(0, 88)),
        obj("Picture", [rect(size=(90, 90)), image("sprites/ui/icon_coin.svg")], pos=(0, 10)),
        obj("Amount", [rect(size=(180, 50))] + text("", 40, color="#5a3a22", outline=False), pos=(0, -70)),
    ])
    entry = obj("TimedRewardEntry", [rect(size=(250, 280)), image("sprites/ui/slot.svg", raycast=True),
                                     {"type": "Button"},
                                     {"type": "TimedRewardUI", "textReward": "TimedRewardEntry/Amount",
                                      "textUnit": "TimedRewardEntry/Unit", "imageReward": "TimedRewardEntry/Picture",
                                      "button": "TimedRewardEntry"}], [
        obj("Picture", [rect(size=(110, 110)), image("sprites/ui/icon_coin.svg")], pos=(0, 40)),
        obj("Amount", [rect(size=(230, 60))] + text("", 44), pos=(0, -50)),
        obj("Unit", [rect(size=(230, 50))] + text("", 32), pos=(0, -100)),
    ])
    return {"DailyRewardEntry": day, "TimedRewardEntry": entry}


def main():
    scene = json.loads(SCENE.read_text())
    names = {o["name"] for o in scene["objects"]}
    if "TimedRewards" in names:
        sys.exit("rewards_scene.py: the scene has the reward objects already")
    menu = next(c for c in next(o for o in scene["objects"] if o["name"] == "Canvas")["children"] if c["name"] == "Menu")
    menu["children"].extend(menu_widgets())
    controller = next(i for i, o in enumerate(scene["objects"]) if o["name"] == "Game Controller")
    scene["objects"].insert(controller, timed_rewards())
    scene["objects"].extend(roots())
    SCENE.write_text(json.dumps(scene, indent=1) + "\n")
    for name, t in templates().items():
        (ROOT / "scenes" / "templates" / (name + ".json")).write_text(json.dumps(t, indent=1) + "\n")


if __name__ == "__main__":
    main()
