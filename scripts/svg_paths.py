#!/usr/bin/env python3
"""Rewrites rounded rectangles, and circles and ellipses without a stroke, of
the SVG files named as paths of the very curves the rasteriser would make of
them, but with no zero-length segment: nanosvg (SDL_image's SVG reader)
subdivides a zero-length curve to its full depth, 2047 calls, and a rounded
rect has one to three of them (its closing segment; its straight sides when it
is a pill), a circle one. The raster is the same, up to rounding.

    python3 scripts/svg_paths.py assets/sprites/**/*.svg
"""
import re, sys
num = r'-?[\d.]+(?:e-?\d+)?'
K = 0.5522847493  # the curve nanosvg itself draws a quarter ellipse with
def g(v):
    s = f"{v:.6f}".rstrip('0').rstrip('.')
    return s if s not in ('-0', '') else '0'
def attrs(tag):
    return dict(re.findall(r'([\w:-]+)="([^"]*)"', tag))
def strip(tag, names):
    for n in names:
        tag = re.sub(r'\s' + n + r'="[^"]*"', '', tag)
    return tag
def rounded(x, y, w, h, rx, ry):
    # the outline clockwise from the top edge's start, as nanosvg builds a
    # rounded rect: each corner one cubic curve
    c = 1 - K
    segs = [('L', [(x + w - rx, y)]),
            ('C', [(x + w - rx * c, y), (x + w, y + ry * c), (x + w, y + ry)]),
            ('L', [(x + w, y + h - ry)]),
            ('C', [(x + w, y + h - ry * c), (x + w - rx * c, y + h), (x + w - rx, y + h)]),
            ('L', [(x + rx, y + h)]),
            ('C', [(x + rx * c, y + h), (x, y + h - ry * c), (x, y + h - ry)]),
            ('L', [(x, y + ry)]),
            ('C', [(x, y + ry * c), (x + rx * c, y), (x + rx, y)])]
    starts = [(x + rx, y)] + [p[-1] for _, p in segs[:-1]]
    lengths = [abs(p[-1][0] - s[0]) + abs(p[-1][1] - s[1]) for (_, p), s in zip(segs, starts)]
    edge = next((i for i in range(8) if segs[i][0] == 'L' and lengths[i] > 1e-9), None)
    if edge is None:
        return None
    # begin where that edge ends; the closing Z draws it
    end = segs[edge][1][-1]
    out = [f"M{g(end[0])} {g(end[1])}"]
    for k in range(1, 8):
        i = (edge + k) % 8
        kind, pts = segs[i]
        if kind == 'C':
            out.append("C" + " ".join(f"{g(px)} {g(py)}" for px, py in pts))
        elif lengths[i] > 1e-9:
            out.append(f"L{g(pts[0][0])} {g(pts[0][1])}")
    return "".join(out) + "Z"
def convert(m):
    tag = m.group(0)
    name = m.group(1)
    a = attrs(tag)
    f = lambda k, d=0.0: float(a.get(k, d))
    if name == 'rect':
        if 'rx' not in a and 'ry' not in a:
            return tag
        x, y, w, h = f('x'), f('y'), f('width'), f('height')
        rx = f('rx', a.get('ry', 0)); ry = f('ry', a.get('rx', 0))
        rx = min(rx, w / 2); ry = min(ry, h / 2)
        if rx <= 0 or ry <= 0:
            return tag
        d = rounded(x, y, w, h, rx, ry)
        if d is None:
            return tag
        rest = strip(tag, ['x', 'y', 'width', 'height', 'rx', 'ry'])
        return rest.replace('<rect', f'<path d="{d}"', 1)
    # circle / ellipse: only when unstroked (an open outline fills the same)
    if 'stroke' in a and a['stroke'] != 'none':
        return tag
    cx, cy = f('cx'), f('cy')
    if name == 'circle':
        rx = ry = f('r')
    else:
        rx, ry = f('rx'), f('ry')
    if rx <= 0 or ry <= 0:
        return tag
    # nanosvg's own four curves, left open: a fill closes it anyway, without
    # the zero-length closing segment
    k = K
    d = (f"M{g(cx + rx)} {g(cy)}"
         f"C{g(cx + rx)} {g(cy + ry * k)} {g(cx + rx * k)} {g(cy + ry)} {g(cx)} {g(cy + ry)}"
         f"C{g(cx - rx * k)} {g(cy + ry)} {g(cx - rx)} {g(cy + ry * k)} {g(cx - rx)} {g(cy)}"
         f"C{g(cx - rx)} {g(cy - ry * k)} {g(cx - rx * k)} {g(cy - ry)} {g(cx)} {g(cy - ry)}"
         f"C{g(cx + rx * k)} {g(cy - ry)} {g(cx + rx)} {g(cy - ry * k)} {g(cx + rx)} {g(cy)}")
    rest = strip(tag, ['cx', 'cy', 'r', 'rx', 'ry'])
    return rest.replace('<' + name, f'<path d="{d}"', 1)
for path in sys.argv[1:]:
    src = open(path).read()
    out = re.sub(r'<(rect|circle|ellipse)\b[^>]*?/>', convert, src)
    if out != src:
        open(path, 'w').write(out)
        print("rewrote", path)
