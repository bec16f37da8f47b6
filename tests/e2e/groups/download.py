"""The download: the zip holds exactly what a user needs, each program names its version and build,
and the unpacked zip runs where a user would unpack it."""

import os
import re
import zipfile

from builds import DRAWN, LETTERS
from driving import SHOWN_TITLE, Scenario, end_with_escape, swap_count, wait_frames
from environment import check
from version_resource import version_info

PROGRAMS = [f"haldrun-{letter}.exe" for letter in LETTERS]
# The licences of what haldrun-terrain.exe holds, one text each.
LICENSES = [f"licenses/{name}.txt" for name in
            ("gdal", "json-c", "lerc", "libgeotiff", "libjpeg", "libpng", "libtiff", "nlohmann-json", "proj",
             "shapelib", "sqlite", "zlib", "zstd")]
FILES = PROGRAMS + ["haldrun-terrain.exe", "proj.db", "myterrain.txt", "README.txt"] + LICENSES
# A folder such as a user's own: a space and a letter beyond ASCII in its path.
UNPACK_FOLDER = "Downloads ö/Haldrun Ansicht"


def project_version(inputs):
    with open(inputs.path("version-header")) as header:
        match = re.search(r'#define HALDRUN_VERSION "([^"]+)"', header.read())
    check(match, f"no HALDRUN_VERSION in {inputs.path('version-header')}")
    return match.group(1)


def package(build, inputs):
    """The zip of this ABI, as the package target names it, and its one top folder."""
    top = f"haldrun-{project_version(inputs)}-{'win64' if build.abi == 'x86_64' else 'win32'}"
    path = os.path.join(os.path.dirname(build.path), f"{top}.zip")
    check(os.path.isfile(path), f"no {path}: the package target makes it")
    return path, top


def guide_headings(readme):
    """The headings of the guide's sections (docs/guide.md) that are marked for README.txt, as plain text."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    return [re.sub(r"[`*]", "", heading) for heading in re.findall(r"^<!-- guide -->\n#+ +(.*)$", text, re.M)]


def contents(env, build, inputs):
    path, top = package(build, inputs)
    with zipfile.ZipFile(path) as archive:
        names = sorted(name for name in archive.namelist() if not name.endswith("/"))
        wanted = sorted(f"{top}/{name}" for name in FILES)
        check(names == wanted, f"the zip holds {names}, not {wanted}")
        read = {name: archive.read(f"{top}/{name}") for name in FILES}
    folder = os.path.dirname(build.path)
    short = [name for name in LICENSES if len(read[name]) < 200 or b"Copyright" not in read[name]
             and b"copyright" not in read[name] and b"blessing" not in read[name]]
    check(not short, f"{short}: no licence text")
    for name in PROGRAMS + ["haldrun-terrain.exe", "proj.db"]:
        with open(os.path.join(folder, name), "rb") as f:
            check(read[name] == f.read(), f"the zip's {name} is not the program built beside it")
    with open(inputs.path("sample-terrain"), "rb") as f:
        check(read["myterrain.txt"] == f.read(), "the zip's myterrain.txt is not the sample terrain")

    guide = read["README.txt"]
    line_ends, crlf = guide.count(b"\n"), guide.count(b"\r\n")
    check(line_ends > 100 and line_ends == crlf, f"README.txt has {line_ends} line ends, {crlf} of them CR LF")
    text = guide.removeprefix(b"\xef\xbb\xbf").decode("utf-8")
    check(text.startswith(f"Haldrun {project_version(inputs)} for "),
          f"README.txt begins {text[:40]!r}, not with the name and version")
    headings = guide_headings(inputs.path("readme"))
    missing = [h for h in headings if f"\r\n{h.replace('×', 'x')}\r\n" not in text]
    check(headings and not missing, f"README.txt lacks the guide's sections {missing}")
    check("`" not in text and "|---" not in text and "<!--" not in text,
          "README.txt still holds Markdown markup")
    return f"{os.path.basename(path)}: {top}/ with exactly {', '.join(FILES)}; the built programs, proj.db and the sample; " \
           f"README.txt in CR LF with the {len(headings)} sections of the guide"


def version(env, build, inputs):
    number = project_version(inputs)
    info = version_info(build.path)
    letter = build.letter.upper()
    wanted = {"CompanyName": "Haldrun", "ProductName": "Haldrun",
              "FileDescription": f"Haldrun terrain viewer, build {letter} ({DRAWN[build.letter]})",
              "FileVersion": number, "ProductVersion": number,
              "OriginalFilename": os.path.basename(build.path)}
    seen = {key: info.get(key) for key in wanted}
    check(seen == wanted, f"version strings {seen}, not {wanted}")
    numbers = tuple(int(part) for part in number.split(".")) + (0,)
    for key in ("FileVersion#", "ProductVersion#"):
        check(info[key] == numbers, f"{key[:-1]} numbers {info[key]}, not {numbers}")
    return f"{wanted['FileDescription']}, version {number} in strings and numbers"


def unpacked(env, build, inputs):
    path, top = package(build, inputs)
    folder = os.path.join(env.root, UNPACK_FOLDER)
    os.makedirs(folder)
    with zipfile.ZipFile(path) as archive:
        archive.extractall(folder)
    home = os.path.join(folder, top)
    before = sorted(os.listdir(home))
    program = env.launch(os.path.join(home, os.path.basename(build.path)), home, debug="-all,trace+wgl")
    window = env.find_window(SHOWN_TITLE, program)
    wait_frames(program, 10, counter=swap_count)
    end_with_escape(env, program, window)
    after = sorted(name for name in os.listdir(home) if not name.startswith("stderr-"))
    check(after == before, f"the folder held {before} before the run and {after} after it")
    return f"unpacked into {UNPACK_FOLDER}/, build {build.letter.upper()} started there: window, " \
           f"{swap_count(program)} frames shown, Esc, status 0, nothing written"


SCENARIOS = [Scenario("contents", contents), Scenario("version", version, builds=LETTERS),
             Scenario("unpacked", unpacked)]
