#!/usr/bin/env python3
"""Draws the product as a house and checks that it stands.

Every file of the product is a room: a .cpp together with its header of the
same name, or a header alone. Rooms stand in their folder, and folders on
their floor (--floors). A room leans on another when it includes the other's
header, or when its object file uses a symbol that the other's object file
defines (read with nm from the objects of a build, --objects).

The check fails, naming the rooms, when
- rooms lean on each other in a circle, other than the processor's opcode
  group (--group), whose files share one set of helpers by design;
- a room leans on a room of a higher floor (an arrow running back up), or
  on a room of another folder of its own floor (sideways).

With --dot the house is written as a Graphviz graph: each floor a row, each
folder a box listing its files (those in a circle in red), and one arrow
between two folders for all the includes and calls from the one to the
other (labelled with their counts; red when it runs up or sideways); with
--png it is drawn too (Graphviz's dot).

usage: house.py --source DIR --floors "machine:1 base:2 ..." [--objects DIR ...]
                [--group FILE ...] [--dot OUT.dot] [--png OUT.png]
"""
import argparse
import collections
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# nm's portable format: name, type, [value, size].
STRONG_TYPES = set("TDBRGSC")
WEAK_TYPES = set("WVu")


def read_floors(text):
    floors = {}
    for item in text.split():
        folder, floor = item.split(":")
        floors[folder] = int(floor)
    return floors


