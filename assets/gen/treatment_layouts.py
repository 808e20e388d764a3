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

# name, eyeball colour, closed-lid skin, brow colour, cheeks
PATIENTS = [
    ("Role1Girl", "blue", "skin", "brown", "role_cheeks.png"),
    ("Role2Primitive", "brown", "tan", "dark", "role_cheeks.png"),
    ("Role3Sor", "purple", "skin", "white", "role_cheeks.png"),
    ("Role4Teacher", "green", "skin", "dark", "role_cheeks.png"),
    ("Role5Atd", "blue", "skin", "gold", "role_cheeks.png"),
    ("Role6Alien", "pink", "alien", "green", "role_cheeks_alien.png"),
]

EYE_L, EYE_R = [100, 100], [300, 100]      # eye centres inside role_eyes (400 x 200)
BROW_Y = 105                               # brows above the eyes, in role_pose
# The face moves as a whole by translation only: role_pose carries every part, and
# rotating or scaling the large face picture would leave the software renderer's blit path.
POSE = "role_head/role_pose"
HOME = {
    "pose": {"position": [0, 0]},
    "role_mouth": {"frame": "mouth_idle.png"},
    "role_brow_left": {"position": [-100, BROW_Y], "rotation": 0},
    "role_brow_right": {"position": [100, BROW_Y], "rotation": 0},
    "role_cheeks": {"opacity": 170},
    "role_tear_left": {"visible": False, "position": [-125, -60], "opacity": 255},
    "role_tear_right": {"visible": False, "position": [125, -60], "opacity": 255},
    "role_eyes/eye_socket_left": {"scale": [1, 1]},
    "role_eyes/eye_socket_right": {"scale": [1, 1]},
    "role_eyes/role_eyes_open": {"position": [0, 0]},
}


def track_path(track):
    """A HOME track name as a timeline node path."""
    return POSE if track == "pose" else POSE + "/" + track


def state(**changes):
    """The home face with some tracks changed; keys use '.' for '/' and '__' for the property."""
    out = {track: dict(values) for track, values in HOME.items()}
    for key, value in changes.items():
        track, prop = key.rsplit("__", 1)
        out[track.replace(".", "/")][prop] = value
    return out


def bob(x, y):
    """The whole face shifted by (x, y) design pixels."""
    return {"pose__position": [x, y]}


def brows(dy, tilt):
    """Brows raised by dy; tilt > 0 lifts their inner ends (worried), < 0 lowers them (cross)."""
    return {"role_brow_left__position": [-100, BROW_Y + dy], "role_brow_left__rotation": -tilt,
            "role_brow_right__position": [100, BROW_Y + dy], "role_brow_right__rotation": tilt}


def stretched(wide):
    """Eyes held open: sockets taller, lids lifted, brows high."""
    return dict(brows(30 * wide, 6 * wide), **{
        "role_mouth__frame": "mouth_stretch.png",
        "role_eyes.eye_socket_left__scale": [1 + 0.12 * wide, 1 + 0.3 * wide],
        "role_eyes.eye_socket_right__scale": [1 + 0.12 * wide, 1 + 0.3 * wide],
        "role_eyes.role_eyes_open__position": [0, 22 * wide]})


SMILE = dict(brows(12, -4), **{"role_mouth__frame": "mouth_smile.png", "role_cheeks__opacity": 255})
FEAR = dict(brows(22, 12), **{"role_mouth__frame": "mouth_fear.png",
                              "role_eyes.eye_socket_left__scale": [1.08, 1.1],
                              "role_eyes.eye_socket_right__scale": [1.08, 1.1]})
CRY = dict(brows(8, 14), **{"role_mouth__frame": "mouth_cry.png", "role_cheeks__opacity": 255})
UNHAPPY = dict(brows(-6, -12), **{"role_mouth__frame": "mouth_unhappy.png"})


