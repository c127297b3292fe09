// Every entry of the menu tree, chosen through the menu's dispatcher by a
// user whose group may only look at every menu, answered as eagerly as a
// user could be: Yes (or OK, Retry) to every question, every form confirmed,
// then Esc. Every table file of the data folder is the same afterwards.
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "customers/kesmo/base/season.hpp"
#include "dictionary/z_menu.hpp"
#include "modules/modules.hpp"
#include "platform/base/error.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/backend.hpp"
#include "shell/menu_bar.hpp"
#include "shell/programs.hpp"
#include "shell/startup_fixture.hpp"
#include "support/temp_dir.hpp"
#include "ui/form_stack.hpp"

namespace {

using window::Answer;

// The headless screen with its dialogs answered yes: each box by the button
// that goes ahead, a file or printer dialog cancelled (no file to read), and
// a box past the limit of one entry ends the entry (a question that comes
// back for ever).
class YesToEverything : public window::Backend {
public:
    explicit YesToEverything(window::Backend& screen) : screen_(screen) {}
    void nextEntry() { boxes_ = 0; }

    window::Size desktopSize() override { return screen_.desktopSize(); }
    std::unique_ptr<window::Peer> createPeer(window::Window& w) override { return screen_.createPeer(w); }
    std::unique_ptr<window::PresSpace> createPresSpace(window::Form& f) override {
        return screen_.createPresSpace(f);
    }
    void popupMenu(window::Menu& m, window::Window& on, window::Point at) override { screen_.popupMenu(m, on, at); }
    Answer messageBox(const window::MessageBoxRequest& req) override {
        if (++boxes_ > 40) throw base::RuntimeError("Domande senza fine", req.title);
        return window::buttonsOf(req.buttons).front();  // OK, Yes, Retry (Abort of the three)
    }
    std::optional<std::string> fileDialog(const window::FileDialogRequest&) override { return std::nullopt; }
    std::optional<window::PrinterChoice> printerDialog(const window::PrinterDialogRequest&) override {
        return std::nullopt;
    }
    std::string clipboardText() override { return screen_.clipboardText(); }
    void setClipboardText(const std::string& t) override { screen_.setClipboardText(t); }
    void tone(double, double) override {}
    bool savePng(window::Window&, const std::string&) override { return false; }

private:
    window::Backend& screen_;
    int boxes_ = 0;
};

class ViewOnlyCrawl : public StartupTest {
protected:
    // The bytes of every table file of the folder (tables, indexes, memos)
    // but the users' table, where the menu notes the entry that runs (the
    // prints' work tables are the workstation's, never the folder's).
    std::map<std::string, std::string> tableFiles() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
            const std::string name = base::Upper(e.path().filename().string());
            const std::string ext = e.path().extension().string().size() > 1
                                        ? base::Upper(e.path().extension().string().substr(1))
                                        : std::string();
            const std::string stem = name.substr(0, name.size() - std::min(name.size(), ext.size() + 1));
            if (stem == "USER" || (ext != "DBF" && ext != "CDX" && ext != "FPT"))
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }
};

} // namespace

TEST_F(ViewOnlyCrawl, EveryMenuEntryOfAUserWhoMayOnlyLookWritesNothing) {
    using base::Value;
    // Something for each writer to work on: an article with a movement, a
    // note of an order confirmation of the season in use.
    // The article's figures are left short of its movement, so that the
    // stock recomputation has something to write.
    appendRows("Q_ARTICO", {{{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite M6")}, {"GIACENZ", Value(5)}}});
    testsupport::leavesBrokenBooks("a stock recomputation must find figures to mend and leave them", "articolo VITE: ");
    appendRows("KS_STAG", {{{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate '26")}}});
    appendRows("KS_NOTE", {{{"FILTRO", Value("S26CONF_IT")}, {"ITEM", Value(1)}, {"TEXT", Value("Franco fabbrica.")}}});
    appendRows("Q_MOVMAG", {{{"ANNOMAG", Value("2026")}, {"NUM_MAG", Value("000001")}, {"COD_ART", Value("VITE")},
                             {"QUANTIT", Value(100)}, {"NMAG", Value("01")}}});
    ASSERT_TRUE(start());
    modules::registerPrograms();
    kesmo::setCurrentSeason("S26");
    // User 001 in group 1, which may only look at every top menu.
    ASSERT_EQ(table::use("USER"), table::OpenResult::Ok);
    table::current()->goTo(2);
    ASSERT_TRUE(table::current()->rlock());
    table::current()->fieldPut("GRP", 1.0);
    table::closeAll();
    macro::setPublic("sys_group", 1.0);
    const auto& tree = dict::sys_zMenu();
    std::vector<Row> rights;
    for (const dict::MenuEntry& e : tree)
        if (e.isPopup() && e.depth() == 1) rights.push_back({{"VALORE", Value(base::Upper(base::Strtran(e.caption, "~")))}, {"G1", Value(3.0)}});
    appendRows("Z_GRUPPI", rights);

    const std::map<std::string, std::string> before = tableFiles();
    ASSERT_GT(before.size(), 90u);
    YesToEverything yes(hl);
    struct Installed {
        explicit Installed(window::Backend& b, window::Backend& back) : back_(back) { window::setBackend(&b); }
        ~Installed() { window::setBackend(&back_); }
        window::Backend& back_;
    };
    std::optional<Installed> answering(std::in_place, yes, hl);
    std::size_t items = 0;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const dict::MenuEntry& e = tree[i];
        if (!e.isItem()) continue;
        // The session's own ends: the exit and the change of user.
        const std::string program = base::Lower(e.action->program);
        if (program == "appquit" || program == "ingresso") continue;
        ++items;
        SCOPED_TRACE(e.caption);
        yes.nextEntry();
        // Every field passed, every form confirmed (PgDn, F10), a Yes typed
        // where a letter is asked, then Esc out of whatever is left.
        for (int round = 0; round < 3; ++round) {
            for (int k : {event::K_ENTER, event::K_ENTER, event::K_ENTER, event::K_PGDN, int('S'), event::K_ENTER,
                          event::K_F10, event::K_PGDN})
                hl.script(k);
        }
        for (int n = 0; n < 12; ++n) hl.script(event::K_ESC);
        try {
            shell::FprEntry(i);
        } catch (const base::RuntimeError&) {
            // A screen that waits past the script, or a question without end.
        }
        while (hl.scripted() > 0) event::Inkey();  // what the entry left of the script
        event::ClearQueue();
        table::closeAll();
        while (ui::formStackDepth() > 0) ui::GForm();
        EXPECT_FALSE(shell::menuProgramRunning());
    }
    answering.reset();
    EXPECT_GT(items, 200u);
    const std::map<std::string, std::string> after = tableFiles();
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        ASSERT_NE(it, after.end()) << name << " removed";
        EXPECT_TRUE(it->second == bytes) << name << " changed";
    }
    for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " made";
}
