"""A terrain of one's own: a GeoTIFF converted by the host's haldrun-terrain and shown by builds A and S.

The raster, a mountain among ridges on a slope with a hole of no-data (a
relief that shows at true scale, as a real landscape's does), is written as an ESRI
ASCII grid and made a GeoTIFF by GDAL's gdal_translate; the tool converts it
with its defaults and checks the result; build A draws it lit, in the
material's colours, build S shaded, and neither shows a message box.
"""

import math
import os
import shutil

from driving import SHOWN_TITLE, Scenario, end_with_escape, swap_count, trace_lines, wait_frames
from environment import check
from rules import check_picture, check_shaded_picture
from traces import relay_calls

SIDE = 181
NO_DATA = -9999


def hill_grid():
    """The ASCII grid: 181 x 181 cells of 1/1000 degree north of 47 degrees, a mountain 1500 m high among ridges, a hole."""
    lines = [f"ncols {SIDE}", f"nrows {SIDE}", "xllcorner 11.0", "yllcorner 47.0",
             "cellsize 0.001", f"NODATA_value {NO_DATA}"]
    for row in range(SIDE):
        cells = []
        for column in range(SIDE):
            if 80 <= row < 90 and 100 <= column < 110:
                cells.append(NO_DATA)
            else:
                distance = ((column - 90) ** 2 + (row - 70) ** 2) / 600
                ridges = 300 * math.sin(column / 8) * math.cos(row / 11)
                cells.append(round(800 + 2 * column + ridges + 1500 * math.exp(-distance)))
        lines.append(" ".join(map(str, cells)))
    return "\n".join(lines) + "\n"


def converted_geotiff(env, build, inputs):
    tool = inputs.path("terrain-tool")
    translate = shutil.which("gdal_translate")
    check(translate is not None, "no gdal_translate (Debian's gdal-bin, which scripts/setup installs)")
    workdir = env.workdir("own-terrain")
    grid, geotiff = os.path.join(workdir, "hill.asc"), os.path.join(workdir, "hill.tif")
    with open(grid, "w") as f:
        f.write(hill_grid())
    env.run([translate, "-q", "-of", "GTiff", "-a_srs", "EPSG:4326", grid, geotiff], timeout=60)
    terrain = os.path.join(workdir, "myterrain.txt")
    env.run([tool, "convert", geotiff, "-o", terrain, "--quiet"], timeout=60)
    report = env.run([tool, "check", terrain], timeout=60).stdout
    check(report.count(": draws it\n") == 4, f"haldrun-terrain check says:\n{report}")

    program = env.launch(build.path, workdir, debug="-all,+relay,trace+wgl")
    window = env.find_window(SHOWN_TITLE, program)
    wait_frames(program, swap_count(program) + 3, counter=swap_count)
    pixels = env.screenshot(window, os.path.join(workdir, "converted.png"))
    end_with_escape(env, program, window)
    boxes = [c for c in relay_calls(trace_lines(program), build.image) if c.function == "MessageBoxA"]
    check(not boxes, f"{len(boxes)} message boxes: {[b.string(1) for b in boxes]}")
    look = check_shaded_picture if build.shaded else check_picture
    return look(pixels, "the converted GeoTIFF") + "; no message box"


SCENARIOS = [Scenario("converted-geotiff", converted_geotiff, builds="as")]
