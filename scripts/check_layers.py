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
  (::open, ::unlink, ...), or a path function no program names its own
  with no qualifier (unlink, rmdir, ...): files are reached through the
  platform (the whole-file writer, the table engine's file system, its work
  folders);
- anywhere, such a function is found however it is reached: by the system
  call's number (syscall(SYS_open, ...)), or named for a macro or a pointer
  ("#define OPEN ::open", "&::unlink", "= &unlink;");
- a file outside src/platform makes a file call of the standard library
  (std::filesystem's exists, remove, rename, directory_iterator, ...,
  matched by the name whatever the qualifier: the namespace, an alias of
  it, or none after a using directive, or none at all where the argument,
  a path, finds the call; fstream and basic_fstream, filebuf, by any
  qualifier or none, and any other name a header gives such a type;
  fopen, fopen64, the C library's temporary files; <cstdio>'s remove and
  rename, told from the algorithm by their arguments): every file of the data folder is opened through the one
  open beneath the folder (src/platform/base/folder_open.hpp), which
  follows no link and takes only plain files;
- a file of src/platform other than the one open calls a POSIX file
  function that takes a path, written with "::" or without (a function of
  that name declared or defined is not a call), or one of those of the
  standard library;
- a file other than the one open hands a library a path to open by itself:
  the XML library's path entry points (xmlReadFile, xmlCtxtReadFile,
  xmlSchemaNewParserCtxt, xmlNewTextReaderFilename, ...), the archive
  library's zip_open and file sources, xmlNewInputFromFile and the HTML
  parser's and writer's file calls, dlopen, the embedded database's open,
  Qt's path classes (QFile with a name, its static calls or made through
  make_unique, QSaveFile, QFileInfo, QDir, QImage, QPixmap, QImageReader or
  QIcon made from a path or load(path), a picture's save(path),
  QImageWriter, QPdfWriter and QTextDocumentWriter made on a path,
  QPrinter::setOutputFileName, QSettings on a file);
- a file runs a program other than through the launcher (popen, system,
  exec*, fork, posix_spawn, wordexp, QProcess, QDesktopServices::openUrl), or hands
  an outside program or the mail client a path (a path of the data folder,
  resolved or named) as an argument: such a program gets bytes, a
  descriptor or the clerk's private copy (base::handedCopy).

An exemption (EXEMPT) names the file and the calls it allows there, never a
whole file; one the code no longer makes is told, to be removed.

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
# and admin (configuration, maintenance, table tools), which stands on the
# master tables and stock only, below the customer's modules that use its
# table tools.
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
    "admin": 17,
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
    r"\bstd::(?:basic_)?(?:i|o)?fstream\b|\bstd::(?:basic_)?filebuf\b"
    r"|(?<![\w.>:])(?:std::|::)?f(?:re)?open(?:64)?\s*\("
    r"|(?<![\w.>:])(?:std::|::)?(?:mkstemps?|mkostemps?|mkdtemp|tmpnam|tempnam|tmpfile)\s*\(")
# std::filesystem's calls by their names, whatever the qualifier (the
# namespace, an alias of it, or none once a using declaration brought it in);
# a name the standard library also gives an algorithm (copy, remove, ...)
# counts under std:: only as std::filesystem's.
FS_NAMES = ("exists|remove|remove_all|rename|copy|copy_file|copy_symlink|create_directory|create_directories"
            "|create_symlink|create_directory_symlink|create_hard_link|file_size|hard_link_count|last_write_time"
            "|is_regular_file|is_directory|is_symlink|is_fifo|is_empty|is_other|is_block_file|is_character_file"
            "|is_socket|symlink_status|status|resize_file|permissions|equivalent|canonical|weakly_canonical"
            "|read_symlink|space|directory_iterator|recursive_directory_iterator|directory_entry|temp_directory_path"
            )
FS_QUALIFIED = re.compile(r"(?<![\w.>:])((?:\w+::)*(\w+))::(" + FS_NAMES + r")\b(?!\s*::)")
FS_BROUGHT_IN = re.compile(r"\busing\s+namespace\s+(?:std::)?(?:filesystem|(\w+))\s*;"
                           r"|\busing\s+(?:std::filesystem|(\w+))::(" + FS_NAMES + r")\s*;")
