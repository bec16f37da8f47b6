"""docs/performance.md and its plots, from the results of one benchmark run."""

import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402 (after the backend is chosen)

from builds import GRID_STEPS  # noqa: E402 (harness/, on the path that performance.py sets)

PLATFORMS = {"host": "host", "x86_64": "Wine, x86_64", "i686": "Wine, i686"}
COLOURS = {"host": "#1f77b4", "x86_64": "#d62728", "i686": "#2ca02c"}
ROUTINES = {"reader_s": ("reader (readValue)", "-", "o"),
            "strtod_s": ("strtod loop", "--", None),
            "from_chars_s": ("from_chars loop", ":", None)}
GOALS = {"x86_64": 1.2, "i686": 1.5}
PLOTS = {"load": "performance-load-time.png", "ratio": "performance-load-ratio.png",
         "memory": "performance-peak-memory.png", "frames": "performance-frame-rates.png",
         "shaded": "performance-shaded-frame-rates.png", "detail": "performance-detail-frame-rates.png"}
SHADED_HEADING = "## Build S against build C under Wine"
DETAIL_HEADING = "## Build S's level of detail"
# Build S's close views at 4096² against its opening view of the sample (at least); its first
# frame against C's and its peak memory above C's per height at the opening view (at most).
DETAIL_GOALS = {"fps_kept": 0.7, "first_frame": 1.2, "bytes_per_height": 24}
DETAIL_GOAL_TERRAIN = "4096"  # or, in a quick run without it, the largest terrain measured
MARKERS = "os^vD"


def _detail_views(detail):
    """The opening view (the one with no option) and the close ones, as the run named them."""
    views = list(detail["views"])
    opening = next(view for view in views if not detail["views"][view])
    return opening, [view for view in views if view != opening]
# Build S at the largest terrain: its frame rate against its own at the smallest
# (at least), its first frame against C's and its peak memory above C's per height
# (at most).
SHADED_GOALS = {"fps_kept": 0.7, "first_frame": 1.2, "bytes_per_height": 24}


def _series(load, platform, key):
    """The points of one figure; reader-bench gives -1 for loops it could not run."""
    points = [(entry["heights"], entry["platforms"][platform][key])
              for entry in load["files"]
              if platform in entry["platforms"] and entry["platforms"][platform][key] >= 0]
    return [x for x, _ in points], [y for _, y in points]


def _size_ticks(axis, load):
    entries = load["files"]
    axis.set_xscale("log")
    axis.set_xticks([entry["heights"] for entry in entries])
    axis.set_xticklabels([f"{entry['size']}²" for entry in entries], rotation=45, fontsize=8)
    axis.minorticks_off()


def _save(figure, path):
    figure.tight_layout()
    figure.savefig(path, dpi=100)
    plt.close(figure)


def _finish_size_plot(figure, axis, load, ylabel, title, path):
    """Labels a plot against terrain size and saves it."""
    _size_ticks(axis, load)
    axis.set_xlabel("terrain (heights)")
    axis.set_ylabel(ylabel)
    axis.set_title(title)
    axis.grid(True, alpha=0.3)
    axis.legend(fontsize=8)
    _save(figure, path)


def _plot_load(load, path):
    platforms = [p for p in PLATFORMS if any(p in e["platforms"] for e in load["files"])]
    figure, axes = plt.subplots(1, len(platforms), figsize=(4.2 * len(platforms), 4.2),
                                sharey=True, squeeze=False)
    for axis, platform in zip(axes[0], platforms):
        for key, (label, style, marker) in ROUTINES.items():
            xs, ys = _series(load, platform, key)
            axis.plot(xs, ys, style, marker=marker, color=COLOURS[platform], label=label)
        axis.set_yscale("log")
        _size_ticks(axis, load)
        axis.set_title(PLATFORMS[platform])
        axis.set_xlabel("terrain (heights)")
        axis.grid(True, which="major", alpha=0.3)
        axis.legend(fontsize=8)
    axes[0][0].set_ylabel("seconds")
    figure.suptitle("Reading a terrain file: time against size")
    _save(figure, path)