def tears(y, opacity):
    return {"role_tear_left__visible": True, "role_tear_right__visible": True,
            "role_tear_left__position": [-125, y], "role_tear_right__position": [125, y],
            "role_tear_left__opacity": opacity, "role_tear_right__opacity": opacity}


# name, start, end, keys: (frame offset, state); a range holds every track at its start.
EMOTIONS = [
    ("idle", 0, 60, [(0, state()), (30, state(**bob(0, 4))), (60, state())]),
    ("smile", 70, 130, [(0, state(**SMILE)), (15, state(**dict(SMILE, **bob(0, 10)))),
                        (30, state(**dict(SMILE, **bob(6, 2)))), (45, state(**dict(SMILE, **bob(-6, 2)))),
                        (60, state(**SMILE))]),
    ("fear", 140, 200, [(0, state()), (8, state(**FEAR))]
     + [(8 + 6 * i, state(**dict(FEAR, **bob(5 if i % 2 else -5, -3)))) for i in range(1, 8)]
     + [(60, state(**FEAR))]),
    ("cry", 210, 270, [(0, state(**dict(CRY, **tears(-60, 255)))),
                       (30, state(**dict(CRY, **tears(-150, 255), **bob(-4, -8)))),
                       (60, state(**dict(CRY, **tears(-230, 0))))]),
    ("unhappy", 280, 340, [(0, state(**UNHAPPY)), (20, state(**dict(UNHAPPY, **bob(-9, -2)))),
                           (40, state(**dict(UNHAPPY, **bob(9, -2)))), (60, state(**UNHAPPY))]),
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
                    tracks.setdefault((track_path(track), prop), []).append({"frame": start + offset, "value": value})
    return {
        "duration": EMOTIONS[-1][2],
        "animations": [{"name": n, "start": s, "end": e} for n, s, e, _ in EMOTIONS],
        "tracks": [{"node": t, "property": p, "keys": k} for (t, p), k in tracks.items()],
    }


def eye_pair(prefix, frame, y_shift=0, flip_left=True):
    left = sprite(prefix + "_left", frame, position=[EYE_L[0], EYE_L[1] + y_shift], flipX=flip_left)
    right = sprite(prefix + "_right", frame, position=[EYE_R[0], EYE_R[1] + y_shift])
    return [left, right]


def patient(name, iris, lid, brow, cheeks):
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
    pose = node("Node", "role_pose", children=[
        node("Sprite", "role_face", image={"file": "ImgRes/role/%s.png" % name}, position=[0, -50], zOrder=-5),
        sprite("role_cheeks", cheeks, position=[0, -92], zOrder=-4, opacity=170),
        eyes,
        sprite("role_mouth", "mouth_idle.png", position=[0, -170], zOrder=2),
        sprite("role_brow_left", "brow_%s.png" % brow, position=[-100, BROW_Y], zOrder=3),
        sprite("role_brow_right", "brow_%s.png" % brow, position=[100, BROW_Y], zOrder=3, flipX=True),
        sprite("role_tear_left", "role_tear.png", position=[-125, -60], zOrder=4, visible=False),
        sprite("role_tear_right", "role_tear.png", position=[125, -60], zOrder=4, visible=False),
        node("Panel", "Panel_Eyes_Hit", size=[420, 200], anchor=[0.5, 0.5], position=[0, 0], zOrder=6,
             children=[marker(position=[210, 170])]),
    ])
    head = node("Node", "role_head", positionPercent=[0.5, 0.6], children=[pose])
    return {
        "version": 1, "type": "Node", "name": "UI" + name, "designSize": DESIGN,
        "spriteSheets": ["ImgRes/Role.plist", "ImgRes/Dialog.plist"],
        "children": [
            node("Sprite", "role_bg", image={"file": "ImgRes/role/role_bg.png"}, positionPercent=[0.5, 0.5]),
            head,
            node("Panel", "Panel_Tishi", sizePercent=[1, 1], anchor=[0, 0], zOrder=4),
            # The page buttons ride in the bar, so they go when the bar is hidden for the result.
            node("Node", "Prop_Bar", zOrder=5, children=[
                sprite("Img_PropBar", "prop_bar_bg.png", position=[320, 105], zOrder=-1),
                node("Button", "Button_Left", normal={"frame": "pub_btn_left.png"}, position=[44, 100], scale=0.72,
                     touchEnabled=True, zOrder=2),
                node("Button", "Button_Right", normal={"frame": "pub_btn_right.png"}, position=[596, 100],
                     scale=0.72, touchEnabled=True, zOrder=2)]),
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
# How far each stage star sits beside its head; the last one clears the UFO's saucer.
STAR_OFFSETS = [118, 118, 118, 118, 118, 160]


def percent(x, y_from_top):
    return [round(x / 640.0, 4), round(1 - y_from_top / 1136.0, 4)]


def digits(name, text, scale, **props):
    return node("TextAtlas", name, text=text, atlas="ImgRes/zs_num.png", itemSize=[47, 61], startChar="/",
                scale=scale, **props)


def select_role():
    children = [node("Sprite", "Img_Bg", image={"file": "ImgRes/select/select_bg.png"}, positionPercent=[0.5, 0.5])]
    for n, ((x, y), offset) in enumerate(zip(SLOTS, STAR_OFFSETS), start=1):
        side = 1 if x < 320 else -1
        children.append(node("ImageView", "Img_Stage_%d" % n, image={"frame": "select_gk_0.png"},
                             positionPercent=percent(x + offset * side, y + 52), zOrder=1, children=[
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
                 node("ImageView", "Img_Role", image={"frame": "role_1.png"}, position=[78, 176], scale=0.8)]),
    ]
    return {"version": 1, "type": "Node", "name": "SelectRole", "designSize": DESIGN,
            "spriteSheets": ["ImgRes/SelectRole.plist", "ImgRes/Dialog.plist"], "children": children}


# --- Tool bars ---------------------------------------------------------------------------

ICON_X = [130, 257, 383, 510]
# Per patient, the three variants: (page 0 tools, page 1 tools); a name ending in "*" is
# locked until bought.
BARS = {
    "Role1Girl": [("zhijin yys qdg sj", "sdt jmg"), ("xyy yys nz mq", "fb yt fdj"), ("xyy yys nz mq", "pgj mt yanying jjm*")],
    "Role2Primitive": [("zhijin yg sj bd", "sdt xyy"), ("zhijin mq nz qdg", "jdq pw fdj yanying"), ("yys yg fb xdq", "zhijin yt mb mt")],
    "Role3Sor": [("yt yys zhijin jmg", "sdt pw"), ("bd nz xyy yg", "qdg sj fdj mt"), ("mq yt fb jdq", "zhijin xdq jjm mb")],
    "Role4Teacher": [("yt zhijin yys fb", "sdt pw"), ("yt bd mq jmg", "xyy qdg* fdj yanying"), ("yt nz sj yg", "xdq jdq mb pgj")],
    "Role5Atd": [("yys yt zhijin pw", "sdt jmg"), ("xyy yt mq bd", "fb qdg fdj pgj"), ("zhijin nz yg sj", "jdq xdq mb yanying")],
    "Role6Alien": [("jmg sdt yys qdg", "zhijin sj"), ("mq nz bd yg", "pw xyy fdj mt"), ("jmg fb jdq xdq", "yt zhijin mb jjm")],
}
# The vision-test frame gives way to the glasses once the test is over: the glasses wait,
# hidden, in its place.
HIDDEN_BESIDE = {"pgj": "yj"}


def icon(tool, x, locked, visible=True):
    name = "dj_" + tool
    inner = [node("ImageView", "Img_Icon", image={"frame": name + ".png"}, position=[60, 60]),
             node("Node", "A_" + name, position=[60, 60], anchor=[0.5, 0.5], scale=0.75)]
    if locked:
        inner.append(node("Panel", "Panel_Lock", size=[120, 120], anchor=[0.5, 0.5], position=[60, 60], children=[
            node("ImageView", "Img_Lock", image={"frame": "prop_lock.png"}, position=[60, 60])]))
    extra = {} if visible else {"visible": False}
    return node("Panel", name, size=[120, 120], anchor=[0.5, 0.5], position=[x, 0], touchEnabled=True, **extra, children=[
        node("Panel", "Panel_Scale", size=[120, 120], anchor=[0.5, 0.5], position=[60, 60], scale=0.8,
             children=inner)])


def tool_bar(role, variant, pages):
    icons = []
    for page, tools in enumerate(pages):
        for slot, tool in enumerate(tools.split()):
            icons.append(icon(tool.rstrip("*"), ICON_X[slot] + 640 * page, tool.endswith("*")))
            if tool.rstrip("*") in HIDDEN_BESIDE:
                icons.append(icon(HIDDEN_BESIDE[tool.rstrip("*")], ICON_X[slot] + 640 * page, False, visible=False))
    return {"version": 1, "type": "Node", "name": "UIProp_%s_%d" % (role, variant), "designSize": DESIGN,
            "spriteSheets": ["ImgRes/Prop.plist"],
            "children": [node("Panel", "Panel_Parent", size=[1280, 10], anchor=[0, 0], position=[0, 0],
                              children=icons)]}


# --- Tool animations ---------------------------------------------------------------------

LENGTH = 130   # frames; the cure of a spot (1 s wait, 1 s fade) ends inside the animation


def keys(*pairs):
    return [{"frame": f, "value": v} for f, v in pairs]


class Motion:
    """Builds one tool's timeline: where the tool works and what it does there."""

    def __init__(self, part):
        self.part = "Tool/" + part
        self.tracks = []
        self.effects = []

    def track(self, path, prop, *pairs):
        self.tracks.append({"node": path, "property": prop, "keys": keys(*pairs)})

    def tool(self, prop, *pairs):
        self.track(self.part, prop, *pairs)

    def effect(self, frame, appear, gone, start, end, scale=(1, 1), fade=True):
        """An effect sprite shown from `appear` to `gone`, moving from start to end."""
        gone = min(gone, LENGTH)
        name = "fx_%d" % (len(self.effects) + 1)
        self.effects.append(sprite(name, frame, position=list(start), visible=False))
        path = "Tool/" + name
        self.track(path, "visible", (0, False), (appear, True), (gone, False))
        self.track(path, "position", (appear, list(start)), (gone, list(end)))
        self.track(path, "scale", (appear, scale[0]), (gone, scale[1]))
        if fade:
            self.track(path, "opacity", (appear, 255), (gone - 8, 255), (gone, 0))

    def work(self, pose, moves, rotation=None):
        """Rest at (0, 0), go to pose, visit each (frame, offset) of moves, come back."""
        px, py = pose
        pairs = [(0, [0, 0]), (18, [px, py])]
        pairs += [(f, [px + dx, py + dy]) for f, (dx, dy) in moves]
        pairs += [(LENGTH - 18, [px, py]), (LENGTH, [0, 0])]
        self.tool("position", *pairs)
        if rotation:
            self.tool("rotation", *rotation)


def sparkles(m, frames, spread=40):
    for i, f in enumerate(frames):
        x = (-1) ** i * spread * (0.4 + 0.3 * (i % 3))
        m.effect("fx_sparkle.png", f, f + 24, (x, 10), (x * 1.3, 40), scale=(0.3, 1.1))


def dab(m, pose, fx=None):
    m.work(pose, [(30 + 24 * i + d, (0, -10 if d == 0 else 0)) for i in range(3) for d in (0, 12)])
    for i in range(3):
        if fx:
            m.effect(fx, 32 + 24 * i, 60 + 24 * i, (0, 0), ((-1) ** i * 18, 14), scale=(0.4, 1.2))
    sparkles(m, [40, 64, 88])


def wipe(m, pose, fx="fx_foam.png"):
    m.work(pose, [(30 + 20 * i, ((-1) ** i * 30, -4)) for i in range(4)],
           rotation=[(0, 0)] + [(30 + 20 * i, (-1) ** i * 10) for i in range(4)] + [(LENGTH - 18, 0)])
    for i in range(3):
        m.effect(fx, 36 + 20 * i, 70 + 20 * i, ((-1) ** i * 24, 0), ((-1) ** i * 34, 20), scale=(0.5, 1))
    sparkles(m, [60, 90])


def drops(m, pose, tip, tilt=0):
    m.work(pose, [(40, (0, 0)), (90, (0, 0))],
           rotation=[(0, 0), (18, tilt), (LENGTH - 18, tilt), (LENGTH, 0)] if tilt else None)
    for i in range(3):
        f = 30 + 22 * i
        m.effect("fx_drop.png", f, f + 20, tip, (0, 4), scale=(0.7, 1))
    m.effect("fx_foam.png", 100, 122, (0, 0), (0, 12), scale=(0.4, 1.2))
    sparkles(m, [96, 110])


def pick(m, pose):
    m.work(pose, [(34, (0, -8)), (52, (0, -8)), (84, (0, 40)), (100, (0, 40))])
    m.tool("scale", (0, [1, 1]), (40, [1, 1]), (48, [0.86, 1]), (100, [0.86, 1]), (112, [1, 1]))
    sparkles(m, [56, 80])


def spray(m, pose, nozzle):
    m.work(pose, [(28, (0, 0)), (96, (0, 0))])
    m.tool("scale", (0, [1, 1]), (28, [1, 1]), (34, [1, 0.94]), (40, [1, 1]), (58, [1, 0.94]), (64, [1, 1]),
           (82, [1, 0.94]), (88, [1, 1]))
    for f in (32, 56, 80):
        m.effect("fx_mist.png", f, f + 30, nozzle, (0, 0), scale=(0.3, 1.5))
    sparkles(m, [70, 100])


def press(m, pose, fx):
    m.work(pose, [(40, (0, -6)), (70, (0, -6)), (100, (0, -6))])
    m.tool("scale", (0, [1, 1]), (40, [1.1, 0.92]), (55, [1, 1]), (70, [1.1, 0.92]), (85, [1, 1]),
           (100, [1.1, 0.92]), (112, [1, 1]))
    for i in range(4):
        f = 30 + 18 * i
        x = (-1) ** i * (30 + 10 * i)
        m.effect(fx, f, f + 34, (x, 20), (x * 1.4, 70), scale=(0.5, 1))


def shine(m, pose, lens):
    m.work(pose, [(30, (0, 0)), (100, (0, 0))], rotation=[(0, 0), (18, -8), (60, 8), (100, -8), (LENGTH, 0)])
    beam = sprite("fx_beam", "fx_beam.png", position=[lens[0] - 90, lens[1]], visible=False)
    m.effects.append(beam)
    m.track("Tool/fx_beam", "visible", (0, False), (22, True), (LENGTH - 16, False))
    m.track("Tool/fx_beam", "opacity", (22, 0), (34, 255), (60, 160), (80, 255), (LENGTH - 20, 255), (LENGTH - 16, 0))
    m.track("Tool/fx_beam", "rotation", (0, 0), (18, -8), (60, 8), (100, -8), (LENGTH, 0))
    sparkles(m, [50, 80, 100])


def hover(m, pose):
    m.work(pose, [(40, (0, 6)), (70, (0, -6)), (100, (0, 6))])
    m.tool("scale", (0, 1), (30, 1.1), (60, 1), (90, 1.1), (LENGTH, 1))
    sparkles(m, [40, 70, 100])


def stroke(m, pose):
    """Draws along a brow: the tip sweeps from its inner end over the arch to the tail, twice."""
    along = [(-44, -8), (-14, 8), (22, 8), (46, 0)]
    sweep = lambda start: [(start + 12 * i, offset) for i, offset in enumerate(along)]
    m.work(pose, sweep(24) + sweep(70), rotation=[(0, 0), (24, -6), (60, 6), (70, -6), (106, 6), (LENGTH - 18, 0)])
    sparkles(m, [52, 98])


def up(tip):
    """A tip given in picture pixels from the middle (y down) as the pose that puts it on the target."""
    return (-tip[0], tip[1])


# name: (None, kind, kind arguments) for a tool that moves whole, or
#       (parts [(node name, frame, visible)], the part that moves, kind, kind arguments)
TOOLS = {
    "qdg": (None, dab, (up((0, 50)), "fx_cream.png")),
    "fb": ([("fenbinghe", "dj_part_fenbinghe.png", True), ("fenbing", "dj_part_fenbing.png", False)],
           "fenbing", dab, ((0, 0), "fx_powder.png")),
    "sdt": (None, shine, ((130, 0), (97, 0))),
    "jmg": ([("tool", "dj_jmg.png", True)], "tool", wipe, ((-22, -35), "fx_sparkle.png")),
    "yj": (None, hover, ((0, 0),)),
    "bd": (None, press, ((0, 6), "fx_snow.png")),
    "sj": (None, wipe, ((0, -30),)),
    "xyy": (None, drops, ((-10, 70), (-40, 50), -50)),
    "nz": (None, pick, (up((0, 50)),)),
    "pgj": (None, hover, ((0, 0),)),
    "fdj": (None, hover, ((12, -12),)),
    "mt": (None, hover, ((0, 0),)),
    "mq": (None, wipe, ((36, 36), "fx_sparkle.png")),
    "yanying": ([("yanyinghe", "dj_part_yanyinghe.png", True), ("yanyingbi", "dj_part_yanyingbi.png", False)],
                "yanyingbi", wipe, ((24, 10), "fx_powder.png")),
    "yg": (None, dab, (up((0, 52)), "fx_cream.png")),
    "pw": (None, spray, ((80, 60), (30, 94))),
    "jjm": (None, hover, ((0, 0),)),
    "yt": (None, press, ((0, 0), "fx_sparkle.png")),
    "mb": (None, stroke, ((38, 38),)),
    "yys": (None, drops, ((0, 110), (0, 54))),
    "jdq": (None, dab, ((32, 32), None)),
    "xdq": (None, dab, (up((0, 48)), None)),
    "zhijin": ([("dj_zhijin_he", "dj_part_zhijin_he.png", True), ("zhijin_tissue", "dj_part_zhijin_tissue.png", True)],
               "zhijin_tissue", wipe, ((0, 0), "fx_sparkle.png")),
}
CLOCK_TOOLS = {"bd", "yt"}   # held on a while: the clock shows how long


def animation(tool):
    spec = TOOLS[tool]
    if len(spec) == 4:
        parts, moving, kind, args = spec
    else:
        parts, moving, kind, args = None, "tool", spec[1], spec[2]
    if parts is None:
        parts = [("tool", "dj_%s.png" % tool, True)]
    m = Motion(moving)
    kind(m, *args)
    children = [sprite(n, f, visible=v) for n, f, v in parts] + m.effects
    timeline = {"duration": LENGTH, "tracks": m.tracks}
    if tool in CLOCK_TOOLS:
        timeline["events"] = [{"frame": 30, "name": "clock"}]
    return {"version": 1, "type": "Node", "name": "Animate_dj_" + tool, "designSize": DESIGN,
            "spriteSheets": ["ImgRes/Prop.plist", "ImgRes/Eyes.plist"],
            "children": [node("Node", "Tool", positionPercent=[0.5, 0.5], children=children)],
            "timeline": timeline}


# --- Eye problems ------------------------------------------------------------------------

# Canvas sizes of the problem frames (the spots' markers stand on their top edge).
FRAME_SIZE = {
    "eye_pimple.png": (40, 40), "eye_pimple_big.png": (64, 56), "eye_milia.png": (48, 40),
    "eye_freckle.png": (90, 64), "eye_lash_row.png": (160, 110), "eye_lash_row_ufo.png": (160, 170),
    "eye_bruise.png": (110, 74), "eye_cream.png": (80, 64), "eye_stray_lash.png": (60, 42),
    "eye_germ_1.png": (68, 64), "eye_germ_2.png": (68, 64), "eye_germ_3.png": (68, 64), "eye_germ_4.png": (68, 64),
    "eye_gunk.png": (48, 44), "eye_sty.png": (48, 40), "eye_scratch.png": (68, 40), "eye_crust.png": (42, 36),
    "eye_tear_stream.png": (40, 140), "eye_vein.png": (52, 34),
}


def spot(name, frame, x, y, rotation=0, flip=False, opacity=255):
    w, h = FRAME_SIZE[frame]
    props = {"image": {"frame": frame}, "position": [x, y], "children": [marker(position=[w / 2, h])]}
    if rotation:
        props["rotation"] = rotation
    if flip:
        props["flipX"] = True
    if opacity != 255:
        props["opacity"] = opacity
    return node("ImageView", name, **props)


def group(layout, key, frame, places, **extra):
    spots = []
    for i, place in enumerate(places, start=1):
        x, y = place[0], place[1]
        opts = dict(extra)
        if len(place) > 2:
            opts["rotation"] = place[2]
        if len(place) > 3:
            opts["flip"] = place[3]
        spots.append(spot("%s_%d" % (key, i), frame(i) if callable(frame) else frame, x, y, **opts))
    return layout, [node("Panel", "Panel_Parent", anchor=[0, 0], position=[0, 0], children=spots)]


def lids(layout, y):
    """The eye-shadow targets: the two upper lids, left first."""
    spots = [node("ImageView", "Img_%s" % side, size=[120, 60], position=[x, y],
                  children=[marker(position=[60, 60])]) for side, x in (("Left", -100), ("Right", 100))]
    return layout, [node("Panel", "Panel_Parent", anchor=[0, 0], position=[0, 0], children=spots)]


def brows(layout):
    """The brow pencil's targets: one spot on each brow, left first; the stroke goes on the brow itself."""
    spots = [node("ImageView", "meimao_%d" % n, size=[120, 56], position=[x, BROW_Y],
                  children=[marker(position=[60, 56])]) for n, x in ((1, -100), (2, 100))]
    return layout, [node("Panel", "Panel_Parent", anchor=[0, 0], position=[0, 0], children=spots)]


def picture(layout, name, frame, y):
    return layout, [node("ImageView", name, image={"frame": frame}, position=[0, y])]


PROBLEMS = [
    group("UIGeDaPian", "gedapian", "eye_pimple.png", [(-175, -75), (170, -80), (0, -40)]),
    group("UIQueBan", "queban", "eye_freckle.png", [(-165, -118), (160, -122), (205, 30)]),
    group("UIJieMaoGao", "jiemaogao", "eye_lash_row.png", [(-100, 22, 0, False), (100, 22, 0, True)], opacity=90),
    group("UIJieMaoGao_ufo", "jiemaogao", "eye_lash_row_ufo.png", [(-100, 52, 0, False), (100, 52, 0, True)],
          opacity=90),
    group("UIYuQing", "yuqing", "eye_bruise.png", [(-110, -50), (125, 40, 20)]),
    group("UINaiYou", "naiyou", "eye_cream.png", [(-195, 25), (190, -45, 0, True), (0, 80)]),
    group("UIJieMao", "jiemao", "eye_stray_lash.png", [(-118, -25), (-80, 22, 40), (112, -16, 0, True)]),
    group("UIXiJun", "xijun", lambda i: "eye_germ_%d.png" % i, [(-120, -20), (-75, 25), (90, -25), (125, 20)]),
    group("UILvSeNianYe", "lvsenianye", "eye_gunk.png", [(-125, -30), (85, -35, 0, True), (130, 15)]),
    lids("UIYanYing", 50),
    lids("UIYanYing1", 56),
    brows("UIMeiMao"),
    group("UIZhenYan", "zhenyan", "eye_sty.png", [(-140, 48), (95, -62)]),
    group("UIXiaoShangHen", "xiaoshanghen", "eye_scratch.png", [(-178, 60, -20), (182, -40, 15), (0, 78)]),
    group("UIXueSi", "xuesi", "eye_vein.png", [(-142, 5), (-52, -22, 160), (52, -22, 20, True), (142, 5, 0, True)]),
    group("UIDaDouDou", "dadoudou", "eye_pimple_big.png", [(-205, -10), (200, 15), (140, -150)]),
    group("UIZhiFangLi", "zhifangli", "eye_milia.png", [(-95, -100), (105, -98), (-190, 60)]),
    group("UIYanShi", "yanshi", "eye_crust.png", [(-38, -30), (38, -30), (-160, -8)]),
    group("UIYanShi1", "yanshi", "eye_crust.png", [(-40, -36), (40, -36), (160, -10)]),
    group("UIYanLei", "yanlei", "eye_tear_stream.png", [(-112, -125), (112, -125)]),
    picture("UIHeiYanQuan_js", "Img_HeiYanQuan", "eye_dark_circles_js.png", -62),
    picture("UIHeiYanQuan_kj", "Img_HeiYanQuan", "eye_dark_circles_kj.png", -62),
    picture("UIYanDai", "Img_YanDai", "eye_bags.png", -66),
]


def problem(name, children):
    return {"version": 1, "type": "Node", "name": name, "designSize": DESIGN,
            "spriteSheets": ["ImgRes/Eyes.plist"], "children": children}


def plate():
    return {"version": 1, "type": "Node", "name": "UIPan", "designSize": DESIGN,
            "spriteSheets": ["ImgRes/Eyes.plist"],
            "children": [node("ImageView", "Img_Pan", image={"frame": "eye_plate.png"},
                              positionPercent=[round(-72 / 640.0, 4), 0.62])]}


def check_catalogue():
    """Every tool in a bar has its catalogue record, animation, sound and help card."""
    root = os.path.join(HERE, "..")
    with open(os.path.join(root, "data", "Config", "Data_Prop.json"), encoding="utf-8") as f:
        records = {r["EN_Name"]: r for r in json.load(f)}
    assert sorted(r["ID"] for r in records.values()) == list(range(23)), "ids 0..22, once each"
    faults = []
    for name, record in records.items():
        tool = name[len("dj_"):]
        if record["Animate_Name"] != "Animate_%s.csb" % name or tool not in TOOLS:
            faults.append("%s: no animation %s" % (name, record["Animate_Name"]))
        sound = record["Sound_Name"]
        if sound not in ("", "null") and not os.path.exists(
                os.path.join(root, "sounds", "Sound", sound.replace(".wav", ".snd"))):
            faults.append("%s: no sound %s" % (name, sound))
        if not os.path.exists(os.path.join(root, "images", "ImgRes", "help", "help_%s.svg" % name)):
            faults.append("%s: no help card" % name)
    for role, variants in BARS.items():
        for pages in variants:
            for tool in " ".join(pages).split():
                if "dj_" + tool.rstrip("*") not in records:
                    faults.append("%s: bar tool dj_%s has no record" % (role, tool))
    if faults:
        raise SystemExit("\n".join(faults))


def main():
    check_catalogue()
    for row in PATIENTS:
        write("UI" + row[0], patient(*row))
    write("UIMenu", menu())
    write("SelectRole", select_role())
    for role, variants in BARS.items():
        for variant, pages in enumerate(variants):
            write("UIProp/UIProp_%s_%d" % (role, variant), tool_bar(role, variant, pages))
    for tool in TOOLS:
        write("Animation/Animate_dj_" + tool, animation(tool))
    for name, children in PROBLEMS:
        write("UIEyes/" + name, problem(name, children))
    write("UIPan", plate())


if __name__ == "__main__":
    main()
