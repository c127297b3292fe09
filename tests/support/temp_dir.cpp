/*
 * Gives a test its throwaway folder, environment and current folder as objects that undo
 * themselves, plus helpers that read and write files and run Python. When a TempDir goes, the
 * registered check looks at its contents before they are deleted, and findings not excused by
 * leavesBrokenBooks become test failures. The excuses are shared state tied to the running test's
 * name, so they lapse when another test asks. The runtime folder is a static object, set up before
 * main.
 */
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace testsupport {
namespace {

// The test program's own runtime folder, made before any test runs: the
// private copies of one program never meet the user's or another's.
struct RuntimeFolder {
    std::filesystem::path path;
    RuntimeFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quivo-run-XXXXXX").string();
        // mkdtemp writes the real name over the X's in tmpl. If it fails, path stays empty, so the
        // environment is untouched and the destructor removes nothing.
        if (!mkdtemp(tmpl.data())) return;
        path = tmpl;
        setenv("XDG_RUNTIME_DIR", tmpl.c_str(), 1);
    }
    ~RuntimeFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};
RuntimeFolder runtimeFolder;

// Constant initialisation sets this before any static constructor runs, so a check registered from
// another file's initialiser is not overwritten.
LeftFolderCheck leftFolderCheck = nullptr;
// The test that leaves its books broken, and the beginnings of the findings
// it lets pass, each with why.
std::string brokenTest;
std::vector<std::pair<std::string, std::string>> brokenFindings;

// Empty outside a running test, so excuses given there match only while no test runs.
std::string currentTest() {
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    return t ? std::string(t->test_suite_name()) + "." + t->name() : std::string();
}

// The check on the folder and on each folder directly inside it, its
// findings a failure of the running test (or of the program, outside one).
void checkLeftFolder(const std::filesystem::path& top) {
    // A test stopped by a fatal failure may have left its work half done, so its books are not
    // judged.
    if (!leftFolderCheck || testing::Test::HasFatalFailure()) return;
    std::vector<std::filesystem::path> folders{top};
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(top, ec))
        if (e.is_directory(ec) && !e.is_symlink(ec)) folders.push_back(e.path());
    for (const std::filesystem::path& f : folders) {
        std::string report;
        for (const std::string& line : leftFolderCheck(f))
            if (!brokenOnPurpose(line)) report += line + "\n";
        if (!report.empty()) ADD_FAILURE() << "the books of " << f.string() << " as the test left them:\n" << report;
    }
}

} // namespace

void registerLeftFolderCheck(LeftFolderCheck check) { leftFolderCheck = check; }

bool brokenOnPurpose(const std::string& finding) {
    // Excuses from an earlier test are dropped here too, since the current one may never call
    // leavesBrokenBooks.
    if (brokenTest != currentTest()) brokenFindings.clear();
    // With position 0, rfind matches only at the start: "ab" excuses "abc" but not "cab", and an
    // empty beginning excuses everything.
    for (const auto& [beginning, why] : brokenFindings)
        if (finding.rfind(beginning, 0) == 0) return true;
    return false;
}

void leavesBrokenBooks(const std::string& why, const std::string& findings) {
    // Calls within one test add up; the first call of another test starts afresh.
    if (brokenTest != currentTest()) brokenFindings.clear();
    brokenTest = currentTest();
    brokenFindings.emplace_back(findings, why);
}

std::filesystem::path handedFile(const std::string& name) {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    return std::filesystem::path(run ? run : "") / "quivo" / name;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quivo-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    owner_ = static_cast<int>(getpid());
}

TempDir::~TempDir() {
    if (getpid() != owner_) return;  // the folder of the parent, which goes on with it
    checkLeftFolder(path_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // The value is copied because setenv may invalidate the pointer; had_ tells a variable set to
    // empty from one unset.
    if (const char* v = std::getenv(name)) {
        had_ = true;
        previous_ = v;
    }
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (had_) setenv(name_.c_str(), previous_.c_str(), 1);
    else unsetenv(name_.c_str());
}

CurrentDir::CurrentDir(const std::filesystem::path& p) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(p);
}

CurrentDir::~CurrentDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string runPython(const std::filesystem::path& script, const std::string& body, const std::string& arg,
                      int& status) {
    writeFile(script, body);
    const std::string cmd = "/usr/bin/python3 '" + script.string() + "' '" + arg + "' 2>&1";
    status = -1;
    std::string text;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return text;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    // This is the raw wait status, not the exit code: a script ending with exit code 1 gives 256
    // on Linux.
    status = pclose(p);
    return text;
}

std::map<std::string, std::string> pythonKeyValues(const std::filesystem::path& script, const std::string& body,
                                                   const std::string& arg, int& status, std::string* output) {
    std::string text = runPython(script, body, arg, status);
    std::map<std::string, std::string> out;
    std::istringstream lines(text);
    // Splits at the first '=', so "A=b=c" gives A the value "b=c". Lines without one are skipped,
    // and a repeated key keeps its last value.
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    if (output) *output = std::move(text);
    return out;
}

} // namespace testsupport
