"""haldrun-terrain.exe from the unpacked zip: a DEM dropped on it becomes myterrain.txt beside it and build S shows
it; a file dropped on it that is no raster leaves its console open with the message until Enter; the progress bar
on a console; --bounds-lonlat with proj.db beside it and without; an output that is the input through another letter
case.

The zip is unpacked into a folder with a space and letters beyond ASCII, the DEM (hills, a GeoTIFF made from an ESRI
ASCII grid by GDAL's gdal_translate) lies in a folder named in letters beyond ASCII, and the tool runs from a third
working folder, as Explorer starts a program that a file is dropped on: `haldrun-terrain.exe DEM`. Its terrain
files are compared with the host's haldrun-terrain's, byte for byte.
"""

import math
import os
import pty
import re
import select
import shutil
import subprocess
import time
import zipfile

from groups.download import package
from driving import SHOWN_TITLE, Scenario
from environment import Failure, check, wait_for, wine_loader
from rules import check_shaded_picture

UNPACK_FOLDER = "Programme ö/Haldrun Gelände"
DEM_FOLDER = "Höhenmodelle Ölberg"
SIDE = 181
LONLAT = ["--bounds-lonlat", "11.03", "47.02", "11.15", "47.14"]


def unpacked_tool(env, build, inputs, name):
    """The zip unpacked into a folder of its own; the tool's path there."""
    path, top = package(build, inputs)
    folder = os.path.join(env.root, name, UNPACK_FOLDER)
    os.makedirs(folder)
    with zipfile.ZipFile(path) as archive:
        archive.extractall(folder)
    return os.path.join(folder, top, "haldrun-terrain.exe")


def hills_grid():
    """An ESRI ASCII grid of 181 x 181 cells of 1/1000 degree north of 47 degrees: rows of hills and valleys, whose
    slopes build S's hillshade tells apart."""
    lines = [f"ncols {SIDE}", f"nrows {SIDE}", "xllcorner 11.0", "yllcorner 47.0", "cellsize 0.001"]
    for row in range(SIDE):
        lines.append(" ".join(f"{1500 + 400 * math.sin(row / 14) * math.cos(column / 11) + 3 * row:.1f}"
                              for column in range(SIDE)))
    return "\n".join(lines) + "\n"


def dem(env):
    """The hills' GeoTIFF in a folder named in letters beyond ASCII, made once per environment."""
    folder = os.path.join(env.root, DEM_FOLDER)
    geotiff = os.path.join(folder, "Gipfel.tif")
    if not os.path.exists(geotiff):
        os.makedirs(folder)
        grid = os.path.join(folder, "hill.asc")
        with open(grid, "w") as f:
            f.write(hills_grid())
        translate = shutil.which("gdal_translate")
        check(translate is not None, "no gdal_translate (Debian's gdal-bin, which scripts/setup installs)")
        env.run([translate, "-q", "-of", "GTiff", "-a_srs", "EPSG:4326", grid, geotiff], timeout=60)
    return geotiff


def run_tool(env, exe, arguments, workdir, timeout=120):
    """Runs the tool under Wine in workdir; its status and its error output (in files: a viewer that it starts
    holds its handles open)."""
    out, err = os.path.join(workdir, "tool-out.txt"), os.path.join(workdir, "tool-err.txt")
    with open(out, "wb") as o, open(err, "wb") as e:
        status = subprocess.run([wine_loader(exe), exe] + arguments, cwd=workdir, env=env.env(),
                                stdin=subprocess.DEVNULL, stdout=o, stderr=e, timeout=timeout).returncode
    with open(err, "rb") as e:
        return status, e.read().decode("utf-8", "replace").replace("\r\n", "\n")


def host_terrain(env, inputs, arguments, workdir):
    """What the host's haldrun-terrain writes for the same conversion."""
    output = os.path.join(workdir, "host.txt")
    env.run([inputs.path("terrain-tool"), "convert"] + arguments + ["-o", output, "--quiet"], timeout=120)
    with open(output, "rb") as f:
        return f.read()


def window_pid(env, window):
    result = env.run(["xdotool", "getwindowpid", window], check_status=False)
    return int(result.stdout) if result.stdout.strip().isdigit() else None


def shown_picture(env, window, path, timeout=30):
    """Build S's picture once it shows: the viewer was started by the tool, so its frames are not counted here;
    screenshots are taken until the picture is build S's shaded surface, or the time is up."""
    last = []

    def shown():
        try:
            return check_shaded_picture(env.screenshot(window, path), "build S on the dropped DEM")
        except Failure as failure:
            last[:] = [str(failure)]
            return None
    try:
        return wait_for(shown, timeout, "shaded picture", interval=0.5)
    except Failure:
        raise Failure(last[0] if last else f"no picture within {timeout} s") from None


