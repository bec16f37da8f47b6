"""The system's rules, as the end-to-end tests compute them on their own.

The frames of the scene follow from the drawing rules and the eye point, the
eye's sweep and the keys' moves from the motion rules, and a screenshot's
colours from the lighting. None of this reads the program's code: it is the
oracle the program's traced calls and pictures are held against.
"""

from environment import check
from traces import eye_of, f


def quads(step, columns, rows):
    """The corners (column, row) of each terrain quadrilateral, in drawing order."""
    for j in range(1, rows, step):
        for i in range(1, columns, step):
            yield [(i + step, j), (i, j), (i, j + step), (i + step, j + step)]


def position(c, r, rows):
    """The 1-based position in the heights of grid point (c, r): the first row starts one further on."""
    return (1 if r == 1 else (r - 1) * rows) + c


def heights_needed(step, columns, rows):
    return max((position(c, r, rows) for quad in quads(step, columns, rows) for c, r in quad),
               default=0)


CUBE = [
    ((0, 0, 1), [((1, 0), (512, 512, 512)), ((0, 0), (-512, 512, 512)),
                 ((0, 1), (-512, -512, 512)), ((1, 1), (512, -512, 512))]),
    ((0, 0, -1), [((1, 1), (-512, -512, -512)), ((1, 0), (-512, 512, -512)),
                  ((0, 0), (512, 512, -512)), ((0, 1), (512, -512, -512))]),
    ((0, 1, 0), [((1, 1), (512, 512, 512)), ((1, 0), (512, 512, -512)),
                 ((0, 0), (-512, 512, -512)), ((0, 1), (-512, 512, 512))]),
    ((0, -1, 0), [((1, 0), (-512, -512, -512)), ((0, 0), (512, -512, -512)),
                  ((0, 1), (512, -512, 512)), ((1, 1), (-512, -512, 512))]),
    ((1, 0, 0), [((0, 0), (512, 512, 512)), ((0, 1), (512, -512, 512)),
                 ((1, 1), (512, -512, -512)), ((1, 0), (512, 512, -512))]),
    ((-1, 0, 0), [((0, 1), (-512, -512, -512)), ((1, 1), (-512, -512, 512)),
                  ((1, 0), (-512, 512, 512)), ((0, 0), (-512, 512, -512))]),
]


def vertex(x, y, z):
    return ("glVertex3f", (f"x {f(x)}", f"y {f(y)}", f"z {f(z)}"))


def colour(r, g, b):
    return ("glColor3f", (f"red {f(r)}", f"green {f(g)}", f"blue {f(b)}"))


def expected_frame(step, terrain, eye):
    """The GL calls of one frame as Wine traces them, from the drawing rules and the eye point."""
    columns, rows, heights = terrain
    calls = [("glClear", ("mask 16640",)), ("glPushMatrix", ()), ("glLoadIdentity", ()),
             ("glMaterialfv", ("face 1032", "pname 4608", "params ptr")),
             ("glMaterialfv", ("face 1032", "pname 4610", "params ptr")),
             colour(1, 1, 1),
             ("glMultMatrixf", ("m ptr",)),
             ("glTranslated", tuple(f"{k} {-v:f}" for k, v in zip("xyz", eye))),
             ("glPolygonMode", ("face 1028", "mode 6914")), ("glBegin", ("mode 7",))]
    for quad in quads(step, columns, rows):
        calls.append(colour(1, 1, 1))
        calls += [vertex(c - 128, heights[position(c, r, rows) - 1], r - 128) for c, r in quad]
    calls += [("glEnd", ()), ("glBegin", ("mode 1",)), colour(0, 1, 0),
              vertex(-128, 0, 0), vertex(128, 0, 0), vertex(0, -128, 0), vertex(0, 128, 0),
              vertex(0, 0, -128), vertex(0, 0, 128), ("glEnd", ()),
              ("glPolygonMode", ("face 1032", "mode 6913")), ("glBegin", ("mode 7",))]
    for normal, corners in CUBE:
        calls.append(("glNormal3f", tuple(f"{k} {f(v)}" for k, v in zip(("nx", "ny", "nz"), normal))))
        for (s, t), corner in corners:
            calls += [("glTexCoord2f", (f"s {f(s)}", f"t {f(t)}")), vertex(*corner)]
    calls += [("glEnd", ()), ("glPopMatrix", ())]
    return calls