FS_ALIAS = re.compile(r"\bnamespace\s+(\w+)\s*=\s*(?:::)?std::(?:__fs::)?filesystem\s*;")
# <cstdio>'s remove(path) and rename(from, to), by their arguments (the
# algorithm std::remove takes three).
CSTDIO_CALL = re.compile(r"(?<![\w.>:])(?:std::|::)?(remove|rename)\s*\(")
# The one open beneath the data folder: the only files that make any file
# call they need.
ONE_OPEN = {"platform/base/folder_open.cpp", "platform/base/folder_open.hpp"}
# The calls other files may make, each named as the check tells it. A serial
# reader terminal is opened by its device's name, the table engine's file
# system and the whole-file writer work on descriptors the one
# open gave, the launcher starts the programs.
EXEMPT = {
    # A print file outside the data folder, opened where the clerk named it.
    "platform/base/whole_file.cpp": {"::open"},
    # The system's mount table and the storage's own files, looked at for
    # the folder's file system; a table's size taken on its descriptor.
    "platform/table/file_system.cpp": {"std::filesystem::canonical", "std::filesystem::directory_iterator",
                                       "std::filesystem::exists", "std::fopen(", "::stat", "::statfs", "::statx"},
    # The launcher itself.
    "platform/devices/process_launcher.cpp": {"posix_spawnp"},
    # A viewer handed a file outside the data folder, the clerk's own choice,
    # or the clerk's private copy of one of the folder.
    "platform/print/outside_devices.cpp": {"argv.push_back"},
    # The client's argument vector of the attachment UMail copied.
    "ui/mail_client.cpp": {"argv.insert"},
    # The print dialog's own file target, proposed to the clerk; the print
    # itself is written on a descriptor (qt_pdf).
    "platform/qt/qt_print.cpp": {"setOutputFileName"},
    # The build's tool that draws the program's pictures into the build folder.
    "platform/qt/pictures/draw_pictures.cpp": {"img.save"},
    # The driver manager's configuration library by its library name, looked
    # for in the system's library folders only.
    "platform/devices/odbc_session.cpp": {"dlopen"},
    # Color::system, a colour by its number, not the C library's.
    "platform/window/color.cpp": {"system"},
    "platform/window/color.hpp": {"system"},
}
# The POSIX calls that take a path: inside src/platform only the one open
# makes them (the others, on descriptors, are any file's business).
POSIX_PATH_CALL = re.compile(
    r"(?<![\w.>:])(?:::)?(open|open64|openat|openat64|openat2|creat|creat64|truncate|truncate64|unlink|unlinkat|rmdir|mkdir|mkdirat|rename|renameat|renameat2"
    r"|link|linkat|symlink|symlinkat|readlink|readlinkat|stat|lstat|fstatat|statx|access|faccessat|chmod|fchmodat"
    r"|chown|fchownat|lchown|utimensat|utimes|mkdtemp|mkstemp|mkfifo|mknod|opendir|chdir|statfs|statvfs|stat64|lstat64)\s*\(")
# The file functions' names: the descriptor calls outside src/platform, the
# path calls inside it.
POSIX_FILE_NAMES = POSIX_FILE_CALL.pattern.split("::(")[1].split(")\\s*")[0]
POSIX_PATH_NAMES = POSIX_PATH_CALL.pattern.split("(?:::)?(")[1].split(")\\s*")[0]
# A file function taken rather than called: named by "::" or "std::" with no
# call after it (a macro's body, a pointer to it: "#define OPEN ::open",
# "auto f = &::unlink"), or its address taken unqualified ("&unlink").
# Path calls no program names a function of its own: found unqualified
# outside src/platform too ("unlink(p)"), and by their address ("&unlink").
DISTINCT_PATH_NAMES = ("unlink|unlinkat|rmdir|mkdir|mkdirat|renameat|renameat2|linkat|symlink|symlinkat|readlink"
                       "|readlinkat|truncate|truncate64|creat|creat64|chmod|fchmodat|chown|fchownat|lchown|utimensat"
                       "|utimes|mkdtemp|mkstemp|mkfifo|mknod|opendir|chdir|statfs|statvfs|lstat|lstat64|stat64"
                       "|openat|openat64|openat2|faccessat|fstatat|statx|open64")
