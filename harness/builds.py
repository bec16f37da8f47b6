"""The viewer's builds as terrain/builds.def lists them, for the tests, the benchmarks and the scripts.

    builds.py          prints one line per build, "letter step look", for the shell scripts

The one reader of builds.def outside CMake and C++.
"""

import os
import re
from collections import namedtuple

DEFINITIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "terrain", "builds.def")
LINE = re.compile(r'^HALDRUN_BUILD\(([a-z]), ([0-9]+), ([A-Z]+), "([^"]*)"\)$')

BuildLine = namedtuple("BuildLine", "letter step look drawn")


def read_builds(path=DEFINITIONS):
    """Every build, in the file's order."""
    with open(path, encoding="utf-8") as lines:
        found = [LINE.match(line.strip()) for line in lines if line.startswith("HALDRUN_BUILD(")]
    if not all(found):
        raise ValueError(f"{path}: a line not of the form HALDRUN_BUILD(letter, step, LOOK, \"drawn\")")
    return [BuildLine(m.group(1), int(m.group(2)), m.group(3), m.group(4)) for m in found]


BUILDS = read_builds()
LETTERS = "".join(b.letter for b in BUILDS)
GRID_STEPS = {b.letter: b.step for b in BUILDS}
DRAWN = {b.letter: b.drawn for b in BUILDS}
SHADED = "".join(b.letter for b in BUILDS if b.look == "SHADED")
PLAIN = "".join(b.letter for b in BUILDS if b.look == "PLAIN")

if __name__ == "__main__":
    # For the shell scripts: one line per build, "letter step look".
    for b in BUILDS:
        print(b.letter, b.step, b.look)