def rooms_of(source, floors):
    """{room: [paths]} for every .cpp and .h of the product's folders."""
    rooms = collections.defaultdict(list)
    for folder in floors:
        path = os.path.join(source, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            stem, ext = os.path.splitext(name)
            if ext in (".cpp", ".h"):
                rooms[folder + "/" + stem].append(os.path.join(path, name))
    return rooms


def folder_of(room):
    return room.split("/", 1)[0]


def include_edges(source, rooms):
    edges = collections.defaultdict(set)  # (from, to) -> set of "file:line"
    for room, paths in rooms.items():
        for path in paths:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                if "/" not in target:
                    target = folder_of(room) + "/" + target
                to = os.path.splitext(target)[0]
                if to in rooms and to != room:
                    line = text.count("\n", 0, match.start()) + 1
                    edges[(room, to)].add("%s:%d includes %s" % (os.path.relpath(path, source), line, target))
    return edges


def object_room(path, rooms):
    """The room an object file was compiled from: .../FOLDER/STEM.cpp.o, or
    a libretro object .../vemix_libretro.dir/STEM.cpp.o."""
    base = os.path.basename(path)
    if not base.endswith(".cpp.o"):
        return None
    stem = base[: -len(".cpp.o")]
    parent = os.path.basename(os.path.dirname(path))
    for folder in (parent, "libretro"):
        room = folder + "/" + stem
        if room in rooms:
            return room
    return None


def nm_symbols(path, nm):
    out = subprocess.run([nm, "-P", path], check=True, capture_output=True, text=True).stdout
    defined, weak, used = set(), set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            used.add(name)
        elif kind in STRONG_TYPES:
            defined.add(name)
        elif kind in WEAK_TYPES:
            weak.add(name)
    return defined, weak, used


def call_edges(object_dirs, rooms, nm):
    """Edges from the objects: a room uses a symbol another room defines."""
    objects = {}
    for top in object_dirs:
        for dirpath, _, names in os.walk(top):
            for name in sorted(names):
                path = os.path.join(dirpath, name)
                room = object_room(path, rooms)
                # The first object of a room counts (a library may be built
                # twice, as the libretro core's position-independent copy).
                if room and room not in objects:
                    objects[room] = path
    symbols = {room: nm_symbols(path, nm) for room, path in objects.items()}
    strong = collections.defaultdict(set)
    for room, (defined, _, _) in symbols.items():
        for name in defined:
            strong[name].add(room)
    edges = collections.defaultdict(set)
    for room, (_, _, used) in symbols.items():
        for name in used:
            for to in strong.get(name, ()):
                if to != room:
                    edges[(room, to)].add(name)
    return edges, len(objects)


def demangle(names, demangler):
    names = sorted(names)
    if not demangler or not names:
        return names
    out = subprocess.run([demangler], input="\n".join(names), capture_output=True, text=True)
    return out.stdout.split("\n")[: len(names)] if out.returncode == 0 else names


def circles(nodes, edges):
    """The strongly connected components of more than one room (Tarjan)."""
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        # Iterative, so that no recursion limit is reached.
        work = [(v, iter(sorted(graph[v])))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    component.append(w)
                    if w == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def dot_id(text):
    return '"' + text.replace('"', r"\"") + '"'


def html(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def write_dot(path, rooms, floors, includes, calls, bad_rooms, bad_folders):
    """Each folder a box listing its files, each floor a row of boxes (its
    label at the left), one arrow between two folders for all the includes
    and calls from the one to the other."""
    by_floor = collections.defaultdict(list)
    for folder in sorted(floors):
        if any(folder_of(r) == folder for r in rooms):
            by_floor[floors[folder]].append(folder)
    lines = [
        "digraph house {",
        '  graph [rankdir=TB, newrank=true, nodesep=0.3, ranksep=0.45, fontname="Helvetica", fontsize=12,'
        ' label="The house: the files of each folder by floor; an arrow stands for the includes (i) and the'
        ' calls (c) from one folder to another. Red: a circle, or an arrow running up or sideways.", labelloc=b];',
        '  node [shape=plaintext, fontname="Helvetica", fontsize=10];',
        '  edge [fontname="Helvetica", fontsize=9, color=grey35, fontcolor=grey25, arrowsize=0.7];',
    ]
    columns = 5
    for floor in sorted(by_floor, reverse=True):
        lines.append('  floor_%d [label="floor %d", fontsize=12, fontcolor=grey40];' % (floor, floor))
        for folder in by_floor[floor]:
            members = sorted(r.split("/", 1)[1] for r in rooms if folder_of(r) == folder)
            border = "red" if folder in bad_folders else "grey30"
            cells = ['<TR><TD COLSPAN="%d" ALIGN="LEFT" BGCOLOR="grey85"><B>%s/</B></TD></TR>' % (columns, folder)]
            for k in range(0, len(members), columns):
                row = members[k:k + columns]
                tds = []
                for name in row:
                    bad = folder + "/" + name in bad_rooms
                    tds.append('<TD BGCOLOR="%s">%s</TD>' % ("mistyrose" if bad else "white", html(name)))
                tds += ["<TD></TD>"] * (columns - len(row))
                cells.append("<TR>" + "".join(tds) + "</TR>")
            lines.append('  %s [label=<<TABLE BORDER="1" COLOR="%s" CELLBORDER="0" CELLSPACING="1" CELLPADDING="2"'
                         ' BGCOLOR="grey95">%s</TABLE>>];' % (dot_id(folder), border, "".join(cells)))
        lines.append("  { rank=same; floor_%d; %s }" % (floor, "; ".join(dot_id(f) for f in by_floor[floor])))
    ordered = sorted(by_floor, reverse=True)
    for upper, lower in zip(ordered, ordered[1:]):
        lines.append("  floor_%d -> floor_%d [style=invis];" % (upper, lower))
    counts = collections.defaultdict(lambda: [0, 0])
    for (a, b) in includes:
        if folder_of(a) != folder_of(b):
            counts[(folder_of(a), folder_of(b))][0] += 1
    for (a, b) in calls:
        if folder_of(a) != folder_of(b):
            counts[(folder_of(a), folder_of(b))][1] += 1
    for (fa, fb), (ni, nc) in sorted(counts.items()):
        bad = floors[fa] <= floors[fb]
        label = " ".join(t for t in ("%di" % ni if ni else "", "%dc" % nc if nc else "") if t)
        attributes = "label=%s" % dot_id(label)
        if bad:
            attributes += ", color=red, fontcolor=red, constraint=false"
        lines.append("  %s -> %s [%s];" % (dot_id(fa), dot_id(fb), attributes))
    lines.append("}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--floors", required=True)
    parser.add_argument("--objects", nargs="*", default=[])
    parser.add_argument("--group", nargs="*", default=[])
    parser.add_argument("--dot")
    parser.add_argument("--png")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--demangler", default="c++filt")
    args = parser.parse_args()

    floors = read_floors(args.floors)
    rooms = rooms_of(args.source, floors)
    includes = include_edges(args.source, rooms)
    calls, object_count = call_edges(args.objects, rooms, args.nm) if args.objects else ({}, 0)
    group = {os.path.splitext(g)[0] for g in args.group}

    status = 0
    bad_rooms, bad_folders = set(), set()
    edges = set(includes) | set(calls)
    for component in circles(rooms.keys(), edges):
        if set(component) <= group:
            continue
        status = 1
        bad_rooms.update(component)
        print("FAIL: these files lean on each other in a circle: " + ", ".join(component))
        for a, b in sorted(edges):
            if a in component and b in component:
                why = sorted(includes.get((a, b), ())) + demangle(calls.get((a, b), ()), args.demangler)
                print("  %s -> %s: %s" % (a, b, "; ".join(why[:6]) + (" ..." if len(why) > 6 else "")))
    for (a, b) in sorted(edges):
        fa, fb = folder_of(a), folder_of(b)
        if fa == fb or floors[fa] > floors[fb]:
            continue
        status = 1
        bad_folders.update((fa, fb))
        way = "up" if floors[fa] < floors[fb] else "sideways"
        why = sorted(includes.get((a, b), ())) + demangle(calls.get((a, b), ()), args.demangler)
        print("FAIL: %s (floor %d) leans %s on %s (floor %d): %s"
              % (a, floors[fa], way, b, floors[fb], "; ".join(why[:6]) + (" ..." if len(why) > 6 else "")))

    if args.dot:
        write_dot(args.dot, rooms, floors, includes, calls, bad_rooms, bad_folders)
        if args.png:
            subprocess.run(["dot", "-Tpng", "-o", args.png, args.dot], check=True)
    if status == 0:
        print("house: %d files on %d floors (%d objects read): no circle outside the opcode group, no arrow"
              " running up or sideways" % (len(rooms), len(set(floors.values())), object_count))
    return status


if __name__ == "__main__":
    sys.exit(main())