def dropped(env, build, inputs):
    exe = unpacked_tool(env, build, inputs, "dropped")
    home = os.path.dirname(exe)
    with open(os.path.join(home, "myterrain.txt"), "rb") as f:
        check(f.read().lstrip().startswith(b"{"), "the zip's myterrain.txt is no terrain")
    geotiff = dem(env)
    elsewhere = env.workdir("dropped-from")
    status, err = run_tool(env, exe, [geotiff], elsewhere)
    check(status == 0, f"haldrun-terrain.exe DEM ended with {status}: {err!r}")
    check(err.startswith("haldrun-terrain: note: ") or err == "", f"its error output: {err!r}")
    with open(os.path.join(home, "myterrain.txt"), "rb") as f:
        written = f.read()
    check(written == host_terrain(env, inputs, [geotiff], elsewhere),
          "myterrain.txt beside the tool is not the host tool's conversion of the DEM")
    check(sorted(os.listdir(elsewhere)) == ["host.txt", "tool-err.txt", "tool-out.txt"],
          f"the working folder holds {os.listdir(elsewhere)}")

    window = wait_for(lambda: (env.visible_windows(SHOWN_TITLE) or [None])[-1], 30, "build S's window")
    pid = window_pid(env, window)
    try:
        picture = shown_picture(env, window, os.path.join(elsewhere, "dropped.png"))
        env.key(window, "Escape", closing=True)
        wait_for(lambda: not env.visible_windows(SHOWN_TITLE), 20, "build S to end after Esc")
    finally:
        # Build S was started by the tool, not by the test: ended by its id if Esc did not end it.
        if pid is not None and env.visible_windows(SHOWN_TITLE):
            os.kill(pid, 9)
    return f"{os.path.basename(geotiff)} in {DEM_FOLDER}/ dropped on {UNPACK_FOLDER}/…/haldrun-terrain.exe: " \
           f"myterrain.txt there equals the host tool's, build S started there: {picture}"


def console_text(raw):
    """What a console on a terminal shows, as Wine draws it there: its escape sequences and line ends taken out, and
    its blanks too, which it may draw as cursor moves."""
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", raw).decode("utf-8", "replace")
    return re.sub(r"\s", "", text)


def read_console(terminal, until, timeout):
    """Reads the terminal until its text holds `until` (blanks taken out) or the time is up; all it read."""
    raw = b""
    deadline = time.monotonic() + timeout
    while until not in console_text(raw) and time.monotonic() < deadline:
        ready, _, _ = select.select([terminal], [], [], 0.2)
        if ready:
            try:
                raw += os.read(terminal, 4096)
            except OSError:
                break
    return raw


def on_terminal(env, exe, arguments, workdir, until, timeout=120):
    """Runs the tool with a terminal as its console; what the console showed (blanks taken out) and the status."""
    terminal, side = pty.openpty()
    process = subprocess.Popen([wine_loader(exe), exe] + arguments, cwd=workdir, env=env.env(),
                               stdin=side, stdout=side, stderr=side)
    os.close(side)
    try:
        raw = read_console(terminal, until, timeout)
        status = process.wait(timeout=timeout)
        raw += read_console(terminal, "\0", 0.5)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(terminal)
    return console_text(raw), status


def progress(env, build, inputs):
    exe = unpacked_tool(env, build, inputs, "progress")
    geotiff = dem(env)
    workdir = env.workdir("progress")
    # Millions of heights to write take more than a moment: the bar, to its end.
    shown, status = on_terminal(env, exe, ["convert", geotiff, "--size", "4096", "-o", "large.txt"], workdir,
                                "100-done.")
    check(status == 0, f"the large conversion ended with {status}: {shown!r}")
    check("0...10...20...30...40...50...60...70...80...90...100-done." in shown, f"no whole bar: {shown!r}")
    # A quick one shows its notes, not the bar, and the DEM's folder in its own letters.
    shown, status = on_terminal(env, exe, ["convert", geotiff, "--size", "31", "-o", "small.txt"], workdir, "\0",
                                timeout=60)
    check(status == 0 and "note:" in shown and "...10..." not in shown,
          f"a quick conversion showed {shown!r} and ended with {status}")
    check(re.sub(r"\s", "", DEM_FOLDER) in shown, f"the notes do not show {DEM_FOLDER!r} as it is: {shown!r}")
    return f"on a console: the bar from 0 to 100 for 4096 x 4096 heights; notes without a bar for 31 x 31, " \
           f"{DEM_FOLDER!r} in them as it is"