DISTINCT_PATH_CALL = re.compile(r"(?<![\w.>:])(" + DISTINCT_PATH_NAMES + r")\s*\(")


def taken(names, addressed=DISTINCT_PATH_NAMES):
    return re.compile(r"(?<![\w.>:])(?:std)?::(" + names + r")\b(?!\s*[(:])"
                      r"|(?:(?<=[=(,])|(?<=[=(,]\s))&\s*(" + addressed + r")\b(?=\s*[;),])")


POSIX_FILE_TAKEN = taken(POSIX_FILE_NAMES)
POSIX_PATH_TAKEN = taken(POSIX_PATH_NAMES)
STD_FILE_TAKEN = taken("f(?:re)?open(?:64)?|mkstemps?|mkostemps?|tmpnam|tempnam|tmpfile", "f(?:re)?open(?:64)?|tmpfile")
# The system call by its number: syscall(SYS_open, ...), syscall(__NR_unlink, ...).
SYSCALL_FILE = re.compile(r"\bsyscall\s*\(\s*(?:SYS_|__NR_)(" + POSIX_PATH_NAMES + r")\b")
# The stream types of files by their names, whatever the qualifier (none
# after a using directive), and aliases of them a header gives.
STREAM_NAME = re.compile(r"(?<![\w.>])(?:(?:\w+)?::)?((?:basic_)?(?:i|o)?fstream|(?:basic_)?filebuf)\b")
STREAM_ALIAS = re.compile(r"\busing\s+(\w+)\s*=[^;]*?\b(?:(?:basic_)?(?:i|o)?fstream|(?:basic_)?filebuf)\b"
                          r"|\btypedef\s+[^;]*?\b(?:(?:basic_)?(?:i|o)?fstream|(?:basic_)?filebuf)\b[^;]*?\b(\w+)\s*;")
# std::filesystem's calls found by the type of their argument (an unqualified
# call on a path finds them with no using directive): the names no other
# library gives a free function.
FS_ARGUMENT_NAMES = ("exists|remove_all|copy_file|copy_symlink|create_directory|create_directories|create_symlink"
                     "|create_directory_symlink|create_hard_link|file_size|hard_link_count|last_write_time"
                     "|is_regular_file|is_directory|is_symlink|is_fifo|is_block_file|is_character_file|is_socket"
                     "|symlink_status|resize_file|permissions|canonical|weakly_canonical|read_symlink"
                     "|temp_directory_path|directory_iterator|recursive_directory_iterator")
FS_UNQUALIFIED = re.compile(r"(?<![\w.>:~])(" + FS_ARGUMENT_NAMES + r")\s*[({]")
# The outside libraries' calls that open a file by its name.
LIBRARY_PATH_CALL = re.compile(
    r"(?<![\w.>:])(xmlReadFile|xmlParseFile|xmlCtxtReadFile|xmlCtxtUseOptions|xmlRecoverFile|xmlSAXParseFile"
    r"|xmlSAXUserParseFile|xmlCreateURLParserCtxt|xmlCreateFileParserCtxt|xmlSchemaNewParserCtxt"
    r"|xmlRelaxNGNewParserCtxt|xmlSchematronNewParserCtxt|xmlTextReaderForFile|xmlReaderForFile"
    r"|xmlReaderNewFile|xmlNewTextReaderFilename|xmlNewTextWriterFilename|xmlSaveFile|xmlSaveFormatFile"
    r"|xmlSaveFileEnc|xmlSaveFormatFileEnc|xmlSaveToFilename|xmlOutputBufferCreateFilename"
    r"|xmlParserInputBufferCreateFilename|xmlParseDTD|xmlLoadCatalog|xmlSchemaValidateFile|htmlReadFile"
    r"|xmlNewInputFromFile|xmlNewInputFromUrl|xmlCtxtNewInputFromUrl|xmlParserInputBufferCreateUrl"
    r"|html\w*File\w*|zip_open|zip_source_file|zip_source_file_create"
    r"|dlopen|dlmopen|sqlite3_open|sqlite3_open16|sqlite3_open_v2)\s*\(")
