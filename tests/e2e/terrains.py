"""The terrain files of the end-to-end tests: small fixtures made here, and the sample terrain."""

from rules import heights_needed


def terrain_text(columns, rows, heights, unused="0, 0, 0"):
    return "{%d, %d, %s, {%s}}\n" % (columns, rows, unused, ", ".join(f"{h:g}" for h in heights))


def fixture(step, columns=7, rows=6, short=0, shaded=False):
    """A small terrain with distinct heights, exactly as many as the build reads (less `short`):
    the plain lookup's farthest position for the step, or for build S one per grid point.

    The column and row counts differ, so the row stride of the lookup shows.
    Returns ((columns, rows, heights), text).
    """
    count = (columns * rows if shaded else heights_needed(step, columns, rows)) - short
    heights = [0.25 * ((k * 37) % 61) - 7.5 for k in range(1, count + 1)]
    return (columns, rows, heights), terrain_text(columns, rows, heights)


def sample_terrain(inputs):
    """The text of the sample terrain (256 × 256) that the project's sample tool wrote."""
    with open(inputs.path("sample-terrain")) as f:
        return f.read()

