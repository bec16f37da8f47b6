"""haldrun-terrain.exe from the unpacked zip: a DEM dropped on it becomes a terrain file of its own name beside it
and build S is started on it, the same drop again while that S is open too, myterrain.txt kept and no other file
left; with the programs' folder read-only the terrain goes to %LOCALAPPDATA%\\Haldrun; a file dropped on it that is
no raster leaves its console open with the message until Enter; a double click says what to drop, two files are
refused; a raster with holes gets the fill note, held with a countdown; Ctrl-C and the system's end in the middle of
a conversion leave no file beside it or in the user's folders; its version resource; the progress bar on a console;
--bounds-lonlat with proj.db beside it and without; an output that is the input through another letter case.

The zip is unpacked into a folder with a space and letters beyond ASCII, the DEM (hills, a GeoTIFF made from an ESRI
ASCII grid by GDAL's gdal_translate) lies in a folder named in letters beyond ASCII, and the tool runs from a third
working folder, as Explorer starts a program that a file is dropped on: `haldrun-terrain.exe DEM`. Its terrain
files are compared with the host's haldrun-terrain's, byte for byte.
"""

import glob
import math
import os
import pty
import re
import select
import shutil
import subprocess
import time
import zipfile

from groups.download import package, project_version
from driving import SHOWN_TITLE, Scenario, Skipped
from environment import Failure, check, wait_for, wine_loader
from rules import check_shaded_picture
from version_resource import version_info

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


def close_viewers(env):
    """Ends every build S window: Esc, then by its id (the tool started it, not the test)."""
    for window in env.visible_windows(SHOWN_TITLE):
        pid = window_pid(env, window)
        try:
            env.key(window, "Escape", closing=True)
            wait_for(lambda: window not in env.visible_windows(SHOWN_TITLE), 20, "build S to end after Esc")
        except Failure:
            if pid is not None:
                os.kill(pid, 9)


def viewer_command_line(env, window):
    """The command line of the process that shows `window`, as Wine gives it to /proc."""
    pid = window_pid(env, window)
    check(pid is not None, "no process id for build S's window")
    with open(f"/proc/{pid}/cmdline", "rb") as f:
        return f.read().replace(b"\0", b" ").decode("utf-8", "replace")


def started_viewer(env, terrain_name, count=1):
    """The newest build S window, once `count` show, and a check that it was started on `terrain_name`."""
    windows = wait_for(lambda: env.visible_windows(SHOWN_TITLE)[count - 1:] or None, 30, "build S's window")
    command = viewer_command_line(env, windows[-1])
    check(terrain_name in command, f"build S was started as {command!r}, not on {terrain_name}")
    return windows[-1], command


def viewer_process(env, terrain_name):
    """The command line of a build S process started on `terrain_name`, from /proc, once there is one: what it
    shows of that file is build S's own (its window, or its box)."""
    def started():
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    command = f.read().replace(b"\0", b" ").decode("utf-8", "replace")
            except OSError:
                continue
            if "haldrun-s.exe" in command and terrain_name in command and env.root.replace("/", "\\") in command:
                return command.strip()
        return None
    return wait_for(started, 30, f"build S started on {terrain_name}")


def dropped(env, build, inputs):
    exe = unpacked_tool(env, build, inputs, "dropped")
    home = os.path.dirname(exe)
    with open(os.path.join(home, "myterrain.txt"), "rb") as f:
        sample = f.read()
    check(sample.lstrip().startswith(b"{"), "the zip's myterrain.txt is no terrain")
    before = sorted(os.listdir(home))
    geotiff = dem(env)
    elsewhere = env.workdir("dropped-from")
    wanted = host_terrain(env, inputs, [geotiff], elsewhere)
    try:
        status, err = run_tool(env, exe, [geotiff], elsewhere)
        check(status == 0, f"haldrun-terrain.exe DEM ended with {status}: {err!r}")
        check(all(line.startswith("haldrun-terrain: note: ") for line in err.splitlines()), f"its error output: {err!r}")
        with open(os.path.join(home, "Gipfel.txt"), "rb") as f:
            check(f.read() == wanted, "Gipfel.txt beside the tool is not the host tool's conversion of the DEM")
        with open(os.path.join(home, "myterrain.txt"), "rb") as f:
            check(f.read() == sample, "the drop changed myterrain.txt")
        check(sorted(os.listdir(elsewhere)) == ["host.txt", "tool-err.txt", "tool-out.txt"],
              f"the working folder holds {os.listdir(elsewhere)}")
        window, command = started_viewer(env, "Gipfel.txt")
        picture = shown_picture(env, window, os.path.join(elsewhere, "dropped.png"))

        # The same drop again while that build S is open.
        status, err = run_tool(env, exe, [geotiff], elsewhere)
        check(status == 0, f"the second drop while build S is open ended with {status}: {err!r}")
        with open(os.path.join(home, "Gipfel.txt"), "rb") as f:
            check(f.read() == wanted, "the second drop's Gipfel.txt is not the host tool's conversion")
        check(sorted(os.listdir(home)) == sorted(before + ["Gipfel.txt"]),
              f"beside the tool after two drops: {sorted(os.listdir(home))}, not {sorted(before + ['Gipfel.txt'])}")
        started_viewer(env, "Gipfel.txt", count=2)
    finally:
        close_viewers(env)
    return f"{os.path.basename(geotiff)} in {DEM_FOLDER}/ dropped on {UNPACK_FOLDER}/…/haldrun-terrain.exe twice, " \
           f"the second time while build S showed it: Gipfel.txt there equals the host tool's, myterrain.txt kept, " \
           f"no other file; build S started as {command!r}: {picture}"