# Qt's classes of paths: made with a name, or their calls by name.
QT_PATH_CLASS = re.compile(r"\b(QSaveFile|QTemporaryFile|QLockFile|QDirIterator|QFileSystemWatcher|QStorageInfo)\b"
                           r"|\b(QFile|QFileInfo|QDir)::(?!Permission|OpenMode|ReadOnly|WriteOnly|Filter|SortFlag)\w+"
                           r"|\bnew\s+(QFile|QFileInfo|QDir)\s*\(\s*[^)\s]"
                           r"|\b(QFile|QFileInfo|QDir)\s*(?:\w+\s*)?[({]\s*[^)}\s]"
                           r"|\.setFileName\s*\(")
# A first argument that names a file: a literal, a Qt text, or a value
# called a path, a file or a name.
PATH_ARGUMENT = r"\s*(?:u8?\"|\"|QString\b|QStringLiteral|QLatin1String|[\w:.>-]*(?i:path|file|name)\w*\s*[,)}])"
QT_PATH_MAKE = re.compile(r"(?<!public )(?<!private )(?<!protected )\b(QImage|QPixmap|QIcon|QPicture)\s*(?:\w+\s*)?[({]" + PATH_ARGUMENT)
# Made on a device (a pointer: "&x", "x.get()", a device or a buffer) or on
# a path: anything else is a path.
QT_DEVICE_MAKE = re.compile(r"(?<!public )(?<!private )(?<!protected )"
                            r"\b(QImageReader|QImageWriter|QPdfWriter|QMovie|QTextDocumentWriter)\s*(?:\w+\s*)?[({]"
                            r"(?!\s*(?:&|[\w.>-]+\.get\(\)|[\w.>-]*(?i:dev|buf)\w*\s*[,)}]|\s*[)}]))")
QT_PICTURE_VAR = re.compile(r"\b(?:QImage|QPixmap|QImageReader|QIcon|QMovie|QPicture)\s+(\w+)\s*[;({=]")
# Qt's writers by name, and path classes made through a smart pointer.
QT_NAMED_WRITE = re.compile(r"(?:\.|->)(setOutputFileName)\s*\(|\b(QSettings)::setPath\b"
                            r"|(?:\.|->)(save)\s*\(" + PATH_ARGUMENT +
                            r"|\b(QSettings)\s*(?:\w+\s*)?[({][^;]*?,\s*QSettings::\w*Format\b"
                            r"|\b(QSettings)\s*(?:\w+\s*)?[({]\s*[\w:.>-]*(?i:path|file)\w*\s*,"
                            r"|\bmake_(?:unique|shared)\s*<\s*(QFile|QFileInfo|QDir|QSaveFile|QImageWriter|QImageReader"
                            r"|QPdfWriter|QTextDocumentWriter|QSettings|QLockFile|QTemporaryFile)\s*>\s*\(\s*[^)\s]")
# Programs run other than by the launcher.
PROGRAM_CALL = re.compile(
    r"(?<![\w.>:])(?:::|std::)?(popen|system|execl|execlp|execle|execv|execvp|execvpe|execve|fexecve|execveat"
    r"|posix_spawn|posix_spawnp|fork|vfork|wordexp)\s*\(")
QT_PROGRAM = re.compile(r"\b(QProcess|QDesktopServices::openUrl)\b")
# Where an outside program's arguments are made, and what in them is a path.
PROGRAM_ARGUMENTS = re.compile(
    r"\b(runProgram|accessoryCommand|mailClientArgv|argv\.push_back|argv\.emplace_back|argv\.insert)\s*\(")
PATH_VALUE = re.compile(r"resolveDataPath|resolveOutsidePath|userPrintPath|userPrintFile|dataFolder|spoolFile"
                        r"|\.string\(\)|->string\(\)|\.c_str\(\)|\b(?:path|file|pdf|attach)\b")
HANDED = re.compile(r"handedCopy|privateCopy|\bcopy\b|\bhanded\b")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
# Alias -> the header that gives it (filled by main()).
STREAM_ALIASES = {}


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


