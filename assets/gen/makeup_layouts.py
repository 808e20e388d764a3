#!/usr/bin/env python3
"""Writes the four make-up picker layouts (assets/layouts/UISel*.layout.json) from the table below.

Run it by hand after changing the table: python3 assets/gen/makeup_layouts.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "layouts")
DESIGN = [640, 1136]
FONT = "font/fnt_mirabel1.fnt"

# layout, item picture pattern, picture scale in the tile, title tint of the frame
PICKERS = [
    ("UISelYanJing", "dj_yanjing_%d.png", 0.56),
    ("UISelMeiTong", "dj_yingxing_%d.png", 1.2),
    ("UISelYanYing", "xz_yy_%d.png", 0.9),
    ("UISelJiaJieMao", "dj_jiajiemao_%d.png", 0.62),
]
FRAME = [580, 780]
COLUMNS = [150, 430]
ROWS = [600, 480, 360, 240, 120]
PRICE = 200


def node(kind, name, **props):
    out = {"type": kind, "name": name}
    out.update(props)
    return out


def item(n, picture, scale):
    x, y = COLUMNS[(n - 1) % 2], ROWS[(n - 1) // 2]
    # Lashes are drawn off-centre around their eye; they sit a little to the left.
    shift = -30 if "jiajiemao" in picture else 0
    lock = node("Sprite", "Lock", image={"frame": "pub_lock.png"}, position=[202, 62], scale=0.6, children=[
        node("Sprite", "Img_Gem", image={"frame": "pub_gem.png"}, position=[-30, -30], scale=1.0),
        node("TextBMFont", "Text_Price", text=str(PRICE), font=FONT, position=[34, -30], scale=1.3)])
    return node("Button", "ListItem_%d" % n, normal={"frame": "mk_item_bg.png"}, position=[x, y], touchEnabled=True,
                children=[node("Sprite", "Img_Item", image={"frame": picture % n}, position=[100 + shift, 56], scale=scale),
                          lock])


def picker(name, picture, scale):
    frame = node("Sprite", "Sprite_Kuang", image={"frame": "pub_kuang_big.png"}, position=[320, 568], children=[
        node("Sprite", "Img_Title", image={"frame": "pub_title_bar.png"}, position=[290, 730]),
        node("TextBMFont", "Text_Title", text=name, font=FONT, position=[290, 736]),
        node("Button", "Button_Close", normal={"frame": "pub_btn_close.png"}, position=[548, 748], touchEnabled=True),
    ] + [item(n, picture, scale) for n in range(1, 11)])
    return {"version": 1, "type": "Panel", "name": name, "designSize": DESIGN,
            "spriteSheets": ["ImgRes/Dialog.plist", "ImgRes/Makeup.plist", "ImgRes/Eyes.plist"],
            "children": [node("Panel", "Panel_Shade", sizePercent=[1, 1], anchor=[0, 0], backgroundColor=[43, 34, 64],
                              backgroundOpacity=140, touchEnabled=True), frame]}


def main():
    for name, picture, scale in PICKERS:
        with open(os.path.join(OUT, name + ".layout.json"), "w", encoding="utf-8") as f:
            json.dump(picker(name, picture, scale), f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