def read_only(env, build, inputs):
    if shutil.which("unshare") is None or subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode:
        raise Skipped("no mount namespace of the test's own here (unshare -m), so no read-only folder for root")
    exe = unpacked_tool(env, build, inputs, "read-only")
    home = os.path.dirname(exe)
    before = sorted(os.listdir(home))
    geotiff = dem(env)
    elsewhere = env.workdir("read-only-from")
    wanted = host_terrain(env, inputs, [geotiff], elsewhere)
    # The programs' folder mounted read-only in a mount namespace of the tool's own (root may write anywhere
    # else), with a Wine server of its own there too: the server opens the files that its programs ask for.
    script = 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"'
    err_path = os.path.join(elsewhere, "tool-err.txt")
    env.run(["wineserver", "-k"], check_status=False, timeout=60)
    env.run(["wineserver", "-w"], check_status=False, timeout=60)
    try:
        with open(err_path, "wb") as e:
            status = subprocess.run(["unshare", "-m", "sh", "-c", script, "sh", home, wine_loader(exe), exe, geotiff],
                                    cwd=elsewhere, env=env.env(), stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=e, timeout=120).returncode
        with open(err_path, "rb") as e:
            err = e.read().decode("utf-8", "replace").replace("\r\n", "\n")
        check(status == 0, f"the drop with a read-only programs' folder ended with {status}: {err!r}")
        check(sorted(os.listdir(home)) == before, f"the read-only folder holds {sorted(os.listdir(home))}")
        found = glob.glob(os.path.join(env.prefix, "drive_c", "users", "*", "AppData", "Local", "Haldrun", "Gipfel.txt"))
        check(len(found) == 1, "no Gipfel.txt in %LOCALAPPDATA%\\Haldrun")
        with open(found[0], "rb") as f:
            check(f.read() == wanted, "%LOCALAPPDATA%\\Haldrun\\Gipfel.txt is not the host tool's conversion")
        note = next((line for line in err.splitlines() if "so the terrain goes to" in line), None)
        check(note is not None and "AppData\\Local\\Haldrun\\" in note, f"no note on where it went: {err!r}")
        command = viewer_process(env, "AppData\\Local\\Haldrun\\Gipfel.txt")
    finally:
        close_viewers(env)
        # The namespace's server ends with its programs; the next program starts one outside it.
        env.run(["wineserver", "-k"], check_status=False, timeout=60)
        env.run(["wineserver", "-w"], check_status=False, timeout=60)
    return f"{note!r}; build S started as {command!r}"


def version(env, build, inputs):
    exe = unpacked_tool(env, build, inputs, "version")
    number = project_version(inputs)
    info = version_info(exe)
    wanted = {"CompanyName": "Haldrun", "ProductName": "Haldrun", "OriginalFilename": "haldrun-terrain.exe",
              "FileDescription": "Haldrun terrain tool: elevation rasters to terrain files",
              "FileVersion": number, "ProductVersion": number}
    seen = {key: info.get(key) for key in wanted}
    check(seen == wanted, f"version strings {seen}, not {wanted}")
    return f"{wanted['FileDescription']}, version {number}"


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


def answered(env, command, workdir, until, timeout=60):
    """Runs `command` with a terminal as its console of its own, answers Enter once the console shows `until`
    (blanks taken out), and returns what it showed and the status."""
    terminal, side = pty.openpty()
    process = subprocess.Popen(command, cwd=workdir, env=env.env(), stdin=side, stdout=side, stderr=side)
    os.close(side)
    try:
        shown = console_text(read_console(terminal, until, timeout))
        check(until in shown, f"the console shows {shown!r}, not {until!r}")
        # Keys typed before the program reads the console are not all kept.
        time.sleep(1)
        os.write(terminal, b"\r")
        status = process.wait(timeout=30)
        shown += console_text(read_console(terminal, "\0", 0.5))
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(terminal)
    return shown, status


def double_click(env, build, inputs):
    exe = unpacked_tool(env, build, inputs, "double-click")
    workdir = env.workdir("double-click")
    shown, status = answered(env, [wine_loader(exe), exe], workdir, "PressEntertoclosethiswindow.")
    words = "ToseeanelevationrasterinbuildS,dropitsfileonhaldrun-terrain.exe:itreadsGeoTIFF(.tif),SRTMheightfile(.hgt)"
    check(shown.startswith(words), f"a double click shows {shown!r}")
    check(status == 0, f"after Enter the program ended with {status}")
    two = [dem(env), os.path.join(os.path.dirname(exe), "myterrain.txt")]
    shown, status = answered(env, [wine_loader(exe), exe] + two, workdir, "PressEntertoclosethiswindow.")
    check(shown.startswith("haldrun-terrain:2filesdroppedatonce:droponerasteratatime"), f"two files: {shown!r}")
    check(status == 1, f"two files dropped ended with {status}")
    return f"a double click: {shown[:90]!r}…; two files dropped: refused, status 1"


