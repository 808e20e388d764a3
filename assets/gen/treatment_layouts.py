#!/usr/bin/env python3
"""Writes the treatment and selection layouts under assets/layouts/ from the tables below.

Run it by hand after changing a table: python3 assets/gen/treatment_layouts.py
The written files are committed; the build only checks and copies them.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "layouts")
DESIGN = [640, 1136]


def write(rel, doc):
    path = os.path.join(OUT, rel + ".layout.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def node(kind, name, **props):
    out = {"type": kind, "name": name}
    for key, value in props.items():
        out[key] = value
    return out


def sprite(name, frame, **props):
    return node("Sprite", name, image={"frame": frame}, **props)


def marker(**props):
    """The empty picture a hint arrow stands on."""
    return node("ImageView", "obj_tishi", anchor=[0.5, 0], **props)


# --- Patients --------------------------------------------------------------------------

# name, eyeball colour, closed-lid skin, brow colour
PATIENTS = [
    ("Role1Girl", "blue", "skin", "brown"),
    ("Role2Primitive", "brown", "tan", "dark"),
    ("Role3Sor", "purple", "skin", "white"),
    ("Role4Teacher", "green", "skin", "dark"),
    ("Role5Atd", "blue", "skin", "gold"),
    ("Role6Alien", "pink", "alien", "green"),
]

EYE_L, EYE_R = [100, 100], [300, 100]      # eye centres inside role_eyes (400 x 200)
BROW_Y = 105                               # brows above the eyes, in role_head
HOME = {
    "role_head": {"rotation": 0, "scale": 1},
    "role_head/role_mouth": {"frame": "mouth_idle.png"},
    "role_head/role_brow_left": {"position": [-100, BROW_Y], "rotation": 0},
    "role_head/role_brow_right": {"position": [100, BROW_Y], "rotation": 0},
    "role_head/role_cheeks": {"opacity": 170},
    "role_head/role_tear_left": {"visible": False, "position": [-125, -60], "opacity": 255},
    "role_head/role_tear_right": {"visible": False, "position": [125, -60], "opacity": 255},
    "role_head/role_eyes/eye_socket_left": {"scale": [1, 1]},
    "role_head/role_eyes/eye_socket_right": {"scale": [1, 1]},
    "role_head/role_eyes/role_eyes_open": {"position": [0, 0]},
}


def state(**changes):
    """The home face with some tracks changed; keys use '.' for '/' and '__' for the property."""
    out = {track: dict(values) for track, values in HOME.items()}
    for key, value in changes.items():
        track, prop = key.rsplit("__", 1)
        out[track.replace(".", "/")][prop] = value
    return out


def brows(dy, tilt):
    """Brows raised by dy; tilt > 0 lifts their inner ends (worried), < 0 lowers them (cross)."""
    return {"role_head.role_brow_left__position": [-100, BROW_Y + dy], "role_head.role_brow_left__rotation": -tilt,
            "role_head.role_brow_right__position": [100, BROW_Y + dy], "role_head.role_brow_right__rotation": tilt}


def stretched(wide):
    """Eyes held open: sockets taller, lids lifted, brows high."""
    return dict(brows(30 * wide, 6 * wide), **{
        "role_head.role_mouth__frame": "mouth_stretch.png",
        "role_head.role_eyes.eye_socket_left__scale": [1 + 0.12 * wide, 1 + 0.3 * wide],
        "role_head.role_eyes.eye_socket_right__scale": [1 + 0.12 * wide, 1 + 0.3 * wide],
        "role_head.role_eyes.role_eyes_open__position": [0, 22 * wide]})


SMILE = dict(brows(12, -4), **{"role_head.role_mouth__frame": "mouth_smile.png", "role_head.role_cheeks__opacity": 255})
FEAR = dict(brows(22, 12), **{"role_head.role_mouth__frame": "mouth_fear.png",
                              "role_head.role_eyes.eye_socket_left__scale": [1.08, 1.1],
                              "role_head.role_eyes.eye_socket_right__scale": [1.08, 1.1]})
CRY = dict(brows(8, 14), **{"role_head.role_mouth__frame": "mouth_cry.png", "role_head.role_cheeks__opacity": 255})
UNHAPPY = dict(brows(-6, -12), **{"role_head.role_mouth__frame": "mouth_unhappy.png"})


def tears(y, opacity):
    return {"role_head.role_tear_left__visible": True, "role_head.role_tear_right__visible": True,
            "role_head.role_tear_left__position": [-125, y], "role_head.role_tear_right__position": [125, y],
            "role_head.role_tear_left__opacity": opacity, "role_head.role_tear_right__opacity": opacity}


# name, start, end, keys: (frame offset, state); a range holds every track at its start.
EMOTIONS = [
    ("idle", 0, 60, [(0, state()), (30, state(role_head__rotation=-1.5)), (60, state())]),
    ("smile", 70, 130, [(0, state(**SMILE)), (15, state(role_head__scale=1.04, **SMILE)),
                        (30, state(role_head__rotation=2, **SMILE)), (45, state(role_head__rotation=-2, **SMILE)),
                        (60, state(**SMILE))]),
    ("fear", 140, 200, [(0, state()), (8, state(**FEAR))]
     + [(8 + 6 * i, state(role_head__rotation=(2 if i % 2 else -2), **FEAR)) for i in range(1, 8)]
     + [(60, state(**FEAR))]),
    ("cry", 210, 270, [(0, state(**dict(CRY, **tears(-60, 255)))),
                       (30, state(role_head__rotation=-2, **dict(CRY, **tears(-150, 255)))),
                       (60, state(**dict(CRY, **tears(-230, 0))))]),
    ("unhappy", 280, 340, [(0, state(**UNHAPPY)), (20, state(role_head__rotation=-3, **UNHAPPY)),
                           (40, state(role_head__rotation=3, **UNHAPPY)), (60, state(**UNHAPPY))]),
    ("stretcheyes", 350, 380, [(0, state()), (30, state(**stretched(1)))]),
    ("keepstretch", 390, 420, [(0, state(**stretched(1))), (15, state(**stretched(0.93))), (30, state(**stretched(1)))]),
    ("restoreeyes", 430, 460, [(0, state(**stretched(1))), (30, state())]),
]


def emotion_timeline():
    tracks = {}
    for _, start, _, keys in EMOTIONS:
        for offset, face in keys:
            for track, values in face.items():
                for prop, value in values.items():
                    tracks.setdefault((track, prop), []).append({"frame": start + offset, "value": value})
    return {
        "duration": EMOTIONS[-1][2],
        "animations": [{"name": n, "start": s, "end": e} for n, s, e, _ in EMOTIONS],
        "tracks": [{"node": t, "property": p, "keys": k} for (t, p), k in tracks.items()],
    }


def eye_pair(prefix, frame, y_shift=0, flip_left=True):
    left = sprite(prefix + "_left", frame, position=[EYE_L[0], EYE_L[1] + y_shift], flipX=flip_left)
    right = sprite(prefix + "_right", frame, position=[EYE_R[0], EYE_R[1] + y_shift])
    return [left, right]


def patient(name, iris, lid, brow):
    eyes = node("Node", "role_eyes", size=[400, 200], anchor=[0.5, 0.5], position=[0, 0], children=[
        node("Node", "role_eyes_yanying", zOrder=-1),
        sprite("eye_socket_left", "eye_socket.png", position=EYE_L),
        sprite("eye_socket_right", "eye_socket.png", position=EYE_R),
        sprite("eyeball_left", "eyeball_%s.png" % iris, position=EYE_L),
        sprite("eyeball_right", "eyeball_%s.png" % iris, position=EYE_R),
        node("Node", "eye_big_left", position=EYE_L),
        node("Node", "eye_big_right", position=EYE_R),
        node("Node", "role_eyes_open", children=eye_pair("lid_open", "lid_open.png", 25)),
        node("Node", "Eyes_Blink", visible=False, children=eye_pair("lid_closed", "lid_closed_%s.png" % lid)),
    ])
    head = node("Node", "role_head", positionPercent=[0.5, 0.6], children=[
        node("Sprite", "role_face", image={"file": "ImgRes/role/%s.png" % name}, position=[0, -50], zOrder=-5),
        sprite("role_cheeks", "role_cheeks.png", position=[0, -92], zOrder=-4, opacity=170),
        eyes,
        sprite("role_mouth", "mouth_idle.png", position=[0, -170], zOrder=2),
        sprite("role_brow_left", "brow_%s.png" % brow, position=[-100, BROW_Y], zOrder=3),
        sprite("role_brow_right", "brow_%s.png" % brow, position=[100, BROW_Y], zOrder=3, flipX=True),
        sprite("role_tear_left", "role_tear.png", position=[-125, -60], zOrder=4, visible=False),
        sprite("role_tear_right", "role_tear.png", position=[125, -60], zOrder=4, visible=False),
        node("Panel", "Panel_Eyes_Hit", size=[420, 200], anchor=[0.5, 0.5], position=[0, 0], zOrder=6,
             children=[marker(position=[210, 170])]),
    ])
    return {
        "version": 1, "type": "Node", "name": "UI" + name, "designSize": DESIGN,
        "spriteSheets": ["ImgRes/Role.plist", "ImgRes/Dialog.plist"],
        "children": [
            node("Sprite", "role_bg", image={"file": "ImgRes/role/role_bg.png"}, positionPercent=[0.5, 0.5]),
            head,
            node("Panel", "Panel_Tishi", sizePercent=[1, 1], anchor=[0, 0], zOrder=4),
            node("Node", "Prop_Bar", zOrder=5, children=[
                sprite("Img_PropBar", "prop_bar_bg.png", position=[320, 105])]),
            node("Button", "Button_Left", normal={"frame": "pub_btn_left.png"}, position=[44, 100], scale=0.72,
                 touchEnabled=True, zOrder=6),
            node("Button", "Button_Right", normal={"frame": "pub_btn_right.png"}, position=[596, 100], scale=0.72,
                 touchEnabled=True, zOrder=6),
        ],
        "timeline": emotion_timeline(),
    }


def menu():
    return {
        "version": 1, "type": "Node", "name": "UIMenu", "designSize": DESIGN,
        "spriteSheets": ["ImgRes/Role.plist", "ImgRes/Dialog.plist"],
        "children": [
            node("Button", "Button_Home", normal={"frame": "pub_btn_home.png"}, positionPercent=[0.1, 0.945],
                 touchEnabled=True),
            node("Button", "Button_Huli", normal={"frame": "menu_huli.png"}, positionPercent=[0.9, 0.945],
                 touchEnabled=True),
        ],
    }


# --- Selection map ---------------------------------------------------------------------

# Head places on the map, as fractions of the screen (N = 1..6, the path winds upward).
SLOTS = [(150, 940), (470, 800), (160, 660), (480, 520), (170, 380), (450, 230)]


def percent(x, y_from_top):
    return [round(x / 640.0, 4), round(1 - y_from_top / 1136.0, 4)]


def digits(name, text, scale, **props):
    return node("TextAtlas", name, text=text, atlas="ImgRes/zs_num.png", itemSize=[47, 61], startChar="/",
                scale=scale, **props)


def select_role():
    children = [node("Sprite", "Img_Bg", image={"file": "ImgRes/select/select_bg.png"}, positionPercent=[0.5, 0.5])]
    for n, (x, y) in enumerate(SLOTS, start=1):
        side = 1 if x < 320 else -1
        children.append(node("ImageView", "Img_Stage_%d" % n, image={"frame": "select_gk_0.png"},
                             positionPercent=percent(x + 118 * side, y + 52), zOrder=1, children=[
                                 sprite("Number", "select_number.png", position=[86, 86], children=[
                                     digits("Text_Number", str(n), 0.5, positionPercent=[0.5, 0.5])])]))
        children.append(node("ImageView", "Img_Head_%d" % n, image={"frame": "select_rw_%d.png" % n},
                             positionPercent=percent(x, y), zOrder=2))
    ufo_x, ufo_y = SLOTS[5]
    children += [
        node("Panel", "Panel_Lock", size=[230, 230], anchor=[0.5, 0.5], positionPercent=percent(ufo_x, ufo_y),
             touchEnabled=True, zOrder=3, children=[
                 sprite("Sprite_Ufo", "select_ufo.png", position=[115, 130]),
                 sprite("Sprite_UfoLock", "select_lock.png", position=[190, 60], scale=0.8),
                 sprite("Sprite_UfoGem", "pub_gem.png", position=[62, 20], scale=0.8),
                 digits("Text_UfoPrice", "900", 0.62, position=[122, 20])]),
        node("Button", "Button_Home", normal={"frame": "pub_btn_home.png"}, positionPercent=[0.1, 0.945],
             touchEnabled=True, zOrder=4),
        node("ImageView", "Img_Gold", image={"frame": "select_gold.png"}, positionPercent=[0.79, 0.945], zOrder=4,
             children=[node("TextBMFont", "Text_Gold", text="0", font="font/fnt_mirabel1.fnt", position=[140, 40])]),
        node("Button", "Button_Mini", normal={"frame": "select_btn_mini.png"}, position=[556, 84],
             touchEnabled=True, zOrder=4, children=[
                 sprite("Sprite_Mini", "pt_an_mini_en.png", positionPercent=[0.5, 1.12])]),
        node("Panel", "Panel_Notice", sizePercent=[1, 1], anchor=[0, 0], backgroundColor=[0, 0, 0], opacity=0,
             cascadeOpacity=False, zOrder=8),
        node("Sprite", "Sprite_RoleKuang", image={"frame": "select_kuang.png"}, anchor=[0.5, 0],
             positionPercent=[0.5, 1.0], zOrder=9, children=[
                 node("ImageView", "Img_Role", image={"frame": "role_1.png"}, position=[80, 172], scale=0.85)]),
    ]
    return {"version": 1, "type": "Node", "name": "SelectRole", "designSize": DESIGN,
            "spriteSheets": ["ImgRes/SelectRole.plist", "ImgRes/Dialog.plist"], "children": children}


def main():
    for row in PATIENTS:
        write("UI" + row[0], patient(*row))
    write("UIMenu", menu())
    write("SelectRole", select_role())


if __name__ == "__main__":
    main()
