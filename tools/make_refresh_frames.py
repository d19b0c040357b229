#!/usr/bin/env python3
"""Draws the eleven frames of the pull-down refresh logo: a small five-pointed star that turns a
little further in each frame, with a soft ring that fills as it goes round.

Writes resources/images/MRRefresh_1.svg ... MRRefresh_11.svg (run from the repository root)."""

import math
import pathlib

FRAMES = 11
SIZE = 30
CENTRE = SIZE / 2


def star_points(rotation, outer=9.0, inner=3.8):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = rotation + i * math.pi / 5 - math.pi / 2
        points.append(f"{CENTRE + radius * math.cos(angle):.2f},{CENTRE + radius * math.sin(angle):.2f}")
    return " ".join(points)


def arc_path(fraction, radius=13.0):
    if fraction >= 1:
        fraction = 0.9999
    end = -math.pi / 2 + 2 * math.pi * fraction
    x = CENTRE + radius * math.cos(end)
    y = CENTRE + radius * math.sin(end)
    large = 1 if fraction > 0.5 else 0
    return f"M{CENTRE:.2f},{CENTRE - radius:.2f} A{radius},{radius} 0 {large} 1 {x:.2f},{y:.2f}"


def frame(index):
    rotation = 2 * math.pi * index / FRAMES / 5  # a fifth of a turn brings the star back
    fraction = (index + 1) / FRAMES
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <circle cx="{CENTRE}" cy="{CENTRE}" r="13" fill="none" stroke="#f3d9c6" stroke-width="2"/>
  <path d="{arc_path(fraction)}" fill="none" stroke="#ff6102" stroke-width="2" stroke-linecap="round"/>
  <polygon points="{star_points(rotation)}" fill="#ff6102"/>
</svg>
"""


def main():
    folder = pathlib.Path("resources/images")
    folder.mkdir(parents=True, exist_ok=True)
    for i in range(FRAMES):
        (folder / f"MRRefresh_{i + 1}.svg").write_text(frame(i))


if __name__ == "__main__":
    main()
