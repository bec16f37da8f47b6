"""Resizing and minimizing: the viewport follows the client area, and the picture stretches to it."""

import os

from driving import SHOWN_TITLE, RelayLog, Scenario, end_with_escape
from environment import check, wait_for
from rules import check_picture, lit_extent
from terrains import sample_terrain


class Viewports:
    """The program's glViewport calls (x, y, width, height) and shown frames, read on as the relay grows."""

    def __init__(self, build, program):
        self.log = RelayLog(build, program)

    def calls(self):
        return [tuple(c.number(i) for i in range(4)) for c in self.log.update()
                if c.function == "glViewport"]

    def swaps(self):
        return sum(1 for c in self.log.update() if c.function == "SwapBuffers")

    def wait(self, size, what):
        wanted = (0, 0, *size)
        wait_for(lambda: self.calls()[-1:] == [wanted], 20, f"glViewport{wanted} after {what}", 0.1)


def resize_and_minimize(env, build, inputs):
    workdir = env.workdir("resize", sample_terrain(inputs))
    program = env.launch(build.path, workdir, debug="-all,+relay")
    viewports = Viewports(build, program)
    window = env.find_window(SHOWN_TITLE, program)
    first = env.client_size(window)
    viewports.wait(first, "showing")
    env.run(["xdotool", "windowsize", window, "440", "160"])
    wide = wait_for(lambda: env.client_size(window) == (440, 160) and (440, 160), 20,
                    "a client of 440 x 160")
    viewports.wait(wide, "the resize")
    # Frames shown in the new viewport before the picture is taken.
    shown = viewports.swaps()
    wait_for(lambda: viewports.swaps() >= shown + 3, 20, "3 frames after the resize", 0.1)
    shot = env.screenshot(window, os.path.join(workdir, "wide.png"))
    env.run(["xdotool", "windowminimize", window])
    viewports.wait((0, 0), "minimizing")
    env.run(["wmctrl", "-i", "-a", window])
    wait_for(lambda: viewports.calls()[-1][2:] != (0, 0), 20, "a viewport after restoring", 0.1)
    restored = env.client_size(window)
    viewports.wait(restored, "restoring")
    end_with_escape(env, program, window)
    summary = check_picture(shot, "440 x 160")
    across, down = lit_extent(shot)
    # A square picture kept square would span 160 of the 440 columns.
    check(across >= 0.8 and down >= 0.8, f"the picture spans {across:.0%} of the width and "
          f"{down:.0%} of the height of the 440 x 160 client: it does not stretch")
    return (f"viewport {first} -> {wide} -> (0, 0) minimized -> {restored} restored; {summary}; "
            f"spans {across:.0%} x {down:.0%}")


SCENARIOS = [Scenario("resize-and-minimize", resize_and_minimize)]
