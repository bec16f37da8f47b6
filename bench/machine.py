"""What the benchmarks ran on: processor, cores, memory, system, Wine and Mesa."""

import os
import platform
import subprocess


def _first_line(command):
    try:
        result = subprocess.run(command, capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return "unknown"
    lines = result.stdout.strip().splitlines()
    return lines[0] if result.returncode == 0 and lines else "unknown"


def _field(path, name, separator):
    try:
        with open(path) as f:
            for line in f:
                key, _, value = line.partition(separator)
                if key.strip() == name:
                    return value.strip().strip('"')
    except OSError:
        pass
    return "unknown"


def describe():
    memory_kib = _field("/proc/meminfo", "MemTotal", ":").split()[0]
    return {
        "cpu": _field("/proc/cpuinfo", "model name", ":"),
        "cores": os.cpu_count(),
        "memory_gib": round(int(memory_kib) / 1024 / 1024, 1) if memory_kib.isdigit() else None,
        "os": f"{_field('/etc/os-release', 'PRETTY_NAME', '=')}, Linux {platform.release()}",
        "wine": _first_line(["wine", "--version"]),
        "mesa": _first_line(["dpkg-query", "-W", "-f=${Version}\\n", "libgl1-mesa-dri"]),
    }
