"""Build S as a viewer to explore, driven under Wine: its command line, pictures at known views
(--shot), the window's own picture, the mouse, and the oracle of its shading.

The window's X picture holds the menu bar above the client area; with --size W,H the client
area is the bottom W x H of it. Build S draws a frame only when something changes: after an
input the harness waits until no frame has been shown for a moment, and then the window shows
what S holds.
"""

import math
import os
import time

from environment import check, read_pixels, wait_for, wine_loader

TITLE = "^ZizodeZezez - "
SIZE = (400, 300)
BACKGROUND = 16  # a pixel whose every channel is below this is the black background


def start(env, build, workdir, *args, debug="-all,+relay"):
    """Starts build S with the arguments; returns the program and its shown window."""
    program = env.launch(build.path, workdir, debug=debug, args=list(args))
    return program, env.find_window(TITLE, program)


def swaps(program):
    return program.tally("Call gdi32.SwapBuffers")


def wait_drawn(program, frames=3, timeout=60):
    """Waits until the program has shown `frames` frames (with +relay on): its window is up and
    takes input."""
    def drawn_enough():
        check(program.running(), f"the program ended with {program.popen.returncode}")
        return swaps(program) >= frames
    wait_for(drawn_enough, timeout, f"{frames} frames shown")


def wait_still(program, quiet=0.8, timeout=60):
    """Waits until the program has shown no frame for `quiet` seconds (with +relay on)."""
    last, since, deadline = swaps(program), time.monotonic(), time.monotonic() + timeout
    while True:
        time.sleep(0.1)
        check(program.running(), f"the program ended with {program.popen.returncode}")
        now = swaps(program)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return now
        check(time.monotonic() < deadline, f"still drawing after {timeout} s")


def client_picture(env, window, path, size=SIZE):
    """The window's client area of the size given (the bottom of the X window's picture)."""
    width, height, data = env.screenshot(window, path)
    check(width == size[0] and height >= size[1],
          f"the window's picture is {width} x {height}, not {size[0]} wide and at least {size[1]} high")
    skip = (height - size[1]) * width * 3
    return size[0], size[1], data[skip:]


def shot(env, build, workdir, out, *args, size=SIZE):
    """Runs build S with --shot; checks its exit status 0 and returns the picture's pixels."""
    extra = ("--size", f"{size[0]},{size[1]}") if size else ()
    program = env.launch(build.path, workdir, args=[*args, *extra, "--shot", out])
    status = program.wait(120, "the program writing a picture")
    check(status == 0, f"--shot ended with {status}: {program.stderr_text()[-300:]!r}")
    path = out if os.path.isabs(out) else os.path.join(workdir, out)
    return read_pixels(path)


def differing_share(a, b, tolerance=24):
    """The share of pixels of two pictures of one size that differ by more than `tolerance` in a channel."""
    check(a[:2] == b[:2], f"pictures of {a[:2]} and {b[:2]}")
    differing = 0
    for n in range(0, len(a[2]), 3):
        if max(abs(a[2][n] - b[2][n]), abs(a[2][n + 1] - b[2][n + 1]), abs(a[2][n + 2] - b[2][n + 2])) > tolerance:
            differing += 1
    return differing / (a[0] * a[1])


def check_same(a, b, what, share=0.01):
    differing = differing_share(a, b)
    check(differing <= share, f"{what}: {differing:.2%} of the pixels differ")
    return differing


def drawn(pixel):
    return max(pixel) >= BACKGROUND


def landscape_box(pixels):
    """The bounding box (left, top, right, bottom, inclusive) of the drawn pixels, and their share."""
    width, height, data = pixels
    left, top, right, bottom, count = width, height, -1, -1, 0
    for y in range(height):
        row = data[3 * width * y:3 * width * (y + 1)]
        xs = [x for x in range(width) if max(row[3 * x:3 * x + 3]) >= BACKGROUND]
        if xs:
            count += len(xs)
            left, right = min(left, xs[0]), max(right, xs[-1])
            top, bottom = min(top, y), max(bottom, y)
    return (left, top, right, bottom), count / (width * height)


def luminance(pixels, x, y):
    width, _, data = pixels
    n = 3 * (width * y + x)
    return 0.299 * data[n] + 0.587 * data[n + 1] + 0.114 * data[n + 2]


# -- terrains ---------------------------------------------------------------------

def heights_of(text):
    """columns, rows and heights of a terrain file's text in the notation (a flat record)."""
    numbers = text.replace("{", " ").replace("}", " ").replace(",", " ").split()
    columns, rows = int(float(numbers[0])), int(float(numbers[1]))
    return columns, rows, [float(v) for v in numbers[5:5 + columns * rows]]


def hillshade(columns, rows, heights, column, row):
    """Build S's shading of a grid point, worked out here: light from the northwest, 45 degrees
    up, slopes by central differences (one-sided at the edges), an ambient floor of 0.25."""
    def h(c, r):
        return heights[(r - 1) * columns + (c - 1)]

    def slope(at, count, lower, here, upper):
        if at == 1:
            return upper - here
        if at == count:
            return here - lower
        return (upper - lower) / 2
    here = h(column, row)
    sx = slope(column, columns, h(max(column - 1, 1), row), here, h(min(column + 1, columns), row))
    sz = slope(row, rows, h(column, max(row - 1, 1)), here, h(column, min(row + 1, rows)))
    across = math.cos(math.radians(45)) / math.sqrt(2)
    light = (-across, math.sin(math.radians(45)), -across)
    facing = (-sx * light[0] + light[1] - sz * light[2]) / math.sqrt(sx * sx + 1 + sz * sz)
    return 0.25 + 0.75 * min(max(facing, 0), 1)


def correlation(xs, ys):
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    return sxy / math.sqrt(sxx * syy) if sxx > 0 and syy > 0 else 0


def ridged_terrain_text(columns, rows, relief=60.0):
    """A terrain of ridges and valleys at any size, written fast: each row is the one profile of
    hills shifted along a wave, so every row's text is a rotation of the same formatted heights."""
    profile = [relief / 2 * (1 + 0.6 * math.sin(2 * math.pi * 3 * c / columns)
                             + 0.4 * math.sin(2 * math.pi * 11 * c / columns + 1))
               for c in range(columns)]
    tokens = [f"{h:.2f}" for h in profile]
    lines = []
    for r in range(rows):
        shift = int(columns / 6 * math.sin(2 * math.pi * 1.5 * r / rows)) % columns
        lines.append(", ".join(tokens[shift:] + tokens[:shift]))
    return "{%d, %d, 0, 0, 0, {\n%s}}\n" % (columns, rows, ",\n".join(lines))


# -- the desktop's windows -----------------------------------------------------------

def windows_of_class(env, inputs, class_name):
    """The titles of the visible top-level windows of that class, from the window-list program."""
    lister = inputs.path("window-list")
    listing = env.run([wine_loader(lister), lister], timeout=60).stdout.splitlines()
    return [fields[2] for fields in (line.split("\t") for line in listing)
            if len(fields) == 3 and fields[0] == "1" and fields[1] == class_name]


def window_name(env, window):
    return env.run(["xdotool", "getwindowname", window]).stdout.strip()


def cpu_seconds(pid):
    """The process's processor time so far, user and system, from /proc (fields 14 and 15)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

