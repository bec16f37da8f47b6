"""Build S explored with the mouse and the keys: a left-drag turns the picture as the turn
predicts, a wheel notch zooms in, Ctrl + O shows the system's Open dialog and the file chosen
is shown, and a still picture costs no processor time.
"""

import os
import time

from driving import Scenario, end_with_escape
from environment import check, wait_for
from exploring import (SIZE, check_same, client_picture, cpu_seconds, differing_share, landscape_box,
                       ridged_terrain_text, shot, start, wait_drawn, wait_still, window_name,
                       windows_of_class)
from terrains import sample_terrain

VIEW = ("--view", "180,35,1", "--size", f"{SIZE[0]},{SIZE[1]}")


def menu_height(env, window):
    """How far the client area lies below the top of the window's X picture."""
    return env.client_size(window)[1] - SIZE[1]


def drag(env, window, start_at, steps, step):
    """A left-drag from start_at (window pixels) in `steps` moves of `step` pixels each."""
    env.run(["xdotool", "mousemove", "--window", window, str(start_at[0]), str(start_at[1]), "mousedown", "1"])
    for _ in range(steps):
        env.run(["xdotool", "mousemove_relative", "--", str(step[0]), str(step[1])])
        time.sleep(0.05)
    env.run(["xdotool", "mouseup", "1"])


def drag_turns(env, build, inputs):
    workdir = env.workdir("drag", sample_terrain(inputs))
    program, window = start(env, build, workdir, *VIEW)
    wait_still(program)
    before = client_picture(env, window, os.path.join(workdir, "before.png"))
    top = menu_height(env, window)
    # 80 pixels right, 0.4 degrees each: the bearing from 180 to 212; then 25 down: 10 degrees higher.
    drag(env, window, (200, top + 150), 8, (10, 0))
    wait_still(program)
    turned = client_picture(env, window, os.path.join(workdir, "turned.png"))
    drag(env, window, (200, top + 150), 5, (0, 5))
    wait_still(program)
    tilted = client_picture(env, window, os.path.join(workdir, "tilted.png"))
    end_with_escape(env, program, window)
    moved = differing_share(before, turned)
    check(moved > 0.2, f"after the drag only {moved:.0%} of the pixels changed")
    check_same(turned, shot(env, build, workdir, "212.png", "--view", "212,35,1"),
               "the window after the drag and --view 212,35,1")
    differing = check_same(tilted, shot(env, build, workdir, "212-45.png", "--view", "212,45,1"),
                           "the window after the second drag and --view 212,45,1")
    return (f"a drag of 80 pixels right changed {moved:.0%} of the picture into --view 212,35,1's, "
            f"25 down into --view 212,45,1's ({differing:.2%} of the pixels differ)")


def wheel_zooms(env, build, inputs):
    workdir = env.workdir("wheel", sample_terrain(inputs))
    program, window = start(env, build, workdir, *VIEW, "--no-legend")
    wait_still(program)
    before = client_picture(env, window, os.path.join(workdir, "before.png"))
    env.run(["xdotool", "mousemove", "--window", window, "200", str(menu_height(env, window) + 150)])
    time.sleep(0.3)
    env.run(["xdotool", "click", "4"])
    wait_still(program)
    after = client_picture(env, window, os.path.join(workdir, "after.png"))
    end_with_escape(env, program, window)
    (left, _, right, _), share = landscape_box(before)
    (left_after, _, right_after, _), share_after = landscape_box(after)
    across, across_after = right - left + 1, right_after - left_after + 1
    check(across_after > 1.12 * across and share_after > 1.25 * share,
          f"one notch up: the landscape {across} -> {across_after} pixels across, "
          f"{share:.0%} -> {share_after:.0%} of the window: no zoom in")
    return f"one notch up: the landscape {across} -> {across_after} pixels across, {share:.0%} -> {share_after:.0%} of the window"


def open_dialog(env, build, inputs):
    workdir = env.workdir("open", sample_terrain(inputs))
    with open(os.path.join(workdir, "other.txt"), "w") as f:
        f.write(ridged_terrain_text(64, 48))
    program, window = start(env, build, workdir, "--size", f"{SIZE[0]},{SIZE[1]}")
    wait_drawn(program)
    env.run(["xdotool", "key", "--window", window, "ctrl+o"])
    titles = wait_for(lambda: windows_of_class(env, inputs, "#32770"), 30, "a window of class #32770")
    check("Open a terrain file" in titles, f"the windows of class #32770 are {titles}")
    dialog = env.find_window("^Open a terrain file$", program)
    env.run(["xdotool", "type", "--window", dialog, "other.txt"])
    time.sleep(0.3)
    env.run(["xdotool", "key", "--window", dialog, "Return"])
    wait_for(lambda: window_name(env, window) == "ZizodeZezez - other.txt", 30, "the title of other.txt")
    wait_still(program)
    shown = client_picture(env, window, os.path.join(workdir, "other-shown.png"))
    end_with_escape(env, program, window)
    differing = check_same(shown, shot(env, build, workdir, "other.png", "other.txt", "--view", "180,35,1"),
                           "the window after opening other.txt and other.txt's --view 180,35,1")
    return (f"Ctrl + O showed a #32770 window titled 'Open a terrain file'; other.txt shown, framed from "
            f"the south as its --shot ({differing:.2%} of the pixels differ)")


def processor_time(env, build, workdir, seconds, *args):
    """The processor time build S takes in `seconds`, two seconds after its window shows."""
    program, window = start(env, build, workdir, *args, debug="-all")
    time.sleep(2)
    pid = int(env.run(["xdotool", "getwindowpid", window]).stdout)
    before = cpu_seconds(pid)
    time.sleep(seconds)
    taken = cpu_seconds(pid) - before
    end_with_escape(env, program, window)
    return taken


def idle(env, build, inputs):
    workdir = env.workdir("idle", sample_terrain(inputs))
    still = processor_time(env, build, workdir, 10, "--view", "180,35,1")
    check(still <= 0.1, f"{still:.2f} s of processor time in 10 s with nothing moving")
    turning = processor_time(env, build, workdir, 3)
    check(turning > 0.5, f"only {turning:.2f} s of processor time in 3 s of the turntable: is it drawing?")
    return f"{still:.2f} s of processor time in 10 s still; {turning:.1f} s in 3 s of the turntable"


SCENARIOS = [Scenario("drag-turns", drag_turns, builds="s"), Scenario("wheel-zooms", wheel_zooms, builds="s"),
             Scenario("open-dialog", open_dialog, builds="s"), Scenario("idle", idle, builds="s")]
