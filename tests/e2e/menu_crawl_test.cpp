// Every entry of every menu of the real program, as a user exploring it
// would try them: chosen from the menu bar with the keyboard, left with Esc
// (which answers each question with its safe choice), and after each the
// program must be alive, back at its menu, with no new line in ERROR.LOG.
// The top menus are shared out among a few programs side by side, each on
// its own display and its own copy of one prepared data folder.
#include <fstream>
#include <iterator>
#include <thread>

#include "dictionary/z_menu.hpp"
#include "e2e/session.hpp"

using namespace e2e;

namespace {

constexpr const char* kPassword = "Segreto1";
constexpr const char* kMain = "Quivo v\\..*";

// One action item: its caption and the way to it from the menu bar, the
// position of the top menu and then, menu by menu, the item's place among
// the items that can be chosen (separators are passed over by the keys).
struct Entry {
    std::string caption;
    std::vector<int> path;
};

// The items of the menu whose entries start at tree position n, depth
// `depth`, as the menu bar is built from the tree; the position of the last
// entry consumed.
std::size_t collect(const std::vector<dict::MenuEntry>& tree, std::size_t n, int depth, const std::vector<int>& path,
                    std::vector<Entry>& out) {
    int index = 0;
    for (; n < tree.size(); ++n) {
        const dict::MenuEntry& e = tree[n];
        if (e.depth() < depth) return n - 1;
        if (e.isSeparator()) continue;
        std::vector<int> here = path;
        here.push_back(index++);
        if (e.isItem()) out.push_back({e.caption, here});
        else n = collect(tree, n + 1, e.depth() + 1, here, out);
    }
    return tree.size();
}

// The hot letter of a caption ("~" before it), lower case; 0 when none.
char hotLetter(const std::string& caption) {
    const std::size_t t = caption.find('~');
    return t == std::string::npos || t + 1 >= caption.size() ? 0 : static_cast<char>(std::tolower(caption[t + 1]));
}

// The running-entry mark of the administrator (the first record of USER).
std::string adminMark(const fs::path& folder) {
    const std::vector<std::string> marks = fieldOfRecords(folder / "USER.DBF", "LAST_POSIZ");
    return marks.empty() ? std::string() : strip(marks[0]);
}

std::string errorLog(const fs::path& folder) {
    std::ifstream in(folder / "ERROR.LOG", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether a window title is a program's internal name ("System", "PR72",
// "CHECKDBF_CREA", "spc_inizio"), a marker ("MSG", "ERROR") or the
// program's own file name (a box with no title): an underscore and no blank,
// or no lower-case letter, no blank and a digit or an underscore; a clerk
// reads the entry's or the screen's title instead.
bool internalName(const std::string& t) {
    if (t == "System" || t == "MSG" || t == "ERROR" || t == fs::path(QUIVO_BIN).filename().string()) return true;
    if (t.find('_') != std::string::npos && t.find(' ') == std::string::npos) return true;
    bool digitOrUnderscore = false;
    for (char c : t) {
        if ((c >= 'a' && c <= 'z') || c == ' ') return false;
        digitOrUnderscore = digitOrUnderscore || c == '_' || (c >= '0' && c <= '9');
    }
    return digitOrUnderscore;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class MenuCrawl {
public:
    MenuCrawl(std::string name, const fs::path& folder) : name_(std::move(name)), folder_(folder) {}

    // Starts the program, logs in, tries every entry, and leaves by the exit.
    void run(const std::vector<Entry>& entries, const std::vector<char>& topLetters) {
        ASSERT_TRUE(screen_.ready()) << name_ << ": Xvfb non avviato";
        screen_.start(folder_.string(), "e2e_crawl_" + name_ + ".log");
        ASSERT_NO_FATAL_FAILURE(screen_.login("0", kPassword)) << name_;
        for (const Entry& e : entries) {
            ASSERT_NO_FATAL_FAILURE(tryEntry(e, topLetters)) << name_ << ": " << e.caption;
        }
        ASSERT_NO_FATAL_FAILURE(screen_.quit()) << name_;
    }

private:
    std::vector<std::string> others() {
        std::vector<std::string> ids;
        for (const std::string& id : screen_.windows(".*"))
            if (const std::string t = screen_.title(id); !t.empty() && t.rfind("Quivo v.", 0) != 0) ids.push_back(id);
        return ids;
    }

    void tryEntry(const Entry& e, const std::vector<char>& topLetters) {
        const std::string before = adminMark(folder_), errors = errorLog(folder_);
        ASSERT_TRUE(screen_.window(kMain, std::chrono::seconds(30))) << "not at the menu: " << screen_.titles();
        // The top menu by its letter ("?" by its key name), then down to the
        // item, menu by menu, each once the keys before it have drawn it.
        const char top = topLetters[static_cast<std::size_t>(e.path[0])];
        std::string look = screen_.picture();
        screen_.keys({top == '?' ? std::string("alt+question") : std::string("alt+") + top});
        for (std::size_t level = 1; level < e.path.size(); ++level) {
            screen_.differsFrom(look, std::chrono::seconds(10));
            look = screen_.picture();
            std::vector<std::string> k(static_cast<std::size_t>(e.path[level]), "Down");
            k.push_back(level + 1 < e.path.size() ? "Right" : "Return");
            screen_.keys(k, 40);
        }

        // What the entry does: a window of its own, or its run seen in the
        // user's mark; a program that shows nothing may be over already.
        const std::string caption = base::Strtran(e.caption, "~");
        bool seen = false;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
             std::chrono::steady_clock::now() < end && !seen;) {
            const std::string mark = adminMark(folder_);
            seen = !others().empty() || (mark != before && !mark.empty());
            if (!seen) std::this_thread::sleep_for(100ms);
        }
        const std::string running = adminMark(folder_);
        if (!others().empty() && !endsWith(running, " - Menu")) {
            EXPECT_TRUE(endsWith(running, " - " + caption)) << caption << ": another entry ran: " << running;
        }
        if (seen) screen_.screenshot("e2e_crawl_" + name_ + "_last.png");
        for (const std::string& id : others()) {
            const std::string t = screen_.title(id);
            EXPECT_FALSE(internalName(t)) << caption << ": a window titled " << t;
        }

        // Esc on every window until the program is back at its menu.
        int escapes = 0;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);;) {
            ASSERT_TRUE(screen_.alive()) << "the program ended; ERROR.LOG: " << errorLog(folder_);
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "not back at the menu: " << screen_.titles();
            const std::vector<std::string> open = others();
            if (open.empty()) {
                if (endsWith(adminMark(folder_), " - Menu")) break;
                std::this_thread::sleep_for(100ms);
                continue;
            }
            ASSERT_LT(escapes, 25) << "Esc does not leave it: " << screen_.titles();
            // The newest window that takes the keyboard gets the Esc.
            for (auto id = open.rbegin(); id != open.rend(); ++id)
                if (screen_.focus(*id)) {
                    screen_.keys({"Escape"});
                    ++escapes;
                    break;
                }
            std::this_thread::sleep_for(150ms);
        }
        EXPECT_EQ(errorLog(folder_), errors) << "ERROR.LOG grew";
        ASSERT_TRUE(screen_.alive());
    }

    std::string name_;
    fs::path folder_;
    Screen screen_;
};

} // namespace