def _plot_ratio(load, path):
    figure, axis = plt.subplots(figsize=(6.4, 4.2))
    for platform in ("x86_64", "i686"):
        points = [(e["heights"], e["platforms"][platform]["reader_s"] /
                   e["platforms"]["host"]["reader_s"])
                  for e in load["files"] if platform in e["platforms"] and "host" in e["platforms"]]
        if not points:
            continue
        axis.plot([x for x, _ in points], [y for _, y in points], "-o", color=COLOURS[platform],
                  label=f"{PLATFORMS[platform]} / host")
        axis.axhline(GOALS[platform], color=COLOURS[platform], linestyle=":", linewidth=1,
                     label=f"goal {PLATFORMS[platform]}: {GOALS[platform]}x")
    axis.axhline(1.0, color="grey", linewidth=0.8)
    axis.set_ylim(bottom=0)
    _finish_size_plot(figure, axis, load, "reader time under Wine / on the host",
                      "The reader under Wine against the host, same files", path)


def _plot_memory(load, path):
    figure, axis = plt.subplots(figsize=(6.4, 4.2))
    for platform, label in PLATFORMS.items():
        xs, ys = _series(load, platform, "peak_bytes")
        if xs:
            axis.plot(xs, [y / 2**20 for y in ys], "-o", color=COLOURS[platform], label=label)
    heights = [e["heights"] for e in load["files"]]
    axis.plot(heights, [8 * h / 2**20 for h in heights], "--", color="grey",
              label="the heights alone (8 bytes each)")
    axis.set_yscale("log")
    _finish_size_plot(figure, axis, load, "peak memory of the process (MiB)",
                      "Peak memory of a process that reads one terrain", path)


def _plot_frames(frames, path):
    abis = list(frames)
    figure, axes = plt.subplots(1, len(abis) + 1, figsize=(4.4 * (len(abis) + 1), 4.2),
                                squeeze=False)
    width = 0.38
    for axis, abi in zip(axes[0], abis):
        builds = list(frames[abi])
        for offset, kind, colour, label in ((-width / 2, "viewer", COLOURS[abi], "viewer"),
                                            (width / 2, "reference", "grey", "reference")):
            values = [frames[abi][b][kind] for b in builds]
            bars = axis.bar([p + offset for p in range(len(builds))], values, width,
                            color=colour, label=label)
            axis.bar_label(bars, fmt="%.0f", fontsize=8)
        axis.set_xticks(range(len(builds)))
        axis.set_xticklabels([f"{b.upper()} (step {GRID_STEPS[b]})" for b in builds])
        axis.margins(y=0.15)
        axis.set_xlabel("build")
        axis.set_ylabel("frames per second")
        axis.set_title(f"Wine, {abi}")
        axis.legend(fontsize=8, loc="upper left")
    ratios = axes[0][-1]
    builds = list(frames[abis[0]])
    for n, abi in enumerate(abis):
        offset = (n - (len(abis) - 1) / 2) * width
        bars = ratios.bar([p + offset for p in range(len(builds))],
                          [frames[abi][b]["ratio"] for b in builds], width,
                          color=COLOURS[abi], label=abi)
        ratios.bar_label(bars, fmt="%.2f", fontsize=8)
    ratios.axhline(1.0, color="grey", linewidth=0.8)
    ratios.set_xticks(range(len(builds)))
    ratios.set_xticklabels([f"{b.upper()} (step {GRID_STEPS[b]})" for b in builds])
    ratios.set_ylim(0, 1.4)
    ratios.set_xlabel("build")
    ratios.set_ylabel("viewer / reference")
    ratios.set_title("Frame-rate ratio (over 1: the viewer is faster)")
    ratios.legend(fontsize=8, loc="upper left")
    figure.suptitle("Frames per second on the sample terrain: the viewer against the reference")
    _save(figure, path)


def _plot_shaded(shaded, path):
    """Frames per second against terrain size, S and C, one line per build and ABI."""
    figure, axis = plt.subplots(figsize=(6.4, 4.2))
    for abi, terrains in shaded.items():
        entries = list(terrains.values())
        heights = [e["heights"] for e in entries]
        for build, style in (("s", "-o"), ("c", "--s")):
            axis.plot(heights, [e[build]["fps"] for e in entries], style, color=COLOURS[abi],
                      label=f"{build.upper()}, {PLATFORMS[abi]}")
    entries = list(next(iter(shaded.values())).items())
    axis.set_xscale("log")
    axis.set_yscale("log")
    axis.set_xticks([e["heights"] for _, e in entries])
    axis.set_xticklabels([name.split("x")[0] + "²" for name, _ in entries], fontsize=8)
    axis.minorticks_off()
    axis.set_xlabel("terrain (heights)")
    axis.set_ylabel("frames per second")
    axis.set_title("Build S against build C: frames per second against terrain size")
    axis.grid(True, alpha=0.3)
    axis.legend(fontsize=8)
    _save(figure, path)


