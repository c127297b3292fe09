#pragma once
// A fresh temporary folder for one test, removed with everything in it when the
// object goes in the process that made it (a forked copy leaves it alone). Tests that need a data folder make one of these and work inside it.
// Before it goes, what the test left in it (and in each folder directly inside
// it) is looked at by the check of the folder a test program registers (the
// books check, in every program that links it): each finding fails the test,
// unless the test said it leaves the books broken on purpose.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A path inside the folder.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    int owner_ = 0;  // the process that made it
};

// The check run on a folder a test leaves (the folder given; the data folder
// setting and the tables of the process as they were on return): its
// findings, one a line; empty when the folder holds nothing it checks.
using LeftFolderCheck = std::vector<std::string> (*)(const std::filesystem::path& folder);
void registerLeftFolderCheck(LeftFolderCheck check);
// Said by a test whose folders must stay at odds with the check (a damaged
// folder, a state the program is made to refuse, a fixture whose figures are
// given rather than made): `why` is its reason. Only the findings beginning
// with `findings` are let pass (every one when it is empty). It holds for the
// rest of the current test only (a fixture's SetUp says it for each test).
void leavesBrokenBooks(const std::string& why, const std::string& findings = "");
// Whether the current test let `finding` pass (leavesBrokenBooks).
bool brokenOnPurpose(const std::string& finding);

// Makes a folder the current one for the lifetime of the object (the program
// works in its data folder as the current folder).
class CurrentDir {
public:
    explicit CurrentDir(const std::filesystem::path& p);
    ~CurrentDir();

private:
    std::filesystem::path previous_;
};

// Sets an environment variable (unset when `value` is null) for the lifetime
// of the object, then puts back what it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_, previous_;
    bool had_ = false;
};

// Where the program puts the copies it hands to outside programs (its
// private folder, base::privateFolder): every test program gets a runtime
// folder of its own ($XDG_RUNTIME_DIR, removed at its end), so `name` there
// is what a viewer or a mail client of a test is handed for a file so named.
std::filesystem::path handedFile(const std::string& name);

// The checkout the tests were built from (fixed at build time, so that a
// test program finds its expected files from any folder).
inline std::filesystem::path sourceDir() { return QUIVO_SOURCE_ROOT; }

// Reads a whole file as bytes; an empty string when it cannot be read.
std::string readFile(const std::filesystem::path& p);
// Writes bytes to a file, replacing it.
void writeFile(const std::filesystem::path& p, const std::string& bytes);
// Runs a Python script (the system's python3, written to `script` first)
// with one argument and returns its output (standard error included); the
// exit status goes to `status` (-1 when it could not be started).
std::string runPython(const std::filesystem::path& script, const std::string& body, const std::string& arg,
                      int& status);
// The same, returning its output lines "KEY=VALUE" as a map; the
// whole output goes to `output` and the exit status to `status`.
std::map<std::string, std::string> pythonKeyValues(const std::filesystem::path& script, const std::string& body,
                                                   const std::string& arg, int& status, std::string* output = nullptr);
// An expected print or file written with "\n" line ends, as the program
// writes it: every "\n" becomes CR LF.
inline std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
// The lines of a file whose lines end in CR LF; a last line without its end
// is kept with "<no CR LF>" after it.
inline std::vector<std::string> crlfLines(const std::string& file) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < file.size();) {
        const std::size_t end = file.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(file.substr(at) + "<no CR LF>");
            break;
        }
        out.push_back(file.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

} // namespace testsupport
