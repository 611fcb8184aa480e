#!/usr/bin/env python3
"""Colour census of a screenshot (or of one rectangle of it), for the window tests.

usage: screen_colours.py FILE [X Y W H]
Prints key=value lines: pixels, distinct (colours), white, leather (the cover's browns), gold, green
(the marker page colour of the storage test), dialog (the title bar of the save and restore dialogs),
and dominant (the most frequent colour and its share).
Decodes through ImageMagick's PPM output, so only the standard library is needed here.
"""
import subprocess
import sys
from collections import Counter


def read_ppm(path):
    data = subprocess.run(['convert', path, '-depth', '8', 'ppm:-'], check=True, capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, separated by white space
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b'P6':
        raise SystemExit(f'{path}: not a binary PPM')
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def classify(r, g, b):
    if r > 235 and g > 235 and b > 235:
        return 'white'
    # The cover's leather runs from #6a3519 to #331709: dark, red over green over blue.
    if 0x28 <= r <= 0x80 and r > g + 0x10 and g > b and b <= 0x30:
        return 'leather'
    if r > 0x80 and g > 0x60 and b < 0x70 and r > g > b and r - b > 0x40:
        return 'gold'
    if g > 0x90 and r < 0x60 and b < 0x60:
        return 'green'
    if abs(r - 0xdf) <= 2 and abs(g - 0xc4) <= 2 and abs(b - 0xa7) <= 2:
        return 'dialog'
    return None


def main():
    path = sys.argv[1]
    width, height, pixels = read_ppm(path)
    x, y, w, h = (int(v) for v in sys.argv[2:6]) if len(sys.argv) >= 6 else (0, 0, width, height)
    counts = Counter()
    classes = Counter()
    for row in range(max(0, y), min(height, y + h)):
        start = (row * width + max(0, x)) * 3
        line = pixels[start:start + (min(width, x + w) - max(0, x)) * 3]
        for i in range(0, len(line), 3):
            rgb = (line[i], line[i + 1], line[i + 2])
            counts[rgb] += 1
    total = sum(counts.values())
    for rgb, n in counts.items():
        kind = classify(*rgb)
        if kind:
            classes[kind] += n
    (top, top_n), = counts.most_common(1) or [((0, 0, 0), 0)]
    print(f'pixels={total}')
    print(f'distinct={len(counts)}')
    for kind in ('white', 'leather', 'gold', 'green', 'dialog'):
        print(f'{kind}={classes[kind]}')
    print('dominant=#%02x%02x%02x' % top)
    print(f'dominant_share={top_n / total if total else 0:.3f}')


if __name__ == '__main__':
    main()
