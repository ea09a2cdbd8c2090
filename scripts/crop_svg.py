#!/usr/bin/env python3
"""Cuts SVG pictures down to what they draw: the viewBox (and the size)
become the bounds of their shapes, strokes included, plus a pixel or two
for smoothing. A picture drawn in a larger frame (a log's piece in the log's
420 x 420) then rasterises and draws at the size of its shape rather than of
the frame; where the picture lies in that frame stays in its viewBox, which
the scene scripts read to place it (see offset()). A collider outline beside
the picture (NAME.outline.json, world units about the picture's centre) is
moved with the centre.

Reads polygon and polyline points and line ends, the shapes these pictures
are made of; a picture with any other shape is left as it is.

    python3 scripts/crop_svg.py assets/sprites/knife_throw/log/log_*_piece_*.svg
"""
import json
import math
import os
import re
import sys

MARGIN = 2
UNIT = 100  # SVG pixels to a world unit


def view_box(svg):
    x, y, w, h = (float(v) for v in re.search(r'viewBox="([^"]*)"', svg).group(1).replace(',', ' ').split())
    return x, y, w, h


def offset(frame_svg, picture_svg):
    """World units from the centre of the frame's picture to the centre of
    the picture cut from it (y up), both given as file paths."""
    fx, fy, fw, fh = view_box(open(frame_svg).read())
    px, py, pw, ph = view_box(open(picture_svg).read())
    return [round((px + pw / 2 - (fx + fw / 2)) / UNIT, 4), round(((fy + fh / 2) - (py + ph / 2)) / UNIT, 4)]


def bounds(svg):
    shapes = re.findall(r'<(\w+)\b([^>]*)>', svg)
    xs, ys, stroke = [], [], 0.0
    for tag, attrs in shapes:
        if tag == 'svg':
            continue
        a = dict(re.findall(r'([\w:-]+)="([^"]*)"', attrs))
        if tag in ('polygon', 'polyline'):
            nums = [float(v) for v in re.findall(r'-?[\d.]+(?:e-?\d+)?', a['points'])]
            xs += nums[0::2]
            ys += nums[1::2]
        elif tag == 'line':
            xs += [float(a['x1']), float(a['x2'])]
            ys += [float(a['y1']), float(a['y2'])]
        else:
            return None
        if a.get('stroke', 'none') != 'none':
            stroke = max(stroke, float(a.get('stroke-width', 1)))
    if not xs:
        return None
    pad = stroke / 2 + MARGIN
    return math.floor(min(xs) - pad), math.floor(min(ys) - pad), math.ceil(max(xs) + pad), math.ceil(max(ys) + pad)


def crop(path):
    svg = open(path).read()
    b = bounds(svg)
    if b is None:
        print(f"{path}: left as it is (a shape this script does not read)")
        return
    ox, oy, ow, oh = view_box(svg)
    x0, y0 = max(b[0], math.floor(ox)), max(b[1], math.floor(oy))
    x1, y1 = min(b[2], math.ceil(ox + ow)), min(b[3], math.ceil(oy + oh))
    w, h = x1 - x0, y1 - y0
    head = re.search(r'<svg\b[^>]*>', svg).group(0)
    new = re.sub(r'\swidth="[^"]*"', f' width="{w}"', head)
    new = re.sub(r'\sheight="[^"]*"', f' height="{h}"', new)
    new = re.sub(r'\sviewBox="[^"]*"', f' viewBox="{x0} {y0} {w} {h}"', new)
    with open(path, 'w') as f:
        f.write(svg.replace(head, new, 1))
    # The picture's centre moved by (dx, dy) world units: an outline about it
    # moves the other way.
    dx = (x0 + w / 2 - (ox + ow / 2)) / UNIT
    dy = ((oy + oh / 2) - (y0 + h / 2)) / UNIT
    side = path[:-len('.svg')] + '.outline.json'
    if os.path.exists(side):
        data = json.load(open(side))
        data['outline'] = [[round(px - dx, 3), round(py - dy, 3)] for px, py in data['outline']]
        with open(side, 'w') as f:
            json.dump(data, f)
            f.write('\n')
    print(f"{path}: {w} x {h} at {x0}, {y0}")


if __name__ == '__main__':
    for p in sys.argv[1:]:
        crop(p)
