"""The demo's news pictures: a few small flat drawings, written as PNG with the standard library.

Each picture is drawn at twice its size and averaged down, which smooths the edges.
"""

import math
import struct
import zlib

WIDTH, HEIGHT = 120, 90
SCALE = 2

BLUE = (0, 45, 114)
ORANGE = (255, 89, 16)
WHITE = (250, 250, 248)
RED = (200, 30, 40)
GRASS = (46, 125, 50)
GRASS_DARK = (38, 105, 42)
DIRT = (176, 122, 74)
NIGHT = (20, 24, 40)
SKY = (120, 180, 230)
SAND = (236, 214, 160)
WOOD = (214, 170, 110)
GREY = (70, 74, 82)
GOLD = (245, 190, 40)


class Canvas:
    def __init__(self, background):
        self.w, self.h = WIDTH * SCALE, HEIGHT * SCALE
        self.px = [list(background) for _ in range(self.w * self.h)]

    def plot(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x][:] = colour

    def fill(self, inside, colour, box=None):
        """Paints every pixel whose centre (in picture units) satisfies inside(x, y)."""
        x0, y0, x1, y1 = box or (0, 0, WIDTH, HEIGHT)
        for py in range(max(0, int(y0 * SCALE)), min(self.h, int(math.ceil(y1 * SCALE)))):
            for px in range(max(0, int(x0 * SCALE)), min(self.w, int(math.ceil(x1 * SCALE)))):
                if inside((px + 0.5) / SCALE, (py + 0.5) / SCALE):
                    self.plot(px, py, colour)

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: True, colour, (x0, y0, x1, y1))

    def circle(self, cx, cy, r, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width, colour, start=0.0, end=360.0):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            if abs(d - r) > width / 2:
                return False
            a = math.degrees(math.atan2(y - cy, x - cx)) % 360
            return start <= a <= end
        self.fill(inside, colour, (cx - r - width, cy - r - width, cx + r + width, cy + r + width))

    def line(self, xa, ya, xb, yb, width, colour):
        def inside(x, y):
            dx, dy = xb - xa, yb - ya
            t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - (xa + t * dx), y - (ya + t * dy)) <= width / 2
        pad = width
        self.fill(inside, colour, (min(xa, xb) - pad, min(ya, yb) - pad, max(xa, xb) + pad, max(ya, yb) + pad))

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            for i in range(len(points)):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % len(points)]
                if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                    hit = not hit
            return hit
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def gradient(self, top, bottom):
        for py in range(self.h):
            t = py / (self.h - 1)
            colour = [round(a + (b - a) * t) for a, b in zip(top, bottom)]
            for px in range(self.w):
                self.px[py * self.w + px][:] = colour

    def png(self):
        rows = bytearray()
        for y in range(HEIGHT):
            rows.append(0)  # no filter
            for x in range(WIDTH):
                total = [0, 0, 0]
                for sy in range(SCALE):
                    for sx in range(SCALE):
                        p = self.px[(y * SCALE + sy) * self.w + x * SCALE + sx]
                        for i in range(3):
                            total[i] += p[i]
                rows.extend(round(v / (SCALE * SCALE)) for v in total)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def ball():
    c = Canvas(BLUE)
    c.circle(60, 45, 32, WHITE)
    # The two seams: arcs of circles centred beside the ball.
    c.ring(16, 45, 30, 2.2, RED, 320, 360)
    c.ring(16, 45, 30, 2.2, RED, 0, 40)
    c.ring(104, 45, 30, 2.2, RED, 140, 220)
    return c


def diamond():
    c = Canvas(GRASS)
    for i in range(0, WIDTH, 20):
        c.rect(i, 0, i + 10, HEIGHT, GRASS_DARK)
    c.polygon([(60, 18), (92, 50), (60, 82), (28, 50)], DIRT)
    c.polygon([(60, 30), (80, 50), (60, 70), (40, 50)], GRASS)
    for x, y in ((60, 20), (90, 50), (60, 80), (30, 50)):
        c.rect(x - 3, y - 3, x + 3, y + 3, WHITE)
    c.circle(60, 50, 5, DIRT)
    return c


def scoreboard():
    c = Canvas(NIGHT)
    c.rect(10, 12, 110, 78, GREY)
    c.rect(14, 16, 106, 74, (12, 14, 22))
    for row, y in enumerate((24, 44)):
        for col in range(9):
            x = 20 + col * 9
            if (row * 9 + col) % 4 != 3:
                c.rect(x, y, x + 6, y + 12, ORANGE if row == 0 else GOLD)
    c.rect(20, 62, 100, 66, WHITE)
    return c


def skyline():
    c = Canvas(SKY)
    c.gradient(ORANGE, BLUE)
    for x0, w, h in ((0, 14, 30), (14, 10, 44), (24, 16, 26), (40, 8, 52), (48, 18, 34),
                     (66, 12, 48), (78, 16, 28), (94, 10, 40), (104, 16, 22)):
        c.rect(x0, HEIGHT - h, x0 + w, HEIGHT, NIGHT)
    for x in (22, 98):
        c.line(x, 40, x, 12, 1.6, GREY)
        c.rect(x - 6, 8, x + 6, 14, WHITE)
    return c


def bat():
    c = Canvas(NIGHT)
    c.gradient(BLUE, NIGHT)
    c.line(22, 78, 92, 14, 9, WOOD)
    c.line(18, 82, 30, 71, 5, (120, 80, 50))
    c.circle(96, 62, 10, WHITE)
    c.ring(92, 62, 8, 1.4, RED, 300, 360)
    c.ring(92, 62, 8, 1.4, RED, 0, 60)
    return c


def palm():
    c = Canvas(SKY)
    c.gradient((90, 170, 235), (190, 225, 245))
    c.circle(92, 22, 10, GOLD)
    c.rect(0, 70, WIDTH, HEIGHT, SAND)
    c.line(44, 78, 52, 30, 4, (120, 84, 50))
    for dx, dy in ((-22, 6), (-16, -8), (18, -6), (24, 8), (2, -14)):
        c.line(52, 30, 52 + dx, 30 + dy, 3.2, GRASS)
    return c


PICTURES = {
    "ball.png": ball,
    "diamond.png": diamond,
    "scoreboard.png": scoreboard,
    "skyline.png": skyline,
    "bat.png": bat,
    "palm.png": palm,
}


def render_all():
    """Returns {file name: PNG bytes}."""
    return {name: draw().png() for name, draw in PICTURES.items()}