TEST_F(SessionTest, EveryMenuEntryRunsAndReturnsToTheMenu) {
    // One prepared folder: the first start's index rebuild and the
    // administrator's password, then the exit.
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_crawl_prepare.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin(kPassword));
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<Entry> entries;
    const auto& tree = dict::sys_zMenu();
    collect(tree, 0, 1, {}, entries);
    std::vector<char> letters;
    for (const auto& e : tree)
        if (e.depth() == 1) letters.push_back(hotLetter(e.caption));
    ASSERT_GT(entries.size(), 150u);

    // The top menus shared out among the programs, the largest first, each
    // to the one with the fewest entries so far.
    constexpr std::size_t kPrograms = 4;
    std::vector<std::vector<Entry>> share(kPrograms);
    std::vector<std::pair<std::size_t, int>> sizes;
    for (int t = 0; t < static_cast<int>(letters.size()); ++t) {
        std::size_t n = 0;
        for (const Entry& e : entries) n += e.path[0] == t;
        sizes.push_back({n, t});
    }
    std::sort(sizes.rbegin(), sizes.rend());
    for (auto [n, t] : sizes) {
        auto& least = *std::min_element(share.begin(), share.end(),
                                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
        for (const Entry& e : entries)
            if (e.path[0] == t) least.push_back(e);
    }

    std::vector<testsupport::TempDir> folders(kPrograms);
    std::vector<std::thread> runs;
    for (std::size_t i = 0; i < kPrograms; ++i) {
        fs::copy(data_.path(), folders[i].path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        runs.emplace_back([&, i] {
            MenuCrawl crawl(std::to_string(i + 1), folders[i].path());
            crawl.run(share[i], letters);
        });
    }
    for (auto& r : runs) r.join();
}