def arguments(code, start):
    """The text between the parenthesis opened just before `start` and the
    one that closes it."""
    depth, at = 1, start
    while at < len(code) and depth:
        depth += {"(": 1, ")": -1}.get(code[at], 0)
        at += 1
    return code[start:at - 1]


def top_level(args):
    """The characters of an argument list outside nested brackets."""
    depth = 0
    for c in args:
        depth += {"(": 1, "[": 1, "{": 1, ")": -1, "]": -1, "}": -1}.get(c, 0)
        if depth == 0:
            yield c


def declared(code, start):
    """Whether the name at `start` is declared or defined there (a type or a
    declarator before it: "int open(", "bool Folder::remove("), not called."""
    before = code[code.rfind("\n", 0, start) + 1:start]
    m = re.search(r"([\w>&*]+)\s+$", before)
    return bool(m) and m.group(1) not in ("return", "co_return", "else", "do", "case", "throw") and m.group(1).strip("&*") != ""


def own_functions(code, names):
    """The names of `names` (a pattern) that the file declares or defines as
    functions of its own: an unqualified call of one is of that function."""
    own = set()
    for m in re.finditer(r"(?<![\w.>:~])(?:\w+::)*(" + names + r")\s*\(", code):
        if declared(code, m.start()):
            own.add(m.group(1))
    return own


def filesystem_calls(code):
    """std::filesystem's calls of `code` as written: qualified by anything
    but std:: alone (the namespace, an alias of it, a namespace that uses
    it), or unqualified where a using directive or declaration brought the
    name in."""
    calls = set()
    for m in FS_QUALIFIED.finditer(code):
        if m.group(2) != "std" and not declared(code, m.start()):
            calls.add(m.group(0))
    aliases = set(FS_ALIAS.findall(code))
    brought = set()
    for m in FS_BROUGHT_IN.finditer(code):
        if m.group(0).split()[1] == "namespace":
            if m.group(1) is None or m.group(1) in aliases:
                brought.add(FS_NAMES)
        elif m.group(2) is None or m.group(2) in aliases:
            brought.add(m.group(3))
    for names in brought:
        for m in re.finditer(r"(?<![\w.>:~])(" + names + r")\s*[({]", code):
            if not declared(code, m.start()):
                calls.add(m.group(1))
    return calls