def _plot_detail(detail, path):
    """Frames per second against terrain size while S turns, one line per view, one panel per
    ABI, with the goal: 0.7 times the sample's opening view."""
    fps = detail["fps"]
    sizes = detail["sizes"]
    figure, axes = plt.subplots(1, len(fps), figsize=(4.8 * len(fps), 4.4), sharey=True,
                                squeeze=False)
    for axis, (abi, terrains) in zip(axes[0], fps.items()):
        keys = [k for k in terrains if not _rough(detail, k)]
        rough = [k for k in terrains if _rough(detail, k)]
        opening, _ = _detail_views(detail)
        for view, marker in zip(detail["views"], MARKERS):
            points = [(sizes[k] ** 2, terrains[k][view]) for k in keys if view in terrains[k]]
            line, = axis.plot([x for x, _ in points], [y for _, y in points], "-", marker=marker,
                              label=view)
            for k in rough:
                axis.plot([sizes[k] ** 2], [terrains[k][view]], linestyle="none", marker=marker,
                          markerfacecolor="none", color=line.get_color(),
                          label=f"hollow: {_terrain_label(detail, k)}" if view == opening else None)
        sample = terrains[keys[0]][opening]
        axis.axhline(DETAIL_GOALS["fps_kept"] * sample, color="grey", linestyle="--",
                     label=f"goal: {DETAIL_GOALS['fps_kept']} × {sizes[keys[0]]}² {opening}")
        axis.set_xscale("log")
        axis.set_xticks([sizes[k] ** 2 for k in keys])
        axis.set_xticklabels([f"{sizes[k]}²" for k in keys], fontsize=8)
        axis.minorticks_off()
        axis.set_ylim(bottom=0)
        axis.set_xlabel("terrain (heights)")
        axis.set_title(f"Wine, {abi}")
        axis.grid(True, alpha=0.3)
        axis.legend(fontsize=8)
    axes[0][0].set_ylabel("frames per second, turning")
    figure.suptitle("Build S turning at four views: frames per second against terrain size")
    _save(figure, path)


# -- the text -------------------------------------------------------------------

def _table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def _seconds(value):
    """Three significant digits below 1 s, else hundredths or tenths."""
    if value < 1:
        return f"{value:.3g}"
    return f"{value:.2f}" if value < 10 else f"{value:.1f}"


def _load_section(load, notes):
    files = load["files"]
    rows = []
    for e in files:
        p = e["platforms"]
        row = [f"{e['size']} × {e['size']}", f"{e['bytes'] / 1e6:,.1f}"]
        row += [_seconds(p[k]["reader_s"]) if k in p else "-" for k in PLATFORMS]
        row += [f"{p[k]['reader_s'] / p['host']['reader_s']:.2f}" if k in p else "-"
                for k in ("x86_64", "i686")]
        rows.append(row)
    text = [_table(["terrain", "MB", "host (s)", "Wine x86_64 (s)", "Wine i686 (s)",
                    "x86_64 / host", "i686 / host"], rows)]
    text.append("")
    text.append("The same files through a strtod loop and a std::from_chars loop over the bytes "
                "in memory (no file, no list), built with the same compiler as the reader; the "
                "last columns say how many times faster the reader is (over 1: faster):")
    text.append("")
    rows = []
    for e in files:
        for platform, label in PLATFORMS.items():
            if platform not in e["platforms"]:
                continue
            r = e["platforms"][platform]
            loops = [r[key] for key in ("strtod_s", "from_chars_s")]
            rows.append([f"{e['size']} × {e['size']}", label, _seconds(r["reader_s"])]
                        + [_seconds(t) if t >= 0 else "not run" for t in loops]
                        + [f"{t / r['reader_s']:.2f}" if t >= 0 else "-" for t in loops])
    text.append(_table(["terrain", "platform", "reader (s)", "strtod loop (s)",
                        "from_chars loop (s)", "strtod / reader", "from_chars / reader"], rows))
    if any(r[key] < 0 for e in files for r in e["platforms"].values()
           for key in ("strtod_s", "from_chars_s")):
        notes.append("Where a platform shows a loop as not run, reader-bench found no room in "
                     "memory for the text beside the process.")
    if load.get("large_skipped"):
        notes.append(f"The terrain over 2 GiB was left out of this run: {load['large_skipped']}.")
    return "\n".join(text)