def first_difference(actual, expected):
    for i, (a, e) in enumerate(zip(actual, expected)):
        if a != e:
            return f"call {i + 1}: {a} where the rules give {e}"
    return f"{len(actual)} calls where the rules give {len(expected)}"


# -- motion ---------------------------------------------------------------------

def sweep(x, direction):
    """Eye x and the sweep direction (+1, -1) after one frame without keys."""
    if direction > 0:
        x += 5
        return x, (-1 if x >= 512 else 1)
    x -= 5
    return x, (1 if x <= -512 else -1)


def check_sweeping_frames(drawn, wanted_at):
    """Every frame's eye follows the sweep from x 256 without keys, and the frame equals
    wanted_at(eye)."""
    x, direction = 256, 1
    for number, frame in enumerate(drawn, 1):
        eye = eye_of(frame)
        check(eye == (x, 256, 256), f"frame {number}: eye {eye}, where the sweep gives ({x}, 256, 256)")
        wanted = wanted_at(eye)
        check(frame == wanted, f"frame {number}: " + first_difference(frame, wanted))
        x, direction = sweep(x, direction)


def key_moves(frames_drawn):
    """What moved the eye between consecutive frames beyond the sweep: [(frame number, (dx, dy, dz))]."""
    moves, direction = [], 1
    eyes = [eye_of(frame) for frame in frames_drawn]
    for number in range(1, len(eyes)):
        (x, y, z), seen = eyes[number - 1], eyes[number]
        swept, direction = sweep(x, direction)
        move = (seen[0] - swept, seen[1] - y, seen[2] - z)
        if move != (0, 0, 0):
            moves.append((number + 1, move))
    return moves


# -- pictures -------------------------------------------------------------------

def picture_stats(pixels):
    """Shares of black and of lit pixels, and the share of lit pixels in the material's colours.

    With lighting on and colour material off, what is drawn takes the colour of
    the lit material: ambient and diffuse grey, specular (0.1, 0.1, 1.0), under
    white lights. So red equals green and blue is at least as high: greys,
    whites and bluish whites. Had glColor3f coloured the scene, the axis cross
    would show green.
    """
    width, height, data = pixels
    black = material = 0
    for r, g, b in zip(data[0::3], data[1::3], data[2::3]):
        if max(r, g, b) < 16:
            black += 1
        elif abs(r - g) <= 2 and b >= r - 2:
            material += 1
    total = width * height
    lit = total - black
    return black / total, lit / total, material / max(lit, 1)


def check_picture(pixels, what):
    black, lit, material = picture_stats(pixels)
    summary = f"{what}: {black:.0%} black, {lit:.0%} lit, {material:.0%} of it in the lit material's colours"
    check(black >= 0.5, summary + ": the black background does not dominate")
    check(lit >= 0.03, summary + ": too little is drawn")
    check(material >= 0.97, summary + ": other colours show (red unlike green, or blue below them)")
    return summary


def check_shaded_picture(pixels, what):
    """Build S's picture: a solid surface in colours by height, its brightness spread by the hillshade."""
    width, height, data = pixels
    surface = []
    for r, g, b in zip(data[0::3], data[1::3], data[2::3]):
        if max(r, g, b) >= 16 and abs(r - g) > 6:  # coloured, not the white lines
            surface.append(0.299 * r + 0.587 * g + 0.114 * b)
    share = len(surface) / (width * height)
    surface.sort()
    spread = surface[len(surface) * 9 // 10] - surface[len(surface) // 10] if surface else 0
    summary = f"{what}: {share:.0%} coloured surface, brightness spread {spread:.0f} of 255"
    check(share >= 0.05, summary + ": too little of the surface shows")
    check(spread >= 25, summary + ": the surface is one flat colour, no hillshade shows")
    return summary


def lit_extent(pixels):
    """The share of the width and of the height that the lit pixels span."""
    width, height, data = pixels
    columns, rows = set(), set()
    for i in range(0, width * height):
        if max(data[3 * i:3 * i + 3]) >= 16:
            columns.add(i % width)
            rows.add(i // width)
    if not columns:
        return 0, 0
    return (max(columns) - min(columns) + 1) / width, (max(rows) - min(rows) + 1) / height
