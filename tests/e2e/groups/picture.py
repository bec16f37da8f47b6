"""The picture: the sample terrain drawn in the lit material's colours on black (build S: a shaded
surface in colours by height), and moving."""

import os

from builds import LETTERS
from driving import SHOWN_TITLE, Scenario, end_with_escape, swap_count, wait_frames
from environment import check
from rules import check_picture, check_shaded_picture
from terrains import sample_terrain


def picture(env, build, inputs):
    workdir = env.workdir(f"picture-{build.letter}", sample_terrain(inputs))
    program = env.launch(build.path, workdir, debug="-all,trace+wgl")
    window = env.find_window(SHOWN_TITLE, program)
    # A few frames shown after the window, then more between the screenshots:
    # the sweep moves the eye by 5 each frame.
    wait_frames(program, swap_count(program) + 3, counter=swap_count)
    first = env.screenshot(window, os.path.join(workdir, "first.png"))
    wait_frames(program, swap_count(program) + 3, counter=swap_count)
    second = env.screenshot(window, os.path.join(workdir, "second.png"))
    end_with_escape(env, program, window)
    look = check_shaded_picture if build.shaded else check_picture
    summary = look(first, f"{first[0]} x {first[1]}")
    check(first[2] != second[2], "two screenshots frames apart are the same: the picture does not move")
    return summary + "; moves"


SCENARIOS = [Scenario("picture", picture, builds=LETTERS)]
