#!/usr/bin/env python3
"""Checks that every include of src/ runs down the layers.

The layers, from the top: the executables, modules (the one registration),
the application folders, shell, print, ui, dictionary, platform. Each folder
is one library whose CMakeLists.txt names the libraries it stands on (DEPS).
The check fails when

- a library stands on one of a higher layer, or the application folders
  stand on each other in a circle;
- a file includes a header of a folder its library does not stand on, there
  or further down (a header of its own folder is always fine);
- a file outside src/platform/qt includes a Qt header;
- a file outside src/platform includes a header of an outside service's
  library (archives, XML, databases, cryptography, printing);
- a file outside src/platform includes a POSIX header of files, folders or
  descriptors, or calls one of their functions by its global name
  (::open, ::unlink, ...): files are reached through the platform (the
  whole-file writer, the table engine's file system, its work folders);
- a file outside src/platform makes a file call of the standard library
  (std::filesystem's exists, remove, rename, directory_iterator, ...;
  fstream; fopen): every file of the data folder is opened through the one
  open beneath the folder (src/platform/base/folder_open.hpp), which
  follows no link and takes only plain files;
- a file of src/platform other than those that make the one open (and the
  few that open devices and the system's own files) calls a POSIX file
  function or one of those of the standard library.

Prints each offence and exits 1; prints one line and exits 0 when there are
none. Usage: scripts/check_layers.py [repository root]
"""
import os
import re
import sys

# Rank of each library: a library may stand on libraries of its own rank or
# below (those of one rank in no circle). The platform's own order is the one
# its CMake files give. The application folders stand in DESIGN.md's order:
# the master tables, then parties and stock, the document engine, accounting,
# the document kinds, their prints, the statistics, the customer's modules,
# and admin (configuration, maintenance, table tools) above them all.
RANKS = {
    "base": 0, "macro": 0, "table": 0, "event": 0, "window": 0, "get": 0, "devices": 0,
    "print_platform": 0, "headless": 0, "qt": 0,
    "dictionary": 1,
    "ui": 2,
    "print": 3,
    "shell": 4,
    "masters": 10,
    "parties": 11, "stock": 11, "hours": 11, "service": 11,
    "documents": 12,
    "accounting": 13,
    "sales": 14, "orders": 14, "purchases": 14, "production": 14,
    "sales_prints": 15, "orders_prints": 15,
    "stats": 16,
    "charts": 17,
    "kesmo": 18, "kesmo_base": 18, "kesmo_garments": 18, "kesmo_haberdashery": 18, "kesmo_transfer": 18,
    "labels": 18, "kesmo_production": 18, "kesmo_packing": 18, "kesmo_readers": 18, "kesmo_outlets": 18,
    "kesmo_stock": 18, "kesmo_repair": 18,
    "admin": 19,
    "modules": 20,
    "quivo": 30, "quivo-install": 30, "draw_pictures": 30,
}

# Libraries that stand on a higher one today while the code that makes them
# do so is being moved: told as pending, not failed. An entry the code no
# longer needs is told too, to be removed.
PENDING = set()

LIBRARY = re.compile(r"quivo_library\((\S+)(?:\s+DEPS\s+([^)]*))?\)")
EXECUTABLE = re.compile(r"add_executable\((\S+)\s+([^)]*)\)")
LINK = re.compile(r"target_link_libraries\((\S+)\s+(?:PRIVATE|PUBLIC|INTERFACE)\s+([^)]*)\)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*/)")
SERVICE_HEADER = re.compile(r"^(zip\.h|zipconf\.h|libxml/|sql\.h|sqlext\.h|sqltypes\.h|sodium(\.h|/)|cups/)")
POSIX_FILE_HEADER = re.compile(
    r"^(fcntl\.h|unistd\.h|dirent\.h|ftw\.h|fts\.h|glob\.h|sys/(stat|statfs|statvfs|vfs|file|mman|uio|sendfile"
    r"|xattr|inotify|random)\.h)$")
POSIX_FILE_CALL = re.compile(
    r"(?<![\w.>:])::(open|openat|creat|close|read|write|pread|pwrite|lseek|fsync|fdatasync|ftruncate|truncate"
    r"|unlink|unlinkat|rmdir|mkdir|mkdirat|rename|renameat|link|linkat|symlink|readlink|stat|lstat|fstat|fstatat"
    r"|access|chmod|fchmod|chown|fchown|utimensat|futimens|mkdtemp|mkstemp|fcntl|flock|opendir|readdir|closedir"
    r"|mmap|munmap|getrandom|dup|dup2)\s*\(")
STD_FILE_CALL = re.compile(
    r"(?<![\w.>])(?:std::filesystem|fs)::(exists|remove|remove_all|rename|copy|copy_file|copy_symlink"
    r"|create_directory|create_directories|create_symlink|create_directory_symlink|create_hard_link|file_size"
    r"|hard_link_count|last_write_time|is_regular_file|is_directory|is_symlink|is_fifo|is_empty|is_other"
    r"|symlink_status|status|resize_file|permissions|equivalent|canonical|weakly_canonical|read_symlink|space"
    r"|directory_iterator|recursive_directory_iterator|temp_directory_path)\b"
    r"|\bstd::(?:i|o)?fstream\b|(?<![\w.>:])(?:std::)?f(?:re)?open\s*\(")
