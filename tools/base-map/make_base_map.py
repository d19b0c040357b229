#!/usr/bin/env python3
"""Turns the GSHHG low-resolution data (Debian gmt-gshhg-low, read with python3-netcdf4) into the
compact base map the map view draws: coastlines, national borders and major rivers as lines.

The GMT files keep every line cut into 10-degree bins, each point as 16-bit offsets from its
bin's south-west corner. The lines are written bin piece by bin piece, as they are stored.

Output format (all integers little-endian):
    "MBM1"                                   magic
    u32 line count
    per line: u8 kind (0 coastline, 1 border, 2 river), u8 level, varint point count,
              then the points as zigzag varint deltas of (longitude, latitude) in thousandths of a
              degree, the first point's delta taken from (0, 0).
Consecutive points that fall on the same thousandth are written once; a line left with fewer
than two points is dropped.

Usage: make_base_map.py [GSHHG folder] [output file]
"""
import struct
import sys

import netCDF4
import numpy as np

# The kinds and the levels kept of each: land and lake shores; national borders; the permanent
# major rivers.
SOURCES = [
    (0, "binned_GSHHS_l.nc", {1, 2}),
    (1, "binned_border_l.nc", {1}),
    (2, "binned_river_l.nc", {1, 2}),
]
UNITS_PER_DEGREE = 1000


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def zigzag(value):
    return (value << 1) if value >= 0 else ((-value << 1) - 1)


def read_lines(path, coast):
    data = netCDF4.Dataset(path)
    # Offsets of 0xFFFF read as the fill value otherwise; they are real points on a bin edge.
    data.set_auto_mask(False)
    bin_degrees = int(data["Bin_size_in_minutes"][0]) / 60.0
    bins_across = int(data["N_bins_in_360_longitude_range"][0])
    first_segment = data["Id_of_first_segment_in_a_bin"][:].astype(np.int64)
    segment_counts = data["N_segments_in_a_bin"][:].astype(np.int64)
    first_point = data["Id_of_first_point_in_a_segment"][:].astype(np.int64)
    dx = data["Relative_longitude_from_SW_corner_of_bin"][:].astype(np.int64) & 0xFFFF
    dy = data["Relative_latitude_from_SW_corner_of_bin"][:].astype(np.int64) & 0xFFFF
    if coast:
        info = data["Embedded_npts_levels_exit_entry_for_a_segment"][:].astype(np.int64)
        point_counts = info >> 9
        levels = (info >> 6) & 7
    else:
        point_counts = data["N_points_for_a_segment"][:].astype(np.int64)
        levels = data["Hierarchial_level_of_a_segment"][:].astype(np.int64)

    for b in range(len(first_segment)):
        west = (b % bins_across) * bin_degrees
        south = 90.0 - (b // bins_across + 1) * bin_degrees
        for s in range(first_segment[b], first_segment[b] + segment_counts[b]):
            start = first_point[s]
            end = start + point_counts[s]
            lon = west + dx[start:end] * (bin_degrees / 65535.0)
            lat = south + dy[start:end] * (bin_degrees / 65535.0)
            lon = np.where(lon > 180.0, lon - 360.0, lon)
            yield int(levels[s]), lon, lat


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/gmt-gshhg"
    output = sys.argv[2] if len(sys.argv) > 2 else "resources/maps/gshhg-low.mbm"
    lines = []
    for kind, name, kept in SOURCES:
        for level, lon, lat in read_lines(f"{folder}/{name}", coast=(kind == 0)):
            if level not in kept:
                continue
            points = []
            for x, y in zip(np.rint(lon * UNITS_PER_DEGREE).astype(int), np.rint(lat * UNITS_PER_DEGREE).astype(int)):
                if not points or points[-1] != (x, y):
                    points.append((int(x), int(y)))
            if len(points) >= 2:
                lines.append((kind, level, points))

    body = bytearray(b"MBM1")
    body += struct.pack("<I", len(lines))
    for kind, level, points in lines:
        body += struct.pack("<BB", kind, level)
        body += varint(len(points))
        px, py = 0, 0
        for x, y in points:
            body += varint(zigzag(x - px)) + varint(zigzag(y - py))
            px, py = x, y
    with open(output, "wb") as f:
        f.write(body)
    total = sum(len(p) for _, _, p in lines)
    print(f"make_base_map: {len(lines)} lines, {total} points, {len(body)} bytes -> {output}")


if __name__ == "__main__":
    main()
