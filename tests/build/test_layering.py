#!/usr/bin/python3
"""The layering as the build has it: each area's DEPS in src/<area>/CMakeLists.txt are the areas it
may include. Fails when a source under src/ includes an area its own area does not list, when an
area lists one it never includes, and when the listed dependencies go round in a circle.
The programs (src/apps) may include whatever the libraries they link reach."""

import pathlib
import re
import sys

SOURCE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
SRC = SOURCE / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/[^"]*"', re.MULTILINE)
AREA_CALL = re.compile(r"aerion_area\(\s*(\w+)((?:\s+[^)\s]+)*)\s*\)")
LINKS = re.compile(r"target_link_libraries\(\s*\S+\s+(?:PUBLIC|PRIVATE|INTERFACE)((?:\s+[^)\s]+)*)\s*\)")


def area_targets(words):
    return {w[len("aerion_"):] for w in words if w.startswith("aerion_")}


def read_deps():
    """The DEPS of every area built by aerion_area, and the libraries the programs link."""
    deps, programs = {}, set()
    for cmake in sorted(SRC.glob("*/CMakeLists.txt")):
        text = cmake.read_text(encoding="utf-8")
        call = AREA_CALL.search(text)
        if call:
            words = call.group(2).split()
            deps[call.group(1)] = area_targets(words[words.index("DEPS") + 1:] if "DEPS" in words else [])
        else:
            for links in LINKS.finditer(text):
                programs |= area_targets(links.group(1).split())
    return deps, programs


def includes_of(area):
    """Each area included from src/<area>, with the first file that includes it."""
    found = {}
    for source in sorted((SRC / area).iterdir()):
        if source.suffix in (".h", ".cpp"):
            for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
                found.setdefault(included, f"{source.relative_to(SOURCE)}")
    return found


def reach(deps, start):
    seen, todo = set(), list(start)
    while todo:
        area = todo.pop()
        if area in deps and area not in seen:
            seen.add(area)
            todo.extend(deps[area])
    return seen


def circle(deps):
    """A circle among the DEPS, as a list of areas, or None."""
    state = {}

    def visit(area, path):
        state[area] = "open"
        for dep in sorted(deps.get(area, ())):
            if state.get(dep) == "open":
                return path[path.index(dep):] + [dep] if dep in path else path + [dep]
            if dep not in state:
                found = visit(dep, path + [dep])
                if found:
                    return found
        state[area] = "done"
        return None

    for area in sorted(deps):
        if area not in state:
            found = visit(area, [area])
            if found:
                return found
    return None


def main():
    deps, programs = read_deps()
    faults = []
    areas = sorted(path.name for path in SRC.iterdir() if path.is_dir())
    for area in areas:
        found = includes_of(area)
        if area in deps:
            allowed = deps[area] | {area}
            for unused in sorted(deps[area] - set(found)):
                faults.append(f"src/{area}/CMakeLists.txt lists {unused}, which no file of {area} includes")
        else:
            allowed = reach(deps, programs) | {area}
        for included, source in sorted(found.items()):
            if included not in allowed:
                faults.append(f"{source} includes {included}/, which {area} may not include "
                              f"(its DEPS: {', '.join(sorted(allowed - {area})) or 'none'})")
    for area, listed in sorted(deps.items()):
        for unknown in sorted(listed - set(deps)):
            faults.append(f"src/{area}/CMakeLists.txt lists {unknown}, which is not an area")
    found_circle = circle(deps)
    if found_circle:
        faults.append("the DEPS go round in a circle: " + " -> ".join(found_circle))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(areas)} areas, every include along the DEPS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
