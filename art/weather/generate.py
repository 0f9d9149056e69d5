#!/usr/bin/env python3
"""Writes the weather icons: one SVG drawing per icon group (pictures/group01.svg ...
group17.svg) and icons.xml, the 119 symbols that show them (six sets of the 17 groups for the
weather panels, each set at its own size, and the 17 badge icons on their white discs).

Change this script, not its output, and run it again:  python3 art/weather/generate.py
Standard library only; a second run writes the same bytes.
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

SUN = "#f5b40e"
MOON = "#f2c14e"
CLOUD = "#dfe6ee"
CLOUD_LINE = "#8a99ab"
DARK_CLOUD = "#8796a8"
DARK_LINE = "#5d6b7c"
RAIN = "#2f80ed"
SNOW = "#5aa9f2"
ICE = "#8fd3f4"
BOLT = "#f59f0a"
MIST = "#9aa7b6"
WIND = "#5d6b7c"

# The cloud outline on a 64 x 64 grid, spanning about x 6 to 58 and y 15 to 48.
CLOUD_PATH = "M16 48 A10 10 0 0 1 16 28 A13 13 0 0 1 41 23 A13.3 13.3 0 0 1 50 48 Z"


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def sun(cx, cy, r, rays=True):
    out = []
    if rays:
        lines = []
        for k in range(8):
            a = math.pi * k / 4
            x1, y1 = cx + (r + 4) * math.cos(a), cy + (r + 4) * math.sin(a)
            x2, y2 = cx + (r + 9) * math.cos(a), cy + (r + 9) * math.sin(a)
            lines.append(f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}"/>')
        out.append(f'<g stroke="{SUN}" stroke-width="3.5" stroke-linecap="round">' + "".join(lines) + "</g>")
    out.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{SUN}"/>')
    return "".join(out)


def moon(cx, cy, r):
    # A crescent: the outer half circle on the left, an inner arc of a larger circle.
    return (f'<path d="M{fmt(cx)} {fmt(cy - r)} A{fmt(r)} {fmt(r)} 0 0 0 {fmt(cx)} {fmt(cy + r)} '
            f'A{fmt(1.3 * r)} {fmt(1.3 * r)} 0 0 1 {fmt(cx)} {fmt(cy - r)} Z" fill="{MOON}" '
            f'transform="rotate(-20 {fmt(cx)} {fmt(cy)})"/>')


def star(cx, cy, r):
    pts = []
    for k in range(8):
        a = math.pi * k / 4 - math.pi / 2
        rr = r if k % 2 == 0 else r * 0.35
        pts.append(f"{fmt(cx + rr * math.cos(a))},{fmt(cy + rr * math.sin(a))}")
    return f'<polygon points="{" ".join(pts)}" fill="{MOON}"/>'


def cloud(tx=0, ty=0, s=1, fill=CLOUD, line=CLOUD_LINE, dash=None):
    extra = f' stroke-dasharray="{dash}"' if dash else ""
    return (f'<path d="{CLOUD_PATH}" fill="{fill}" stroke="{line}" stroke-width="{fmt(2.5 / s)}" '
            f'stroke-linejoin="round"{extra} transform="translate({fmt(tx)} {fmt(ty)}) scale({fmt(s)})"/>')


def drops(points, colour=RAIN):
    lines = "".join(f'<line x1="{fmt(x)}" y1="{fmt(y)}" x2="{fmt(x - 3)}" y2="{fmt(y + 8)}"/>' for x, y in points)
    return f'<g stroke="{colour}" stroke-width="3.5" stroke-linecap="round">{lines}</g>'


def flakes(points, r=4.5, colour=SNOW):
    out = []
    for x, y in points:
        for k in range(3):
            a = math.pi * k / 3 + math.pi / 2
            dx, dy = r * math.cos(a), r * math.sin(a)
            out.append(f'<line x1="{fmt(x - dx)}" y1="{fmt(y - dy)}" x2="{fmt(x + dx)}" y2="{fmt(y + dy)}"/>')
    return f'<g stroke="{colour}" stroke-width="2.4" stroke-linecap="round">' + "".join(out) + "</g>"


def pellets(points, colour=ICE):
    return "".join(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="2.8" fill="{colour}" stroke="{RAIN}" stroke-width="1.2"/>'
                   for x, y in points)


def bolt():
    return f'<polygon points="33,38 25,51 31,51 27,62 39,46 33,46 37,38" fill="{BOLT}" stroke="#c77700" stroke-width="1" stroke-linejoin="round"/>'


def lines(rows, colour=MIST, width=3.5):
    body = "".join(f'<line x1="{fmt(x1)}" y1="{fmt(y)}" x2="{fmt(x2)}" y2="{fmt(y)}"/>' for x1, x2, y in rows)
    return f'<g stroke="{colour}" stroke-width="{fmt(width)}" stroke-linecap="round">{body}</g>'


def wind():
    return (f'<g fill="none" stroke="{WIND}" stroke-width="3.5" stroke-linecap="round">'
            '<path d="M8 26 H38 A7 7 0 1 0 31 19"/>'
            '<path d="M8 36 H48 A7 7 0 1 1 41 43"/>'
            '<path d="M14 46 H30"/></g>')


def tornado():
    rows = [(10, 54, 14), (14, 50, 22), (19, 45, 30), (23, 41, 38), (27, 37, 46), (30, 34, 54)]
    return lines([(x1 + (y - 14) * 0.12, x2 + (y - 14) * 0.12, y) for x1, x2, y in rows], DARK_LINE, 4)


def not_available():
    return cloud(0, 2, 1, "#f2f4f7", CLOUD_LINE, "4 3") + lines([(24, 40, 37)], CLOUD_LINE, 4)


# Group number: (what the service's codes of the group stand for, the drawing).
GROUPS = {
    1: ("mostly cloudy (day), partly cloudy", sun(44, 19, 9) + cloud(-2, 8, 1)),
    2: ("sunny, hot", sun(32, 32, 14)),
    3: ("windy, cold", wind()),
    4: ("tornado, tropical storm, hurricane", tornado()),
    5: ("dust, foggy, haze, smoky, blustery", cloud(4, -6, 0.85) + lines([(10, 46, 46), (16, 54, 54), (10, 40, 62)])),
    6: ("heavy snow, scattered snow showers, snow showers",
        cloud(0, -8, 1) + flakes([(18, 50), (32, 48), (46, 50), (25, 59), (39, 59)])),
    7: ("thunderstorms", cloud(0, -8, 1, DARK_CLOUD, DARK_LINE) + drops([(18, 46), (48, 46)]) + bolt()),
    8: ("clear (night)", moon(30, 34, 17) + star(48, 16, 6) + star(52, 36, 4)),
    9: ("mostly cloudy (night)", moon(38, 17, 14) + cloud(-2, 10, 1)),
    10: ("mixed rain and snow, rain and sleet, snow and sleet, rain and hail",
         cloud(0, -8, 1) + drops([(20, 47), (44, 47)]) + flakes([(32, 53)])),
    11: ("freezing drizzle, flurries, light snow, blowing snow, snow, hail, sleet",
         cloud(0, -8, 1) + flakes([(22, 51), (42, 51)])),
    12: ("drizzle, showers, scattered showers", cloud(0, -8, 1) + drops([(19, 47), (32, 50), (45, 47)])),
    13: ("not available", not_available()),
    14: ("freezing rain", cloud(0, -8, 1) + drops([(20, 46), (44, 46)]) + pellets([(30, 52), (38, 58)])),
    15: ("partly cloudy (night), fair (night)", moon(26, 26, 16) + cloud(22, 26, 0.6)),
    16: ("partly cloudy (day), fair (day)", sun(26, 26, 12) + cloud(22, 26, 0.6)),
    17: ("cloudy", cloud(10, -6, 0.75, "#c8d2dd", CLOUD_LINE) + cloud(-2, 6, 1)),
}

# The six sets of the panels: symbol name of group g, and the size it is shown at.
SETS = [
    ("the current condition", lambda g: f"Weather{g:02d}", 120),
    ("forecast 1, today", lambda g: f"Weather{g:02d}T", 64),
    ("forecast 2", lambda g: f"Weather{g:02d}{g:02d}", 56),
    ("forecast 3", lambda g: f"Weather3{g:02d}", 56),
    ("forecast 4", lambda g: f"Weather4{g:02d}", 56),
    ("forecast 5", lambda g: f"Weather5{g:02d}", 56),
]
BADGE_SIZE = 64  # the white disc; the drawing sits inside it with a margin


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    pictures = os.path.join(HERE, "pictures")
    os.makedirs(pictures, exist_ok=True)
    for g, (meaning, body) in GROUPS.items():
        write(os.path.join(pictures, f"group{g:02d}.svg"),
              '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" width="64" height="64">\n'
              f"<!-- {meaning} -->\n{body}\n</svg>\n")

    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Written by generate.py: the weather icons, one drawing per icon group shown at the",
           "     size of each set. -->",
           "<art>"]
    for what, name, size in SETS:
        out.append(f"  <!-- {what}: {size} x {size} -->")
        for g in GROUPS:
            out.append(f'  <symbol class="{name(g)}"><picture file="weather/pictures/group{g:02d}.svg" w="{size}" h="{size}"/></symbol>')
    r = BADGE_SIZE // 2
    m = BADGE_SIZE // 10
    out.append(f"  <!-- the badge icons: the drawing on a white disc, {BADGE_SIZE} across -->")
    for g in GROUPS:
        out.append(f'  <symbol class="Weatherbtn{g}"><circle x="{r}" y="{r}" r="{r}" fill="#ffffff"/>'
                   f'<picture file="weather/pictures/group{g:02d}.svg" x="{m}" y="{m}" w="{BADGE_SIZE - 2 * m}" h="{BADGE_SIZE - 2 * m}"/></symbol>')
    out.append("</art>")
    write(os.path.join(HERE, "icons.xml"), "\n".join(out) + "\n")


if __name__ == "__main__":
    main()