def _memory_section(load):
    rows = []
    for e in load["files"]:
        row = [f"{e['size']} × {e['size']}", f"{e['heights']:,}"]
        for platform in PLATFORMS:
            r = e["platforms"].get(platform)
            row.append(f"{r['peak_bytes'] / 2**20:,.1f} ({r['peak_bytes'] / e['heights']:.1f})"
                       if r else "-")
        rows.append(row)
    return _table(["terrain", "heights"] + [f"{label}: MiB (bytes per height)"
                                            for label in PLATFORMS.values()], rows)


def _frames_section(frames, same_calls, seconds):
    rows = []
    for abi, builds in frames.items():
        for build, r in builds.items():
            rows.append([abi, f"{build.upper()} (step {GRID_STEPS[build]})", f"{r['viewer']:.1f}",
                         f"{r['reference']:.1f}", f"**{r['ratio']:.3f}**"])
    text = [_table(["ABI", "build", "viewer (fps)", "reference (fps)", "viewer / reference"], rows)]
    compared = ", ".join(f"{abi}: " + ", ".join(f"{b.upper()} {n}" for b, n in builds.items())
                         for abi, builds in same_calls.items())
    text.append("")
    text.append(f"The viewer and the reference ran at the same time, {seconds} s after their "
                "first frames, each on an Xvfb display and a Wine prefix of its own, so that a "
                "change in the load of the machine falls on both; then again with the displays "
                "swapped. A figure is the mean of the two runs' rates over the whole run from the first "
                "frame on: the total of the last line that Wine's `+fps` channel printed (it "
                "prints about every 1.5 s). Before that, the run traced the GL calls of each pair on a 16 × 16 "
                "terrain: the reference made the viewer's calls with the viewer's arguments, "
                f"identical over whole frames ({compared} calls compared).")
    return "\n".join(text)


def _host_section(host):
    layer = host["call_layer"]
    frame = host["frame_routine"]
    rows = [["glVertex3f through the call layer / a direct pointer call",
             f"**{layer['ratio']:.3f}**",
             f"{layer['layer_ns']:.2f} ns against {layer['direct_ns']:.2f} ns per call"]]
    medians = frame["median_us"]
    for name, ratio in frame["ratios"].items():
        detail = (f"{medians['frameRoutine']:.0f} µs against {medians[name]:.0f} µs per frame"
                  if "frameRoutine" in medians and name in medians else "")
        what = {"handWrittenLoop": "a hand-written frame with the scene read at run time",
                "handWrittenFolded": "a hand-written frame with the constants folded in"}
        rows.append([f"the frame routine (build C, 256 × 256) / {what.get(name, name)}",
                     f"**{ratio:.3f}**", detail])
    rows.append(["heap allocations per frame", f"{frame['allocations_per_frame']:g}", ""])
    return _table(["measured", "ratio", "times"], rows)


def _first_frame_section(first):
    rows = [[abi, f"{r['viewer']:.3f}", f"{r['reference']:.3f}",
             f"{r['viewer'] / r['reference']:.2f}"] for abi, r in first.items()]
    return _table(["ABI", "viewer, build A (s)", "reference (s)", "viewer / reference"], rows)


