"""Build S's level of detail against its reference: on a 2049² terrain, at the opening view, at
distances 0.25 and 0.1 from two bearings, 0.05 at a corner, and at two grazing views 10 degrees above the
horizon, S's --shot and the same shot with --detail full differ in at most 1 % of their pixels by
more than 8 % of full intensity.
"""

import os

from driving import Scenario
from environment import check
from exploring import differing_share, ridged_terrain_text, shot

SIDE = 2049
# More than this in a channel (8 % of 255) makes a pixel differ.
TOLERANCE = 20
MOST_DIFFERING = 0.01
# S's options of each view: the opening, framed view; closer ones about the middle, one at a
# corner (a tenth of the width in from the north-west) and two grazing views.
VIEWS = [(), ("--view", "180,35,0.25"), ("--view", "45,50,0.1"), ("--view", "300,25,0.05", "--at", "205,205"),
         ("--view", "180,10,0.2"), ("--view", "75,10,0.5")]


def matches_full_detail(env, build, inputs):
    workdir = env.workdir("detail", ridged_terrain_text(SIDE, SIDE))
    found = []
    for n, view in enumerate(VIEWS):
        args = ("--no-legend",) + view
        chosen = shot(env, build, workdir, f"view{n}.png", *args, size=(500, 500))
        full = shot(env, build, workdir, f"view{n}-full.png", *args, "--detail", "full", size=(500, 500))
        share = differing_share(chosen, full, TOLERANCE)
        name = " ".join(view[1::2]) or "opening"
        check(share <= MOST_DIFFERING, f"at {name} the picture and --detail full's differ in {share:.2%} of the pixels")
        found.append(f"{name} {share:.2%}")
    os.remove(os.path.join(workdir, "myterrain.txt"))
    return f"{SIDE}² against --detail full, pixels differing by more than 8 %: " + ", ".join(found)


SCENARIOS = [Scenario("matches-full-detail", matches_full_detail, builds="s")]