# The files of src/platform that make the one open, or open what is no file
# of the data folder: a serial port, the system's mount table, a printer's
# port, the process's own start.
PLATFORM_FILE_CALLS = {
    "platform/base/folder_open.cpp",
    "platform/base/whole_file.cpp",
    "platform/table/file_system.cpp",
    "platform/devices/serial_port.cpp",
    "platform/devices/reader_terminal.cpp",
    "platform/devices/process_launcher.cpp",
    "platform/print/outside_devices.cpp",
}
# The POSIX calls that take a path: inside src/platform only the one open
# makes them (the others, on descriptors, are any file's business).
POSIX_PATH_CALL = re.compile(
    r"(?<![\w.>:])::(open|openat|openat2|creat|truncate|unlink|unlinkat|rmdir|mkdir|mkdirat|rename|renameat|renameat2"
    r"|link|linkat|symlink|symlinkat|readlink|readlinkat|stat|lstat|fstatat|statx|access|faccessat|chmod|fchmodat"
    r"|chown|fchownat|lchown|utimensat|utimes|mkdtemp|mkstemp|mkfifo|mknod|opendir|chdir|statfs|statvfs)\s*\(")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def read_graph(src):
    """Folder (relative to src) -> library, library -> its direct deps,
    source file (relative to src) -> executable for the executables' files."""
    folder_lib, deps, exe_files = {}, {}, {}
    for root, _, files in os.walk(src):
        if "CMakeLists.txt" not in files:
            continue
        rel = os.path.relpath(root, src)
        text = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
        for name, dep_text in LIBRARY.findall(text):
            folder_lib[rel] = name
            deps[name] = set((dep_text or "").split())
        for name, sources in EXECUTABLE.findall(text):
            deps.setdefault(name, set())
            for s in sources.split():
                exe_files[os.path.normpath(os.path.join(rel, s))] = name
        for name, libs in LINK.findall(text):
            deps.setdefault(name, set()).update(libs.split())
    for name in deps:
        deps[name] = {d for d in deps[name] if d in RANKS}
    return folder_lib, deps, exe_files


def owner(path, folder_lib):
    """The library of a file or header path relative to src, by its nearest
    folder that is a library."""
    folder = os.path.dirname(path)
    while True:
        if folder in folder_lib:
            return folder_lib[folder]
        if not folder:
            return None
        folder = os.path.dirname(folder)


def closure(name, deps):
    seen, todo = set(), [name]
    while todo:
        for d in deps.get(todo.pop(), ()):
            if d not in seen:
                seen.add(d)
                todo.append(d)
    return seen


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    src = os.path.join(root, "src")
    folder_lib, deps, exe_files = read_graph(src)
    faults = []

    notes, pending_seen = [], set()
    for name, ds in sorted(deps.items()):
        if name not in RANKS:
            faults.append(f"library {name} has no layer in scripts/check_layers.py")
            continue
        for d in sorted(ds):
            if RANKS[d] > RANKS[name]:
                if (name, d) in PENDING:
                    pending_seen.add((name, d))
                    notes.append(f"library {name} stands on {d}, a higher layer (pending: being moved)")
                else:
                    faults.append(f"library {name} stands on {d}, a higher layer")
    for name, d in sorted(PENDING - pending_seen):
        notes.append(f"{name} no longer stands on {d}: remove the entry from PENDING")
        if name in closure(name, deps):
            faults.append(f"library {name} stands on itself through its dependencies")

    below = {name: closure(name, deps) for name in deps}
    for dirpath, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".cpp", ".hpp", ".h")):
                continue
            path = os.path.relpath(os.path.join(dirpath, f), src)
            lib = exe_files.get(path) or owner(path, folder_lib)
            text = open(os.path.join(src, path), encoding="utf-8", errors="replace").read()
            code = COMMENT.sub("", text)
            if not path.startswith("platform/"):
                for call in sorted(set(POSIX_FILE_CALL.findall(code))):
                    faults.append(f"src/{path}: calls the POSIX file function ::{call} outside src/platform")
            if path not in PLATFORM_FILE_CALLS:
                where = "outside src/platform" if not path.startswith("platform/") else "outside the one open"
                for m in sorted(set(m.group(0) for m in STD_FILE_CALL.finditer(code))):
                    faults.append(f"src/{path}: makes the file call {m.strip()} {where} (base/folder_open.hpp)")
                if path.startswith("platform/"):
                    for call in sorted(set(POSIX_PATH_CALL.findall(code))):
                        faults.append(f"src/{path}: calls the POSIX file function ::{call} outside the one open")
            for kind, header in INCLUDE.findall(text):
                if kind == "<":
                    if POSIX_FILE_HEADER.match(header) and not path.startswith("platform/"):
                        faults.append(f"src/{path}: includes the POSIX file header <{header}> outside src/platform")
                    if QT_HEADER.match(header) and not path.startswith("platform/qt/"):
                        faults.append(f"src/{path}: includes the Qt header <{header}> outside src/platform/qt")
                    if SERVICE_HEADER.match(header) and not path.startswith("platform/"):
                        faults.append(f"src/{path}: includes <{header}> of an outside service outside src/platform")
                    continue
                # As the compiler looks: beside the including file first,
                # then from src/ (the one include folder of the sources).
                beside = os.path.normpath(os.path.join(os.path.dirname(path), header))
                if os.path.exists(os.path.join(src, beside)):
                    header = beside
                elif not os.path.exists(os.path.join(src, header)):
                    continue  # generated, or not the project's
                if header.startswith(".."):
                    faults.append(f"src/{path}: includes {header}, outside src/")
                    continue
                target = owner(header, folder_lib)
                if target is None or lib is None or target == lib:
                    continue
                if target not in below.get(lib, set()):
                    faults.append(f"src/{path}: includes {header} of {target}, which {lib} does not stand on")

    for note in notes:
        print("layers: " + note)
    for fault in faults:
        print("layers: " + fault)
    if faults:
        print(f"layers: {len(faults)} include(s) or call(s) against the layers (see DESIGN.md, Dependencies point downwards only)")
        return 1
    print(f"layers: every include of src/ runs down the layers ({len(below)} libraries)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