def _shaded_section(shaded, seconds):
    rows = []
    for abi, terrains in shaded.items():
        for name, e in terrains.items():
            s, c = e["s"], e["c"]
            rows.append([abi, name, f"{s['fps']:.1f}", f"{c['fps']:.1f}", f"**{s['fps'] / c['fps']:.2f}**",
                         f"{s['first_s'] / c['first_s']:.2f}",
                         f"{s['rss'] / 2**20:,.0f} / {c['rss'] / 2**20:,.0f}",
                         f"**{(s['rss'] - c['rss']) / e['heights']:.1f}**",
                         f"{(s['virtual'] - c['virtual']) / e['heights']:.1f}"])
    text = [_table(["ABI", "terrain", "S (fps)", "C (fps)", "S / C", "first frame S / C",
                    "peak RSS S / C (MiB)", "S − C per height (B)", "virtual S − C per height (B)"],
                   rows)]
    text.append("")
    text.append(f"S and C ran at the same time, {seconds} s after their first frames, each on a "
                "display and a Wine prefix of its own, then again swapped; each figure is the mean "
                "of the two runs. Peaks are the process's peak resident set and peak virtual size "
                "from /proc, read just before the program was ended.")
    text.append("")
    text.append(_shaded_goals(shaded))
    return "\n".join(text)


def _shaded_goals(shaded):
    """Build S at the largest terrain against the goals, one row per ABI."""
    rows = []
    for abi, terrains in shaded.items():
        names = list(terrains)
        small, large = terrains[names[0]], terrains[names[-1]]
        kept = large["s"]["fps"] / small["s"]["fps"]
        first = large["s"]["first_s"] / large["c"]["first_s"]
        extra = (large["s"]["rss"] - large["c"]["rss"]) / large["heights"]
        rows.append([abi, f"{kept:.2f} (≥ {SHADED_GOALS['fps_kept']})",
                     f"{first:.2f} (≤ {SHADED_GOALS['first_frame']})",
                     f"{extra:.1f} (≤ {SHADED_GOALS['bytes_per_height']})"])
    names = list(next(iter(shaded.values())))
    return _table(["ABI", f"S's fps at {names[-1]} / at {names[0]}", f"first frame at {names[-1]}, S / C",
                   f"peak RSS at {names[-1]}, S − C per height (B)"], rows)


def _shaded_text(results):
    """The section of build S against build C, heading to its last line."""
    shaded = results["shaded"]
    sizes = ", ".join(name.split("x")[0] + "²" for name in next(iter(shaded.values())))
    return f"""{SHADED_HEADING}

![Frames per second of S and C against terrain size]({PLOTS['shaded']})

`bench/shaded_build.py`: build S (the shaded surface: a mesh of at most 255 cells a side with the
grid's hillshade as a mipmapped texture, in one display list) and build C (every grid point in
immediate mode) on generated terrains of {sizes} heights: frames per second over the whole run,
start to first frame, and peak memory.

{_shaded_section(shaded, results.get('shaded_seconds', 5))}
"""


def _rough(detail, key):
    """Whether a terrain of the run is the rough one, beside the landscapes."""
    return key in detail.get("rough", [])


def _terrain_label(detail, key):
    """A terrain as the tables name it: its size, and "rough" for the rough one."""
    size = detail["sizes"].get(key, key)
    return f"{size}² rough" if _rough(detail, key) else f"{size}²"


def _detail_fps_table(detail):
    fps, sizes = detail["fps"], detail["sizes"]
    keys = list(sizes)
    rows = []
    for abi, terrains in fps.items():
        for view in detail["views"]:
            rows.append([abi, view] + [f"{terrains[k][view]:.1f}" if k in terrains else "-"
                                       for k in keys])
    return _table(["ABI", "view"] + [f"{_terrain_label(detail, k)} (fps)" for k in keys], rows)


def _detail_goal_terrain(detail):
    """The terrain whose close views the goal is about, measured on every ABI."""
    common = [key for key in detail["sizes"] if all(key in t for t in detail["fps"].values())]
    return DETAIL_GOAL_TERRAIN if DETAIL_GOAL_TERRAIN in common else common[-1]


def _detail_goals_table(detail):
    """Each ABI's 4096² views against its sample's opening view."""
    goal = DETAIL_GOALS["fps_kept"]
    opening, close = _detail_views(detail)
    rows = []
    key = _detail_goal_terrain(detail)
    keys = [key] + [k for k in detail["sizes"] if _rough(detail, k)
                    and all(k in t for t in detail["fps"].values())]
    side_by_side = detail.get("goal_ratios", {})
    for terrain in keys:
        for abi, terrains in detail["fps"].items():
            sample = terrains[next(iter(detail["sizes"]))][opening]
            large = terrains[terrain]
            beside = side_by_side.get(abi, {}).get(terrain, {})
            cells = []
            for view in close:
                ratio = beside[view]["ratio"] if view in beside else large[view] / sample
                cells.append(f"**{ratio:.2f}** {'meets' if ratio >= goal else 'misses'}")
            cells.append(f"{large[opening] / sample:.2f}")
            rows.append([abi, _terrain_label(detail, terrain), f"{sample:.1f}"] + cells)
    return _table(["ABI", "terrain", f"256² {opening} (fps)"]
                  + [f"{view} / 256² {opening} (≥ {goal})" for view in close]
                  + [f"{opening} / 256² {opening}"], rows)


