"""Build S's scripted views and pictures: --shot equals the window's picture at that view; from
above the picture is the terrain's hillshade with north (or, from the east, west) at the top; a
close view fills the window; from the southeast the whole landscape stays in; the opening view
fills at least 70 % of the window for grids of 256², 301 x 201, 1021² and 4096²; a path in
letters beyond ASCII is shown and written to.
"""

import os

from driving import Scenario, end_with_escape
from environment import check
from exploring import (SIZE, check_same, client_picture, correlation, heights_of, hillshade, landscape_box,
                       luminance, ridged_terrain_text, shot, start, wait_still, window_name)
from terrains import sample_terrain

NO_LEGEND = "--no-legend"


def shot_equals_window(env, build, inputs):
    workdir = env.workdir("shot", sample_terrain(inputs))
    args = ("--view", "135,35,1", "--size", f"{SIZE[0]},{SIZE[1]}")
    program, window = start(env, build, workdir, *args)
    wait_still(program)
    shown = client_picture(env, window, os.path.join(workdir, "window.png"))
    end_with_escape(env, program, window)
    differing = check_same(shot(env, build, workdir, "135.png", "--view", "135,35,1"), shown,
                           "--shot and the window at --view 135,35,1")
    # Without the legend, nothing touches the picture's edges: the whole landscape is in.
    pixels = shot(env, build, workdir, "135-bare.png", "--view", "135,35,1", NO_LEGEND)
    (left, top, right, bottom), _ = landscape_box(pixels)
    check(left > 0 and top > 0 and right < SIZE[0] - 1 and bottom < SIZE[1] - 1,
          f"at --view 135,35,1 the landscape reaches the edge: {left}, {top} to {right}, {bottom}")
    return (f"--shot at --view 135,35,1 is the window's picture ({differing:.2%} of the pixels differ); "
            f"the landscape within {left}, {top} to {right}, {bottom} of {SIZE[0]} x {SIZE[1]}")


def from_above(env, build, inputs):
    """Seen straight down, each grid point shows at its place as the hillshade shades it: both
    taken over 7 x 7 points, which the texture's smaller levels blend at this size."""
    text = sample_terrain(inputs)
    columns, rows, heights = heights_of(text)
    workdir = env.workdir("above", text)
    places = [(c, r) for r in range(6, rows - 4, 8) for c in range(6, columns - 4, 8)]
    shading = [sum(hillshade(columns, rows, heights, c + i, r + j) for i in range(-3, 4) for j in range(-3, 4))
               for c, r in places]
    found = {}
    for azimuth, top_is in (("180", "north"), ("90", "west")):
        pixels = shot(env, build, workdir, f"above-{azimuth}.png", "--view", f"{azimuth},90,1", NO_LEGEND,
                      size=(400, 400))
        (left, top, right, bottom), _ = landscape_box(pixels)

        reach = round(3 * (right - left) / (columns - 1))

        def at(across, down):
            x = round(left + across * (right - left))
            y = round(top + down * (bottom - top))
            return sum(luminance(pixels, x + dx, y + dy)
                       for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1))
        # North (the first row) at the top; or west (the first column) at the top and north right.
        north_up = [at((c - 1) / (columns - 1), (r - 1) / (rows - 1)) for c, r in places]
        west_up = [at((rows - r) / (rows - 1), (c - 1) / (columns - 1)) for c, r in places]
        right_way, other_way = ((north_up, west_up) if top_is == "north" else (west_up, north_up))
        found[azimuth] = (correlation(right_way, shading), correlation(other_way, shading))
        check(found[azimuth][0] >= 0.8 and found[azimuth][1] < found[azimuth][0] - 0.3,
              f"--view {azimuth},90,1: the picture follows the hillshade with {top_is} at the top by "
              f"{found[azimuth][0]:.2f}, turned a quarter by {found[azimuth][1]:.2f}")
    return ("from above, the picture follows the hillshade by "
            f"{found['180'][0]:.2f} with north at the top (turned: {found['180'][1]:.2f}), "
            f"by {found['90'][0]:.2f} from the east with west at the top (turned: {found['90'][1]:.2f})")


def close_view_fills(env, build, inputs):
    workdir = env.workdir("close", sample_terrain(inputs))
    _, share = landscape_box(shot(env, build, workdir, "close.png", "--view", "180,35,0.25", NO_LEGEND,
                                  size=(500, 500)))
    check(share >= 0.999, f"at --view 180,35,0.25 the landscape fills {share:.1%} of the 500 x 500 window")
    return f"at --view 180,35,0.25 the landscape fills {share:.1%} of the 500 x 500 window"


def opening_fill(env, build, inputs):
    """The opening view (framed from the south at 35 degrees, --view 180,35,1) in a 500 x 500 window."""
    terrains = [("256x256", sample_terrain(inputs)), ("301x201", ridged_terrain_text(301, 201)),
                ("1021x1021", ridged_terrain_text(1021, 1021)), ("4096x4096", ridged_terrain_text(4096, 4096))]
    found = []
    for name, text in terrains:
        workdir = env.workdir(f"fill-{name}", text)
        pixels = shot(env, build, workdir, "opening.png", "--view", "180,35,1", NO_LEGEND, size=(500, 500))
        os.remove(os.path.join(workdir, "myterrain.txt"))
        (left, top, right, bottom), _ = landscape_box(pixels)
        across, down = (right - left + 1) / 500, (bottom - top + 1) / 500
        check(max(across, down) >= 0.70, f"{name}: the opening view fills {across:.0%} of the width, {down:.0%} of the height")
        found.append(f"{name} {across:.0%} x {down:.0%}")
    return "the opening view fills (width x height) " + ", ".join(found)


def letters_beyond_ascii(env, build, inputs):
    workdir = env.workdir("letters", sample_terrain(inputs))
    folder = "Карты 日本 ñ"
    os.makedirs(os.path.join(workdir, folder))
    with open(os.path.join(workdir, folder, "Zugspitze ü.txt"), "w") as f:
        f.write(sample_terrain(inputs))
    path = f"{folder}\\Zugspitze ü.txt"
    program, window = start(env, build, workdir, path, "--view", "180,35,1")
    wait_still(program)
    title = window_name(env, window)
    end_with_escape(env, program, window)
    check(title == "ZizodeZezez - Zugspitze ü.txt", f"the title is {title!r}")
    picture = os.path.join(workdir, folder, "Bild ß 日.png")
    named = shot(env, build, workdir, picture, path, "--view", "180,35,1")
    differing = check_same(named, shot(env, build, workdir, "plain.png", "--view", "180,35,1"),
                           "the picture of the file in other letters and of myterrain.txt")
    return (f"{path!r} shown as {title!r}; its --shot written to {os.path.basename(picture)!r}, the "
            f"picture of myterrain.txt ({differing:.2%} of the pixels differ)")


SCENARIOS = [Scenario("shot-equals-window", shot_equals_window, builds="s"),
             Scenario("from-above", from_above, builds="s"),
             Scenario("close-view-fills", close_view_fills, builds="s"),
             Scenario("opening-fill", opening_fill, builds="s"),
             Scenario("letters-beyond-ascii", letters_beyond_ascii, builds="s")]
