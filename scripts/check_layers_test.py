#!/usr/bin/env python3
"""Tries scripts/check_layers.py on small trees, one include at a time.

Each case writes a tree of four libraries (base, accounting, sales, admin,
ranked as the real ones) plus one file with the include (or the call) under
trial (and any other file it needs, such as a header it includes), runs the check on it and compares its verdict and the line it prints.
Tells every case the check judges wrongly and then exits 1.
"""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

LIBRARIES = {
    "platform/base": "quivo_library(base)",
    "accounting": "quivo_library(accounting DEPS base)",
    "sales": "quivo_library(sales DEPS accounting base)",
    "admin": "quivo_library(admin DEPS sales accounting base)",
}
HEADERS = ["platform/base/strings.hpp", "accounting/vat_codes.hpp", "sales/pr41.hpp", "admin/backup.hpp"]

# (file, include line, fails, words of the line told)
CASES = [
    ("sales/pr41.cpp", '#include "accounting/vat_codes.hpp"', False, "every include"),
    ("sales/pr41.cpp", '#include "pr41.hpp"', False, "every include"),
    ("admin/backup.cpp", '#include "../sales/pr41.hpp"', False, "every include"),
    ("accounting/vat_codes.cpp", '#include "sales/pr41.hpp"', True,
     "includes sales/pr41.hpp of sales, which accounting does not stand on"),
    ("accounting/vat_codes.cpp", '#include "../sales/pr41.hpp"', True,
     "includes sales/pr41.hpp of sales, which accounting does not stand on"),
    ("platform/base/strings.cpp", '#include "../../sales/pr41.hpp"', True,
     "includes sales/pr41.hpp of sales, which base does not stand on"),
    ("platform/base/strings.cpp", '#include "../../../outside.hpp"', True, "outside src/"),
    ("sales/pr41.cpp", "#include <QWidget>", True, "outside src/platform/qt"),
    ("accounting/vat_codes.cpp", "#include <sql.h>", True, "of an outside service outside src/platform"),
    ("platform/base/strings.cpp", "#include <sql.h>", False, "every include"),
    ("admin/backup.cpp", "#include <fcntl.h>", True, "includes the POSIX file header <fcntl.h> outside src/platform"),
    ("admin/backup.cpp", "#include <sys/stat.h>", True, "includes the POSIX file header <sys/stat.h> outside src/platform"),
    ("admin/backup.cpp", "void f(const char* p) { ::unlink(p); }", True,
     "calls the POSIX file function ::unlink outside src/platform"),
    ("admin/backup.cpp", "// ::unlink(p) is the platform's business", False, "every include"),
    ("admin/backup.cpp", "void f(table::FileSystem& fs) { fs.remove(\"x\"); base::removeFile(\"y\"); }", False,
     "every include"),
    ("admin/backup.cpp", "void f() { std::filesystem::remove(\"y\"); }", True,
     "makes the file call std::filesystem::remove outside src/platform"),
    ("admin/backup.cpp", "namespace fs = std::filesystem;\nbool f() { return fs::exists(\"y\"); }", True,
     "makes the file call fs::exists outside src/platform"),
    ("admin/backup.cpp", "void f() { for (auto& e : fs::directory_iterator(\".\")) {} }", True,
     "makes the file call fs::directory_iterator outside src/platform"),
    ("admin/backup.cpp", "void f() { std::ifstream in(\"x\"); }", True, "makes the file call std::ifstream"),
    ("admin/backup.cpp", "void f() { std::FILE* f = std::fopen(\"x\", \"r\"); }", True, "makes the file call std::fopen("),
    ("admin/backup.cpp", "std::filesystem::path p = std::filesystem::path(\"x\") / \"y\";", False, "every include"),
    ("platform/base/strings.cpp", "#include <fcntl.h>\nint f() { return ::open(\"x\", O_RDONLY); }", True,
     "calls the POSIX file function ::open outside the one open"),
    ("platform/base/strings.cpp", "bool f() { return std::filesystem::exists(\"x\"); }", True,
     "makes the file call std::filesystem::exists outside the one open"),
    ("platform/base/folder_open.cpp", "#include <fcntl.h>\nint f() { return ::open(\"x\", O_RDONLY); }", False,
     "every include"),
    # An exemption allows the calls it names in its file, no other.
    ("platform/base/whole_file.cpp", "int f(const char* d) { return ::open(d, O_RDWR); }", False, "every include"),
    ("platform/base/whole_file.cpp", "int f(const char* d) { return ::unlink(d); }", True,
     "calls the POSIX file function ::unlink outside the one open"),
    ("platform/base/whole_file.cpp", "int f() { return 0; }", False,
     "no longer makes ::open: remove it from EXEMPT"),
    # The libraries' calls that open a file by its name; their calls on bytes.
    ("platform/devices/xml.cpp", "void f(const char* p) { xmlReadFile(p, nullptr, 0); }", True,
     "hands xmlReadFile a path to open by itself"),
    ("platform/devices/xml.cpp", "void f(const std::string& p) { xmlSchemaNewParserCtxt(p.c_str()); }", True,
     "hands xmlSchemaNewParserCtxt a path"),
    ("platform/devices/xml.cpp", "void f(const char* p) { auto r = xmlNewTextReaderFilename(p); }", True,
     "hands xmlNewTextReaderFilename a path"),
    ("platform/devices/xml.cpp", "void f(const std::string& b) { xmlSchemaNewMemParserCtxt(b.data(), b.size()); "
     "xmlReadMemory(b.data(), b.size(), nullptr, nullptr, XML_PARSE_NONET); }", False, "every include"),
    ("platform/devices/zip.cpp", "void f(const char* p) { int e; zip_open(p, 0, &e); }", True,
     "hands zip_open a path"),
    ("platform/devices/zip.cpp", "void f(zip_source_t* s) { int e; zip_open_from_source(s, 0, &e); }", False,
     "every include"),
    # Qt's classes of paths; the same classes on descriptors and bytes.
    ("platform/qt/pdf.cpp", "void f(const QString& path) { QFile out(path); }", True,
     "opens a file by name through Qt (QFile)"),
    ("platform/qt/pdf.cpp", "bool f(const QString& p) { return QFile::exists(p); }", True, "through Qt (QFile::exists)"),
    ("platform/qt/pdf.cpp", "void f(const QString& p) { QSaveFile s(p); }", True, "through Qt (QSaveFile)"),
    ("platform/qt/pdf.cpp", "void f(const QString& p) { QPdfWriter w(p); }", True, "through Qt (QPdfWriter)"),
    ("platform/qt/pdf.cpp", "void f(int fd) { QFile file; file.open(fd, QIODevice::WriteOnly); QPdfWriter w(&file); }",
     False, "every include"),
    ("platform/qt/pdf.cpp", "class W : private Side, public QPdfWriter {\npublic:\n W() : QPdfWriter(&file) {}\n};",
     False, "every include"),
    ("platform/qt/picture.cpp", "QImage f(const std::string& file) { return QImage(QString::fromStdString(file)); }",
     True, "through Qt (QImage)"),
    ("platform/qt/picture.cpp", "void f(const QString& name) { QPixmap pm; pm.load(name); }", True,
     "through Qt (pm.load)"),
    ("platform/qt/picture.cpp", "void f(const QString& p) { QImageReader r(p); }", True, "through Qt (QImageReader)"),
    ("platform/qt/picture.cpp", "void f(QBuffer& buffer) { QImageReader r(&buffer); QImage i(4, 4, QImage::Format_RGB32); "
     "QImage j = QImage::fromData(QByteArray()); }", False, "every include"),
    # The forms that passed the check before: each a file or program call.
    ("admin/backup.cpp", "void f(const char* p) { std::remove(p); }", True, "makes the file call std::remove"),
    ("admin/backup.cpp", "#include <cstdio>\nvoid f(const char* p) { remove(p); }", True, "makes the file call remove"),
    ("admin/backup.cpp", "void f(const char* a, const char* b) { std::rename(a, b); }", True,
     "makes the file call std::rename"),
    ("admin/backup.cpp", "void f(std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), 0), v.end()); "
     "fs.remove(\"x\"); }", False, "every include"),
    ("admin/backup.cpp", "bool remove(const std::string& name);\nbool T::rename(int a, int b) { return a < b; }", False,
     "every include"),
    ("admin/backup.cpp", "void f() { FILE* f = fopen64(\"x\", \"r\"); }", True, "makes the file call fopen64("),
    ("admin/backup.cpp", "#include <cstdlib>\nvoid f(char* t) { mkstemp(t); }", True, "makes the file call mkstemp("),
    ("admin/backup.cpp", "void f() { std::basic_ofstream<char> out(\"x\"); }", True,
     "makes the file call std::basic_ofstream"),
    ("admin/backup.cpp", "namespace stdfs = std::filesystem;\nvoid f() { stdfs::remove_all(\"y\"); }", True,
     "makes the file call stdfs::remove_all"),
    ("admin/backup.cpp", "using namespace std::filesystem;\nbool f() { return exists(\"y\"); }", True,
     "makes the file call exists outside src/platform"),
    ("admin/backup.cpp", "namespace k = std::filesystem;\nusing namespace k;\nvoid f() { rename(\"a\", \"b\"); }", True,
     "makes the file call rename outside src/platform"),
    ("admin/backup.cpp", "using std::filesystem::copy_file;\nvoid f() { copy_file(\"a\", \"b\"); }", True,
     "makes the file call copy_file outside src/platform"),
    ("admin/backup.cpp", "using namespace std;\nvoid f() { filesystem::create_directories(\"a/b\"); }", True,
     "makes the file call filesystem::create_directories"),
    ("admin/backup.cpp", "void f(std::vector<int>& v, int* o) { std::copy(v.begin(), v.end(), o); bool exists(int);"
     " s.status(); }", False, "every include"),
    ("admin/backup.cpp", "void f(wordexp_t* w) { wordexp(\"$(id)\", w, 0); }", True, "runs a program through wordexp"),
    ("platform/devices/lib.cpp", "void* f(const char* name) { return dlopen(name, RTLD_NOW); }", True,
     "hands dlopen a path"),
    ("platform/devices/db.cpp", "void f(const char* name, sqlite3** d) { sqlite3_open(name, d); }", True,
     "hands sqlite3_open a path"),
    ("platform/devices/xml.cpp", "void f(xmlParserCtxtPtr c, const char* p) { xmlNewInputFromFile(c, p); }", True,
     "hands xmlNewInputFromFile a path"),
    ("platform/devices/xml.cpp", "void f(const char* p) { htmlCtxtReadFile(nullptr, p, nullptr, 0); "
     "htmlSaveFileEnc(p, nullptr, \"UTF-8\"); }", True, "hands htmlSaveFileEnc a path"),
    ("platform/qt/picture.cpp", "bool f(const QString& p) { QImage image(4, 4, QImage::Format_RGB32); "
     "return image.save(p, \"PNG\"); }", True, "through Qt (image.save)"),
    ("platform/qt/picture.cpp", "bool f(QBuffer& buffer) { QImage image(4, 4, QImage::Format_RGB32); "
     "return image.save(&buffer, \"PNG\"); }", False, "every include"),
    ("platform/qt/picture.cpp", "bool f(QWidget* w, const std::string& path) { "
     "return w->grab().toImage().save(QString::fromStdString(path), \"PNG\"); }", True, "through Qt (save)"),
    ("platform/qt/picture.cpp", "void f(const QString& p) { QImageWriter w(p); }", True, "through Qt (QImageWriter)"),
    ("platform/qt/print.cpp", "void f(QPrinter& printer, const QString& p) { printer.setOutputFileName(p); }", True,
     "through Qt (setOutputFileName)"),
    ("platform/qt/ini.cpp", "void f(const QString& path) { QSettings s(path, QSettings::IniFormat); }", True,
     "through Qt (QSettings)"),
    ("platform/qt/ini.cpp", "void f(const QString& iniFile, QSettings::Format f) { QSettings s(iniFile, f); }", True,
     "through Qt (QSettings)"),
    ("platform/qt/ini.cpp", "void f() { QSettings s(\"Ditta\", \"Programma\"); }", False, "every include"),
    ("platform/qt/doc.cpp", "void f(const QString& fileName) { QTextDocumentWriter w(fileName); }", True,
     "through Qt (QTextDocumentWriter)"),
    ("platform/qt/doc.cpp", "void f(const QString& p) { auto file = std::make_unique<QFile>(p); }", True,
     "through Qt (QFile)"),
    ("platform/base/strings.cpp", "#include <fcntl.h>\nint f(const char* p) { return open(p, O_RDONLY); }", True,
     "calls the POSIX file function ::open outside the one open"),
    ("platform/base/strings.cpp", "int f(const char* p) { struct stat st; return stat(p, &st); }", True,
     "calls the POSIX file function ::stat outside the one open"),
    ("platform/base/strings.cpp", "struct P { bool open(const std::string& n); };\nbool P::open(const std::string& n) "
     "{ return n.empty(); }\nvoid g(P& p) { p.open(\"x\"); }", False, "every include"),
    # A file function named with no qualifier, by the system call's number,
    # through a macro or a pointer; a stream type under another name.
    ("admin/backup.cpp", "bool f(const std::filesystem::path& p) { return exists(p) && is_directory(p / \"x\"); }", True,
     "makes the file call is_directory outside src/platform"),
    ("admin/backup.cpp", "bool exists(const std::string& p);\nbool f() { return exists(\"x\"); }", False, "every include"),
    ("admin/backup.cpp", "void f(const char* p) { unlink(p); }", True,
     "calls the POSIX file function ::unlink outside src/platform"),
    ("admin/backup.cpp", "bool rmdir(int n);\nvoid f() { rmdir(3); }\ntemplate <class F> void g(F&& read) { read(1); }",
     False, "every include"),
    ("admin/backup.cpp", "long f(const char* p) { return syscall(SYS_open, p, 0); }", True,
     "calls the POSIX file function ::open outside src/platform"),
    ("platform/base/strings.cpp", "long f(const char* p) { return syscall(__NR_unlink, p); }", True,
     "calls the POSIX file function ::unlink outside the one open"),
    ("admin/backup.cpp", "#define OPEN ::open\nint f(const char* p) { return OPEN(p, 0); }", True,
     "calls the POSIX file function ::open outside src/platform"),
    ("admin/backup.cpp", "int (*gone)(const char*) = &::unlink;", True,
     "calls the POSIX file function ::unlink outside src/platform"),
    ("platform/base/strings.cpp", "void f(const char* p) { auto gone = &unlink; gone(p); }", True,
     "calls the POSIX file function ::unlink outside the one open"),
    ("admin/backup.cpp", "#define OPENF std::fopen\nvoid f() { OPENF(\"x\", \"r\"); }", True,
     "makes the file call std::fopen"),
    ("admin/backup.cpp", "using namespace std;\nvoid f() { ofstream out(\"x\"); }", True, "makes the file call ofstream"),
    ("admin/backup.cpp", "void f() { base::OutFile out(\"x\"); }", True, "makes the file call OutFile",
     {"platform/base/folder_open.hpp": "namespace base { using OutFile = std::ofstream; }"}),
    ("admin/backup.cpp", "void f(std::ostream& out) { out << 1; }", False, "every include"),
    # Programs run other than through the launcher.
    ("admin/backup.cpp", "void f() { std::system(\"rm x\"); }", True, "runs a program through system"),
    ("admin/backup.cpp", "void f() { FILE* p = popen(\"lp\", \"w\"); }", True, "runs a program through popen"),
    ("platform/base/strings.cpp", "void f(char** a) { if (fork() == 0) execvp(a[0], a); }", True,
     "runs a program through execvp"),
    ("admin/backup.cpp", "window::Color f() { return window::Color::system(-1); }", False, "every include"),
    ("platform/qt/open.cpp", "void f(const QString& p) { QDesktopServices::openUrl(QUrl::fromLocalFile(p)); }", True,
     "runs a program through QDesktopServices::openUrl"),
    # An outside program handed a path; the clerk's copy instead.
    ("admin/backup.cpp", "void f(const std::filesystem::path& p) { devices::runProgram({\"viewer\", p.string()}, "
     "devices::Wait::No); }", True, "hands an outside program a path (runProgram("),
    ("sales/pr41.cpp", "void f(std::vector<std::string>& argv) { argv.push_back(base::resolveDataPath(\"A\")->string()); }",
     True, "hands an outside program a path (argv.push_back("),
    ("documents/mail.cpp", "auto f(const std::string& pdf) { return ui::mailClientArgv({}, \"a@b.it\", \"\", \"\", pdf); }",
     True, "hands an outside program a path (mailClientArgv("),
    ("sales/pr41.cpp", "void f(std::vector<std::string>& argv, const std::string& x) { "
     "argv.push_back(base::handedCopy(x)->string()); }", False, "every include"),
]


def run_case(file, line, extra=None):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for folder, text in LIBRARIES.items():
            os.makedirs(os.path.join(src, folder), exist_ok=True)
            with open(os.path.join(src, folder, "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write(text + "\n")
        for header in HEADERS:
            open(os.path.join(src, header), "w", encoding="utf-8").close()
        open(os.path.join(root, "outside.hpp"), "w", encoding="utf-8").close()
        os.makedirs(os.path.dirname(os.path.join(src, file)), exist_ok=True)
        for name, text in {**(extra or {}), file: line}.items():
            os.makedirs(os.path.dirname(os.path.join(src, name)), exist_ok=True)
            with open(os.path.join(src, name), "w", encoding="utf-8") as f:
                f.write(text + "\n")
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    wrong = 0
    for file, line, fails, told, *extra in CASES:
        rc, out = run_case(file, line, *extra)
        if (rc != 0) != fails or told not in out:
            wrong += 1
            print(f"layers test: {file}: {line}: expected {'a fault' if fails else 'no fault'} "
                  f"telling \"{told}\", got rc {rc}:\n{out}")
    if wrong:
        return 1
    print(f"layers test: {len(CASES)} cases judged as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
