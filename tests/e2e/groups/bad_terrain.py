"""Bad terrains on the real platform: the box, its text, exit status 1 and no window.

A few files stand for the kinds of fault (the reader's, at a place and at the
end of the file; the terrain's shape; too few heights for the build's grid
step); the unit tests' tables pin the wording of every message.
"""

from builds import LETTERS
from driving import (LIBRARIES, TERRAIN_FILE as FILE, Scenario, check_box, check_libraries,
                     run_to_box)
from terrains import fixture

BAD_TERRAINS = [  # name, terrain, text of the box
    ("syntax-error", "{7, 6, 0, 0, 0,\n {1, 2 3}}\n",
     f'The terrain file {FILE} has an error at line 2, column 8: expected "," or "}}".'),
    ("premature-end", "{7, 6, 0, 0, 0, {1, 2,",
     f"The terrain file {FILE} ends at line 1, column 23 before its terrain is complete: expected a value."),
    ("five-elements", "{7, 6, 0, 0, {1, 2}}",
     f"The terrain in {FILE} must be a list of at least six elements (column count, row count, "
     "three unused values, heights), but it is a list of 5 elements."),
]


def bad_terrain_scenario(name, terrain, text):
    def bad_terrain(env, build, inputs):
        workdir = env.workdir(name, terrain)
        box, calls = run_to_box(env, build, workdir, "Error")
        check_box(box, text, "Error", 0x10)
        check_libraries(calls, LIBRARIES)
        return f"box 'Error' 00000010 {text!r}; no window; exit status 1"
    return Scenario(name, bad_terrain)


def heights_too_short(env, build, inputs):
    """One height fewer than the build reads: the plain builds' farthest corner, or build S's
    one height per grid point as stored."""
    (columns, rows, heights), text = fixture(build.step, short=1, shaded=build.shaded)
    needed = len(heights) + 1
    workdir = env.workdir(f"short-{build.letter}", text)
    box, calls = run_to_box(env, build, workdir, "Error")
    reader = f"build {build.letter.upper()} needs" if build.shaded else "the viewer needs"
    per_point = ", one per grid point, row after row" if build.shaded else ""
    check_box(box, f"The terrain in {FILE} has {columns} columns and {rows} rows, for which "
              f"{reader} {needed} heights (element 6){per_point}, but it has {len(heights)}.", "Error", 0x10)
    return f"{len(heights)} heights refused where build {build.letter.upper()} reads {needed}"


SCENARIOS = [bad_terrain_scenario(*row) for row in BAD_TERRAINS] + [
    Scenario("heights-too-short", heights_too_short, builds=LETTERS)]