def _detail_host_table(detail):
    rows = []
    for key, views in detail["host"].items():
        for view, c in views.items():
            rows.append([_terrain_label(detail, key), view, c["surface"], f"{c['triangles_mean']:,.0f}",
                         f"{c['triangles_largest']:,}", f"{c['parts_mean']:.1f}", f"{c['parts_largest']}",
                         f"{c['lists_made_first_turn']} / {c['lists_made_a_turn']:.0f}",
                         f"{c['tiles_made_first_turn']} / {c['tiles_made_a_turn']:.0f}",
                         f"{c['cpu_us_warm_median']:.1f}"])
    return _table(["terrain", "view", "surface", "triangles (mean)", "triangles (largest)",
                   "parts (mean)", "parts (largest)", "lists made: first turn / a turn after",
                   "tiles made: first / after", "CPU a frame, warm (µs, median)"], rows)


def _detail_against_c_table(detail):
    rows = []
    for abi, terrains in detail["against_c"].items():
        for key, e in terrains.items():
            s, c = e["s"], e["c"]
            first = s["first_s"] / c["first_s"]
            extra = (s["rss"] - c["rss"]) / e["heights"]
            rows.append([abi, f"{detail['sizes'].get(key, key)}²", f"{s['first_s']:.2f}", f"{c['first_s']:.2f}",
                         f"**{first:.2f}** (≤ {DETAIL_GOALS['first_frame']})",
                         f"{s['rss'] / 2**20:,.0f} / {c['rss'] / 2**20:,.0f}",
                         f"**{extra:.1f}** (≤ {DETAIL_GOALS['bytes_per_height']})"])
    return _table(["ABI", "terrain", "first frame S (s)", "first frame C (s)", "S / C",
                   "peak RSS S / C (MiB)", "S − C per height (B)"], rows)


