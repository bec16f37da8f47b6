"""The version resource of a Windows program, read from its PE file: what Explorer shows.

    version_resource.py EXE...   prints each program's version strings

version_info(path) returns the strings of the resource's string table
("FileDescription", "ProductVersion", ...) and, under "FileVersion#" and
"ProductVersion#", the four numbers of its fixed part.
"""

import struct
import sys

RT_VERSION = 16
FIXED_SIGNATURE = 0xFEEF04BD


class NotAVersionedProgram(Exception):
    pass


def _sections(data):
    """The resource directory's address and the section table as (address, size, file offset)."""
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        raise NotAVersionedProgram("no PE signature")
    count, optional_size = struct.unpack_from("<H", data, header + 6)[0], struct.unpack_from("<H", data, header + 20)[0]
    optional = header + 24
    directories = optional + (112 if struct.unpack_from("<H", data, optional)[0] == 0x20B else 96)
    resources = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = optional + optional_size
    sections = []
    for i in range(count):
        size, address, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        sections.append((address, max(size, raw_size), raw))
    return resources, sections


def _file_offset(sections, address):
    for start, size, raw in sections:
        if start <= address < start + size:
            return raw + address - start
    raise NotAVersionedProgram(f"address {address:#x} lies in no section")


def _entries(data, directory):
    """The (id, offset) entries of one resource directory; a set high bit marks a subdirectory."""
    named, ids = struct.unpack_from("<HH", data, directory + 12)
    return [struct.unpack_from("<II", data, directory + 16 + 8 * i) for i in range(named + ids)]


def _version_block(data):
    resources, sections = _sections(data)
    if resources == 0:
        raise NotAVersionedProgram("no resources")
    root = _file_offset(sections, resources)
    offset = next((o for i, o in _entries(data, root) if i == RT_VERSION), None)
    if offset is None:
        raise NotAVersionedProgram("no version resource")
    for _ in range(2):  # the resource's name, then its language
        offset = _entries(data, root + (offset & 0x7FFFFFFF))[0][1]
    address, size = struct.unpack_from("<II", data, root + offset)
    start = _file_offset(sections, address)
    return data[start:start + size]


def _align(offset):
    return (offset + 3) & ~3


def _node(block, offset):
    """One node of the version tree: (key, value bytes, is text, children, end)."""
    length, value_length, text = struct.unpack_from("<HHH", block, offset)
    end = offset + length
    key_end = offset + 6
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[offset + 6:key_end].decode("utf-16-le")
    value_start = _align(key_end + 2)
    value = block[value_start:value_start + (value_length * 2 if text else value_length)]
    children = []
    child = _align(value_start + len(value))
    while child < end:
        node = _node(block, child)
        children.append(node)
        child = _align(node[4])
    return key, value, text, children, end


def version_info(path):
    with open(path, "rb") as f:
        data = f.read()
    key, fixed, _, children, _ = _node(_version_block(data), 0)
    if key != "VS_VERSION_INFO" or struct.unpack_from("<I", fixed)[0] != FIXED_SIGNATURE:
        raise NotAVersionedProgram("the version resource does not start with VS_VERSION_INFO")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", fixed, 8)
    info = {"FileVersion#": (file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF),
            "ProductVersion#": (product_ms >> 16, product_ms & 0xFFFF, product_ls >> 16, product_ls & 0xFFFF)}
    for name, _, _, tables, _ in children:
        if name == "StringFileInfo":
            for _, _, _, strings, _ in tables:
                for string, value, _, _, _ in strings:
                    info[string] = value.decode("utf-16-le").rstrip("\0")
    return info


if __name__ == "__main__":
    for exe in sys.argv[1:]:
        print(exe)
        for name, value in version_info(exe).items():
            print(f"  {name}: {value}")
