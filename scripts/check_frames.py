#!/usr/bin/env python3
"""Checks that every frame description of a program is the one its search
table finds.

An exception is unwound through a function by the frame description (FDE in
.eh_frame) that the unwinder finds for the address through the sorted search
table in .eh_frame_hdr. When two descriptions start at the same address (a
compiler's empty one beside a real one) and the linker keeps the empty one in
the table, the real one is shadowed: an exception thrown in that code finds no
frame and ends the program. For each program named (or each ELF file under
the folders named), every description that covers at least one byte must be
found by the table for its first address; each one that is not is printed and
the exit status is 1.

Usage: check_frames.py PATH...   (files or folders; uses readelf)
"""
import bisect
import os
import re
import struct
import subprocess
import sys

FDE = re.compile(r"^([0-9a-f]+) [0-9a-f]+ [0-9a-f]+ FDE cie=[0-9a-f]+ pc=([0-9a-f]+)\.\.([0-9a-f]+)")


def sections(path):
    """{name: (address, file offset, size)} of an ELF64 little-endian file."""
    with open(path, "rb") as f:
        data = f.read(64)
        if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
            return None
        shoff, = struct.unpack_from("<Q", data, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)
        f.seek(shoff)
        table = f.read(shentsize * shnum)
        heads = [struct.unpack_from("<IIQQQQ", table, i * shentsize) for i in range(shnum)]
        _, _, _, _, stroff, strsize = heads[shstrndx]
        f.seek(stroff)
        names = f.read(strsize)
    out = {}
    for name, _, _, addr, off, size in heads:
        out[names[name:names.index(b"\0", name)].decode()] = (addr, off, size)
    return out


def encoded(data, pos, enc, section_addr):
    """Reads a pointer of .eh_frame_hdr's encodings (absolute, pc- or
    data-relative, 4 or 8 bytes); returns (value, new position)."""
    fmt = {0x00: "<Q", 0x03: "<I", 0x04: "<Q", 0x0B: "<i", 0x0C: "<q", 0x0A: "<h", 0x02: "<H"}[enc & 0x0F]
    value, = struct.unpack_from(fmt, data, pos)
    app = enc & 0x70
    if app == 0x10:
        value += section_addr + pos
    elif app == 0x30:
        value += section_addr
    elif app != 0x00:
        raise ValueError(f"encoding {enc:#x} not read")
    return value & 0xFFFFFFFFFFFFFFFF, pos + struct.calcsize(fmt)


def search_table(path, secs):
    addr, off, size = secs[".eh_frame_hdr"]
    with open(path, "rb") as f:
        f.seek(off)
        data = f.read(size)
    version, ptr_enc, count_enc, table_enc = data[:4]
    if version != 1:
        raise ValueError("unknown .eh_frame_hdr version")
    _, pos = encoded(data, 4, ptr_enc, addr)
    count, pos = encoded(data, pos, count_enc, addr)
    entries = []
    for _ in range(count):
        start, pos = encoded(data, pos, table_enc, addr)
        fde, pos = encoded(data, pos, table_enc, addr)
        entries.append((start, fde))
    return entries


def descriptions(path):
    """{offset in .eh_frame: (first address, end)} of every FDE."""
    out = {}
    text = subprocess.run(["readelf", "--debug-dump=frames", "-W", path], capture_output=True, text=True,
                          check=True).stdout
    for line in text.splitlines():
        m = FDE.match(line)
        if m:
            out[int(m.group(1), 16)] = (int(m.group(2), 16), int(m.group(3), 16))
    return out


def shadowed(path):
    """The descriptions of `path` the search table does not find, as text
    lines; None when the file is no ELF program with a search table."""
    secs = sections(path)
    if not secs or ".eh_frame_hdr" not in secs or ".eh_frame" not in secs:
        return None
    frame_addr = secs[".eh_frame"][0]
    table = search_table(path, secs)
    starts = [s for s, _ in table]
    fdes = descriptions(path)
    found = {}
    for start, fde in table:
        found[start] = fdes.get(fde - frame_addr)
    bad = []
    for begin, end in sorted(fdes.values()):
        if begin == end:
            continue
        i = bisect.bisect_right(starts, begin) - 1
        hit = found.get(starts[i]) if i >= 0 else None
        if not hit or not hit[0] <= begin < hit[1]:
            what = "nothing" if not hit else f"{hit[0]:#x}..{hit[1]:#x}"
            bad.append(f"{path}: frame {begin:#x}..{end:#x} shadowed (the search table finds {what})")
    return bad


def programs(paths):
    for p in paths:
        if os.path.isdir(p):
            for folder, _, files in os.walk(p):
                if "CMakeFiles" in folder:
                    continue
                for name in sorted(files):
                    full = os.path.join(folder, name)
                    if os.access(full, os.X_OK) and not os.path.islink(full):
                        yield full
        else:
            yield p


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    checked, faults = 0, []
    for path in programs(argv[1:]):
        bad = shadowed(path)
        if bad is None:
            continue
        checked += 1
        faults += bad
    for line in faults:
        print(line)
    print(f"check_frames: {checked} programs, {len(faults)} shadowed frame descriptions")
    return 1 if faults or not checked else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