def holes_grid():
    """The hills with their northern 40 of 181 rows without data."""
    lines = hills_grid().splitlines()
    header, rows = lines[:5] + ["NODATA_value -9999"], lines[5:]
    rows = [" ".join(["-9999"] * SIDE) if k < 40 else row for k, row in enumerate(rows)]
    return "\n".join(header + rows) + "\n"


def holes(env, build, inputs):
    exe = unpacked_tool(env, build, inputs, "holes")
    workdir = env.workdir("holes")
    grid = os.path.join(workdir, "Lücken.asc")
    with open(grid, "w") as f:
        f.write(holes_grid())
    home = os.path.dirname(exe)
    try:
        # A console of its own, as a drop has: the notes stay, with the countdown, until Enter.
        shown, status = answered(env, [wine_loader(exe), exe, grid], workdir, "Thiswindowclosesin")
        check(status == 0, f"the drop ended with {status}: {shown!r}")
        note = "Lücken.aschasnodatain22.1%ofitsregion:thosecellsarefilledfromtheirneighbours"
        check(note in shown, f"no fill note in {shown!r}")
        check("Lücken.txtiswritten;buildSshowsit" in shown, f"the console does not say what was written: {shown!r}")
        check(os.path.exists(os.path.join(home, "Lücken.txt")), "no Lücken.txt beside the tool")
        started_viewer(env, "Lücken.txt")
    finally:
        close_viewers(env)
    return "22.1 % of the region without data: the note shows, and stays with a countdown until Enter"


def user_files(env, home):
    """Every file beside the tool and in the prefix's users' folders (%TEMP%, %LOCALAPPDATA%, ...)."""
    names = set(os.path.join(home, name) for name in os.listdir(home))
    for folder, _, files in os.walk(os.path.join(env.prefix, "drive_c", "users")):
        names.update(os.path.join(folder, name) for name in files)
    return names


def windows_path(env, path):
    return env.run(["winepath", "-w", path], timeout=60).stdout.strip()


def interrupted(env, build, inputs):
    exe = unpacked_tool(env, build, inputs, "interrupted")
    home = os.path.dirname(exe)
    large = os.path.join(env.root, "large.tif")
    translate = shutil.which("gdal_translate")
    env.run([translate, "-q", "-r", "bilinear", "-outsize", "3000", "3000", dem(env), large], timeout=120)
    before = user_files(env, home)
    arguments = ["convert", large, "--size", "4096", "-o", os.path.join(home, "large.txt")]
    seen = []

    # Ctrl-C in its console while it writes.
    helper = inputs.path("console-interrupt")
    command = " ".join(f'"{windows_path(env, word) if word.startswith("/") else word}"' for word in [exe] + arguments)
    terminal, side = pty.openpty()
    result = subprocess.run([wine_loader(helper), helper, windows_path(env, home), ".large.txt", command],
                            env=env.env(), stdin=side, stdout=subprocess.PIPE, stderr=side, timeout=180)
    os.close(side)
    os.close(terminal)
    said = result.stdout.decode(errors="replace").strip()
    check(said.startswith("interrupted"), f"Ctrl-C was not sent during the conversion: {said!r}")
    after = user_files(env, home)
    check(after == before, f"after Ctrl-C: {sorted(after - before)} are new, {sorted(before - after)} gone")
    seen.append(f"Ctrl-C ({said})")

    # Ended by the system while it writes, as a console's closing ends it after its close event.
    terminal, side = pty.openpty()
    process = subprocess.Popen([wine_loader(exe), exe] + arguments, env=env.env(), stdin=side, stdout=side,
                               stderr=side)
    os.close(side)
    try:
        wait_for(lambda: any(name.startswith(".large.txt") for name in os.listdir(home)), 60, "the temporary file",
                 interval=0.01)
        process.kill()
        process.wait(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(terminal)
    time.sleep(1)
    after = user_files(env, home)
    check(after == before, f"after the end: {sorted(after - before)} are new, {sorted(before - after)} gone")
    seen.append("ended by the system")
    return " and ".join(seen) + " in the middle of a 4096 x 4096 conversion: no file left beside the tool or " \
                                "in the user's folders (%TEMP%)"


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
             Scenario("read-only", read_only, builds="s"), Scenario("version", version, builds="s"),
             Scenario("double-click", double_click, builds="s"), Scenario("holes", holes, builds="s"),
             Scenario("interrupted", interrupted, builds="s"),
             Scenario("progress", progress, builds="s"),
             Scenario("lonlat", lonlat, builds="s"), Scenario("letter-case", letter_case, builds="s")]