def _detail_text(results):
    """The section of build S's level of detail, heading to its last line."""
    detail = results["detail"]
    sizes = detail["sizes"]
    landscapes = ", ".join(f"{size}²" for key, size in sizes.items()
                           if key != "256" and not _rough(detail, key))
    rough = [key for key in sizes if _rough(detail, key)]
    rough_text = (f" The rough terrain of `bench/terrain_files.py` ({', '.join(_terrain_label(detail, k) for k in rough)}): "
                  "fractal relief with detail at every scale, as a real elevation model has, its slopes "
                  "0.3 a cell (root mean square); the smooth landscape has no detail below some 60 cells, "
                  "so the chunks of a close view stay coarser there." if rough else "")
    corners = ", ".join(f"{_terrain_label(detail, key)}: {point}" for key, point in detail["corners"].items())
    views = "\n".join(f"- {view}: `{detail['views'][view] or '(no --view)'}`"
                       .replace("CORNER", "COLUMN,ROW") for view in detail["views"])
    biggest = max(sizes.values())
    only_64 = biggest > detail["largest_32_bit"]
    goal_size = sizes[_detail_goal_terrain(detail)]
    against = ", ".join(f"{sizes.get(k, k)}²" for k in next(iter(detail["against_c"].values())))
    company = (f" Beside the 64-bit program at {biggest}², the 32-bit one turned the same view of "
               f"{detail['largest_32_bit']}², so that the machine carried the same load; that run is "
               "not counted." if only_64 else "")
    quick = " A quick run (`--quick`): small terrains and short runs only." if detail.get("quick") else ""
    side_text = (" The close views' ratios are of runs side by side: each close view turned at the same "
                 "time as the sample's opening view of the same ABI, then the two swapped, so that a "
                 "ratio does not rest on runs minutes apart on a shared machine (the sample's own "
                 "rate in the table is that of the runs above). The last column is of the runs above."
                 if any(detail.get("goal_ratios", {}).values()) else "")
    return f"""{DETAIL_HEADING}

![Frames per second of build S turning at four views, against terrain size]({PLOTS['detail']})

`bench/level_of_detail.py` and `build/host/bench/detail-bench`, measured on {detail['date']};
the whole part took {detail['minutes']:.1f} minutes.{quick} Build S draws the framed view by its one
shaded surface and every nearer view through the chunked detail drawer. Terrains: the sample
(256², `haldrun-terrain sample`) and the smooth landscape of `bench/terrain_files.py`, whose relief
grows with the size, at {landscapes}{f" ({biggest}² on 64-bit only)" if only_64 else ""}.{rough_text} The four views, each with
`--turntable --size 500,500`, the landscape turning about the target:

{views}

The corner's grid point is a tenth of the width in from the north-west corner ({corners}).

### Frames per second while turning (Wine, llvmpipe)

Both ABIs' programs of one terrain and view ran at the same time, {detail['seconds']} s after their
first frames, each on an Xvfb display and a Wine prefix of its own, then again with the two
swapped; a figure is the mean of the two runs' rates over the run (the last `+fps` total, since
the first frame, so the lists and tiles that the first frames make are in it).{company}

{_detail_fps_table(detail)}

The goal: every close view at {goal_size}² at least {DETAIL_GOALS['fps_kept']} times the sample's opening view, of
the same ABI (the dashed line of the plot).{side_text}

{_detail_goals_table(detail)}

### Triangles per frame (host)

`detail-bench FILE --case NAME [S's options]...`: the file read and adopted as S adopts it, then
for each view 36 frames around a full turn (the azimuth 10° further each frame) drawn by S's own
choice of surface and its drawers on empty GL functions, in a 500 × 500 viewport. Triangles and
parts (whole chunks and quarters; the shaded surface is one part) per frame sent by the drawer,
skirts included; lists and tiles made in the first turn and in each turn after; the CPU time of a
frame over three turns after the first (the median), GL's own work left out.

{_detail_host_table(detail)}

### First frame and peak memory against build C (Wine)

S and C at the opening view (no option, the window as it opens), side by side as in the section
above, at {against} heights: seconds from the start to the first frame and the peak resident set,
each the mean of the two runs. The goals: S's first frame at most {DETAIL_GOALS['first_frame']} times C's,
and at most {DETAIL_GOALS['bytes_per_height']} bytes a height above C's peak.

{_detail_against_c_table(detail)}
"""


def _write_section(docs, heading, section):
    """Puts a section into docs/performance.md in place of the one under the same heading (or
    at its end)."""
    page = os.path.join(docs, "performance.md")
    with open(page) as f:
        text = f.read()
    start = text.find(heading)
    if start < 0:
        before, after = text.rstrip("\n") + "\n\n", ""
    else:
        end = text.find("\n## ", start + len(heading))
        before, after = text[:start], text[end + 1:] if end >= 0 else ""
    with open(page, "w") as f:
        f.write(before + section + ("\n" + after if after else ""))


def write_sections(results, docs):
    """Writes build S's sections that results hold (against C, the level of detail) into
    docs/performance.md in place of the ones there, with their plots; the parts written."""
    written = []
    if "shaded" in results:
        _plot_shaded(results["shaded"], os.path.join(docs, PLOTS["shaded"]))
        _write_section(docs, SHADED_HEADING, _shaded_text(results))
        written.append("shaded")
    if "detail" in results:
        _plot_detail(results["detail"], os.path.join(docs, PLOTS["detail"]))
        _write_section(docs, DETAIL_HEADING, _detail_text(results))
        written.append("detail")
    return written