def dropped_failure(env, build, inputs):
    exe = unpacked_tool(env, build, inputs, "dropped-failure")
    beside = os.path.join(os.path.dirname(exe), "myterrain.txt")
    with open(beside, "rb") as f:
        sample = f.read()
    elsewhere = env.workdir("dropped-failure-from")
    notes = os.path.join(elsewhere, "Notizen.txt")
    with open(notes, "w") as f:
        f.write("no raster\n")
    # A console of the program's own, as Explorer opens for a file dropped on it: a terminal that only it uses.
    terminal, side = pty.openpty()
    process = subprocess.Popen([wine_loader(exe), exe, notes], cwd=elsewhere, env=env.env(),
                               stdin=side, stdout=side, stderr=side)
    os.close(side)
    try:
        shown = console_text(read_console(terminal, "PressEntertoclosethiswindow.", 60))
        check("PressEntertoclosethiswindow." in shown, f"the console shows {shown!r}, not the wait for Enter")
        check("Notizen.txt" in shown, f"the console does not name the file: {shown!r}")
        time.sleep(1)
        check(process.poll() is None, f"the program ended ({process.returncode}) before Enter was pressed")
        os.write(terminal, b"\r")
        status = process.wait(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(terminal)
    check(status == 1, f"after Enter the program ended with {status}, not 1")
    with open(beside, "rb") as f:
        check(f.read() == sample, "myterrain.txt beside the tool changed")
    message = shown[:shown.index("PressEnter")]
    return f"Notizen.txt dropped: {message!r} shown until Enter, then status 1; myterrain.txt beside the tool kept"


def lonlat(env, build, inputs):
    exe = unpacked_tool(env, build, inputs, "lonlat")
    geotiff = dem(env)
    workdir = env.workdir("lonlat")
    status, err = run_tool(env, exe, ["convert", geotiff] + LONLAT + ["-o", "region.txt", "--quiet"], workdir)
    check(status == 0 and err == "", f"--bounds-lonlat with proj.db ended with {status}: {err!r}")
    with open(os.path.join(workdir, "region.txt"), "rb") as f:
        check(f.read() == host_terrain(env, inputs, [geotiff] + LONLAT, workdir),
              "the region is not the host tool's")

    os.remove(os.path.join(os.path.dirname(exe), "proj.db"))
    status, err = run_tool(env, exe, ["convert", geotiff] + LONLAT + ["-o", "bare.txt"], workdir)
    lines = err.splitlines()
    check(status == 1 and len(lines) == 1 and "proj.db" in lines[0] and "missing" in lines[0],
          f"without proj.db: status {status}, error output {err!r}")
    check(not os.path.exists(os.path.join(workdir, "bare.txt")), "without proj.db a file was written")
    status, err = run_tool(env, exe, ["convert", geotiff, "-o", "whole.txt", "--quiet"], workdir)
    check(status == 0, f"without proj.db a conversion without bounds ended with {status}: {err!r}")
    return f"with proj.db the region equals the host tool's; without it: {lines[0]!r}, status 1; " \
           f"a conversion without bounds still works"


def letter_case(env, build, inputs):
    exe = unpacked_tool(env, build, inputs, "case")
    workdir = env.workdir("case")
    folder = os.path.join(workdir, "Gelände")
    os.makedirs(folder)
    shutil.copy(dem(env), os.path.join(folder, "DEM.tif"))
    with open(os.path.join(folder, "DEM.tif"), "rb") as f:
        before = f.read()
    status, err = run_tool(env, exe, ["convert", "Gelände/DEM.tif", "-o", "GELÄNDE/dem.TIF"], workdir)
    wanted = "haldrun-terrain: GELÄNDE/dem.TIF: is the input Gelände/DEM.tif; convert never writes over its input\n"
    check(status == 1 and err == wanted, f"status {status}, error output {err!r}, not {wanted!r}")
    with open(os.path.join(folder, "DEM.tif"), "rb") as f:
        check(f.read() == before, "the input changed")
    check(sorted(os.listdir(folder)) == ["DEM.tif"], f"the input's folder holds {os.listdir(folder)}")
    return f"refused: {wanted.strip()!r}, the input untouched"


SCENARIOS = [Scenario("dropped", dropped, builds="s"), Scenario("dropped-failure", dropped_failure, builds="s"),
             Scenario("progress", progress, builds="s"),
             Scenario("lonlat", lonlat, builds="s"), Scenario("letter-case", letter_case, builds="s")]
