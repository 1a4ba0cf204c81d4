"""Reads the country shapes of world-atlas's TopoJSON files (Natural Earth's countries), for the
scripts that draw the atlas's maps from them (convert-atlas.py, convert-world-atlas.py).

A topology keeps every border once, as an arc of quantized points; a country's ring is a list
of arc indexes, a negative index ~i standing for arc i walked backwards.
"""


def decode_arcs(topology):
    """Every arc as its points of (longitude, latitude) in degrees."""
    scale_x, scale_y = topology["transform"]["scale"]
    shift_x, shift_y = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * scale_x + shift_x, y * scale_y + shift_y))
        arcs.append(points)
    return arcs


def polygons_of(geometry):
    """The geometry's polygons, each a list of rings (its outline first, then its holes); none
    for a geometry that is not a polygon."""
    if geometry["type"] == "Polygon":
        return [geometry["arcs"]]
    if geometry["type"] == "MultiPolygon":
        return geometry["arcs"]
    return []


def ring_points(ring, arcs):
    """The ring's points, arc after arc."""
    points = []
    for index in ring:
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        # Consecutive arcs share their joining point.
        points.extend(arc if not points else arc[1:])
    return points


def merged_geometry(geometries, arcs):
    """One polygon geometry for several neighbouring ones (the states of today that were one
    state): every border two of them share (an arc walked once each way) is dropped, and what
    is left is joined again into rings, end to start."""
    rings = [ring for geometry in geometries for polygon in polygons_of(geometry) for ring in polygon]
    uses = {}
    for ring in rings:
        for index in ring:
            uses[index if index >= 0 else ~index] = uses.get(index if index >= 0 else ~index, 0) + 1
    outer = [index for ring in rings for index in ring if uses[index if index >= 0 else ~index] == 1]

    def ends(index):
        points = arcs[index] if index >= 0 else arcs[~index][::-1]
        return points[0], points[-1]

    starting = {}
    for index in outer:
        starting.setdefault(ends(index)[0], []).append(index)
    joined = []
    left = set(outer)
    for first in outer:
        if first not in left:
            continue
        ring, index = [], first
        while index is not None:
            left.discard(index)
            ring.append(index)
            end = ends(index)[1]
            if end == ends(first)[0]:
                break
            index = next((i for i in starting.get(end, []) if i in left), None)
        joined.append(ring)
    return {"type": "MultiPolygon", "arcs": [[ring] for ring in joined]}