def write(results, docs):
    """Writes performance.md and its plots into the folder docs."""
    os.makedirs(docs, exist_ok=True)
    load, frames = results["load"], results["frames"]
    _plot_load(load, os.path.join(docs, PLOTS["load"]))
    _plot_ratio(load, os.path.join(docs, PLOTS["ratio"]))
    _plot_memory(load, os.path.join(docs, PLOTS["memory"]))
    _plot_frames(frames, os.path.join(docs, PLOTS["frames"]))

    machine = results["machine"]
    notes = list(results.get("notes", []))
    load_text = _load_section(load, notes)
    sizes = ", ".join(f"{e['size']}²" for e in load["files"])
    dates = results["parts"]
    if len(set(dates.values())) == 1:
        measured = f"{next(iter(dates.values()))} (the run took {results['minutes']:.1f} minutes)"
    else:
        measured = ", ".join(f"{date} ({part})" for part, date in sorted(dates.items(),
                                                                        key=lambda kv: kv[1]))
    large = [e for e in load["files"] if e["bytes"] >= 2**31]
    large_text = (f" The file over 2 GiB ({large[0]['size']}², {large[0]['heights'] / 1e6:.0f} M "
                  "heights) is read by the 64-bit programs only: a 32-bit program cannot hold "
                  "its heights." if large else "")
    starts = len(next(iter(results["first_frame"].values()))["samples"]["viewer"])
    text = f"""# Performance

Measured by `scripts/bench` on {measured}, which writes this page and its plots.

| machine | |
|---|---|
| processor | {machine['cpu']} |
| cores | {machine['cores']} |
| memory | {machine['memory_gib']} GiB |
| system | {machine['os']} |
| Wine | {machine['wine']} |
| OpenGL | {machine['gl_renderer']}, {machine['gl_version']} (package {machine['mesa']}) |

Absolute times vary from run to run, and more on a machine that others share: what one run
measures side by side (the viewer against the reference, Wine against the host, the call layer
against a direct call) holds from run to run. Read the ratios; take the seconds as this run's.

## Loading a terrain

![Load time against terrain size](performance-load-time.png)

Terrains of {sizes} heights (generated for the run, with heights like the sample terrain's, and
deleted after it), each read once per platform in a process of its own by `reader-bench --json`:
the host build, and the cross-built program under Wine on both ABIs. Small files, read in
milliseconds, are read three times and the best time kept.{large_text}

{load_text}

![Reader time under Wine against the host](performance-load-ratio.png)

## Peak memory

![Peak memory against terrain size](performance-peak-memory.png)

The peak resident set (host) or peak working set (Windows) of the process that read the file,
in MiB and per height, taken after the read and before `reader-bench` loads the text for its
loops: the reader's own peak, with the program and, under Wine, Wine's own libraries.

{_memory_section(load)}

## Frames per second under Wine

![Frame rates of the viewer and the reference](performance-frame-rates.png)

Each build of the viewer on the sample terrain (256 × 256), against `frame-reference-a`, `-b`
and `-c` (bench/frame_reference.cpp): a program that links opengl32, glu32, user32 and gdi32
and calls them directly, with the viewer's window, pixel format, render state and frame, on the
same terrain, under Wine with openbox on Xvfb. The ratio is the figure that counts; build C's
frame is bound by llvmpipe's rasterising.

{_frames_section(frames, results['same_calls'], results['fps_seconds'])}

## The call layer and the frame routine (host)

`build/host/bench/call-layer-bench` and `build/host/bench/frame-bench` (the frame routine and
the hand-written frames on empty GL functions; the medians of 5 repetitions). Under 1: the
viewer's code is faster.

{_host_section(results['host'])}

## Start to first frame under Wine

From the start of the process (`wine` on the program) to its first `wglSwapBuffers`, on the
sample terrain; the median of {starts} starts of each, taking turns. It includes Wine's own
start-up, the same for both programs; the viewer also loads and binds all seven libraries.

{_first_frame_section(results['first_frame'])}
"""
    if "convert" in results:
        text += f"""
## Converting a raster (host)

`build/host/bench/convert-bench`: `haldrun-terrain convert` to 256 × 256 against `gdal_translate
-outsize 256 256 -r average -of AAIGrid` on the same file, each the best of several runs of the
whole program taken in turns, time and peak resident memory of the child process; and `check`
against the reader's throughput.

```
{results['convert'].rstrip()}
```
"""
    if "shaded" in results:
        _plot_shaded(results["shaded"], os.path.join(docs, PLOTS["shaded"]))
        text += "\n" + _shaded_text(results)
    if "detail" in results:
        _plot_detail(results["detail"], os.path.join(docs, PLOTS["detail"]))
        text += "\n" + _detail_text(results)
    if notes:
        text += "\n## Notes\n\n" + "\n".join(f"- {note}" for note in notes) + "\n"
    with open(os.path.join(docs, "performance.md"), "w") as f:
        f.write(text)