def path_calls(path, code):
    """(call, what the check tells) for each call of the file that opens a
    file by name, runs a program other than through the launcher or hands
    one a path; the calls are named as EXEMPT names them."""
    found, posix = [], set()
    where = "outside src/platform" if not path.startswith("platform/") else "outside the one open"
    std_calls = set(m.group(0).strip() for m in STD_FILE_CALL.finditer(code))
    std_calls.update(filesystem_calls(code))
    for m in STD_FILE_TAKEN.finditer(code):
        std_calls.add(m.group(0).lstrip("&").strip())
    own = own_functions(code, FS_ARGUMENT_NAMES)
    for m in FS_UNQUALIFIED.finditer(code):
        if m.group(1) not in own and not declared(code, m.start()):
            std_calls.add(m.group(1))
    lines = "\n".join(l for l in code.split("\n") if not l.lstrip().startswith("#"))
    for m in STREAM_NAME.finditer(lines):
        std_calls.add(m.group(0))
    for name, header in STREAM_ALIASES.items():
        if header != path and re.search(r"(?<![\w.>])" + name + r"\b", lines):
            std_calls.add(name)
    for m in CSTDIO_CALL.finditer(code):
        args = arguments(code, m.end())
        count = 0 if not args.strip() else 1 + sum(1 for c in top_level(args) if c == ",")
        if (m.group(1), count) in {("remove", 1), ("rename", 2)} and not declared(code, m.start()):
            std_calls.add(m.group(0).rstrip("( \t"))
    for m in sorted(std_calls):
        found.append((m, f"makes the file call {m} {where} (base/folder_open.hpp)"))
    if path.startswith("platform/"):
        for m in POSIX_PATH_CALL.finditer(code):
            if not declared(code, m.start()):
                posix.add(m.group(1))
        for m in POSIX_PATH_TAKEN.finditer(code):
            posix.add(m.group(1) or m.group(2))
    for m in SYSCALL_FILE.finditer(code):
        posix.add(m.group(1))
    for call in sorted(posix):
        found.append(("::" + call, f"calls the POSIX file function ::{call} {where}"))
    for call in sorted(set(LIBRARY_PATH_CALL.findall(code))):
        found.append((call, f"hands {call} a path to open by itself: give it the bytes read through the one open"))
    qt = set()
    for m in QT_PATH_CLASS.finditer(code):
        qt.add(re.match(r"(?:new\s+)?[\w.:]+", m.group(0)).group(0).replace("new ", "").strip(".").strip())
    for m in QT_PATH_MAKE.finditer(code):
        qt.add(m.group(1))
    for m in QT_DEVICE_MAKE.finditer(code):
        qt.add(m.group(1))
    pictures = set(QT_PICTURE_VAR.findall(code))
    for name in pictures:
        for verb in ("load", "save"):
            # on a device ("&buffer", a device or a buffer) it names no file
            if re.search(r"\b" + re.escape(name) + r"\." + verb + r"\s*\((?!\s*(?:&|[\w.>-]*(?i:dev|buf)\w*\s*[,)]))",
                         code):
                qt.add(name + "." + verb)
    for m in QT_NAMED_WRITE.finditer(code):
        qt.add(next(g for g in m.groups() if g))
    for call in sorted(qt):
        found.append((call, f"opens a file by name through Qt ({call}): give it a descriptor or the bytes "
                            "read through the one open"))
    for call in sorted(set(QT_PROGRAM.findall(code))):
        found.append((call, f"runs a program through {call}: start it through devices/process_launcher"))
    for call in sorted(set(PROGRAM_CALL.findall(code))):
        found.append((call, f"runs a program through {call}: start it through devices/process_launcher"))
    for m in PROGRAM_ARGUMENTS.finditer(code):
        before = code[code.rfind("\n", 0, m.start()) + 1:m.start()]
        if re.search(r"[\w>&*]\s+$", before) and not re.search(r"\breturn\s+$", before):
            continue  # the function's own declaration
        args = arguments(code, m.end())
        if PATH_VALUE.search(args) and not HANDED.search(args):
            found.append((m.group(1), f"hands an outside program a path ({m.group(1)}({' '.join(args.split())})): "
                                      "give it the bytes or the clerk's private copy (base::handedCopy)"))
    return found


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
    # The file stream types the headers give under other names.
    for dirpath, _, files in os.walk(src):
        for f in files:
            if f.endswith((".hpp", ".h")):
                header = os.path.relpath(os.path.join(dirpath, f), src)
                text = COMMENT.sub("", open(os.path.join(src, header), encoding="utf-8", errors="replace").read())
                for m in STREAM_ALIAS.finditer(text):
                    STREAM_ALIASES[m.group(1) or m.group(2)] = header
    exempt_seen = set()
    for dirpath, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".cpp", ".hpp", ".h")):
                continue
            path = os.path.relpath(os.path.join(dirpath, f), src)
            lib = exe_files.get(path) or owner(path, folder_lib)
            text = open(os.path.join(src, path), encoding="utf-8", errors="replace").read()
            code = COMMENT.sub("", text)
            if not path.startswith("platform/"):
                posix = set(POSIX_FILE_CALL.findall(code))
                posix.update(m.group(1) or m.group(2) for m in POSIX_FILE_TAKEN.finditer(code))
                # The path calls written without "::" too.
                own = own_functions(code, DISTINCT_PATH_NAMES)
                posix.update(m.group(1) for m in DISTINCT_PATH_CALL.finditer(code)
                             if m.group(1) not in own and not declared(code, m.start()))
                for call in sorted(posix):
                    faults.append(f"src/{path}: calls the POSIX file function ::{call} outside src/platform")
            if path not in ONE_OPEN:
                for call, told in path_calls(path, code):
                    if call in EXEMPT.get(path, ()):
                        exempt_seen.add((path, call))
                    else:
                        faults.append(f"src/{path}: {told}")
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

    for path, calls in sorted(EXEMPT.items()):
        for call in sorted(calls):
            if (path, call) not in exempt_seen and os.path.exists(os.path.join(src, path)):
                notes.append(f"src/{path} no longer makes {call}: remove it from EXEMPT")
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
