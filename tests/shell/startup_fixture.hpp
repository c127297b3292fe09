#pragma once
// The program started headless on a data folder of every table, empty, with no
// index file: the start-up makes its own main window, so the fixture's goes.
#include <cstdint>
#include <fstream>

#include "dictionary/z_menu.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/window/menu.hpp"
#include "shell/desktop.hpp"
#include "shell/menu_rights.hpp"
#include "shell/startup.hpp"
#include "shell_fixture.hpp"
#include "support/no_login.hpp"

class StartupTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        window::Desktop().destroyChildren();
        ui::setSysWindow({});
        ASSERT_TRUE(dict::createMissingTables(dir_.path()).failed.empty());
        // No login asked: the start goes straight to the desktop.
        testsupport::startWithoutLogin();
    }
    void TearDown() override {
        event::boundEvents().clear();
        macro::setPublic("sys_utnr", std::string("   "));
        ShellTest::TearDown();
    }
    // Runs the start-up; true when it reached the event loop's door. On the
    // folder's first start with no company record the notice of it is
    // answered.
    bool start() {
        if (rows("USER") == 0 && rows("Q_TABE01") == 0) hl.answer(window::Answer::Ok);
        return shell::startUp();
    }
    // The records of a table of the folder, from its file's header (0 with no file).
    std::uint32_t rows(const std::string& table) const {
        for (const std::string& name : {table + ".DBF", base::Lower(table) + ".dbf"}) {
            std::ifstream in(dir_ / name, std::ios::binary);
            unsigned char h[8] = {};
            if (in && in.read(reinterpret_cast<char*>(h), 8))
                return h[4] | h[5] << 8 | h[6] << 16 | static_cast<std::uint32_t>(h[7]) << 24;
        }
        return 0;
    }
    // A start after one that did not end with the exit: the login reports the
    // unfinished session of user "001" once (its box answered here).
    bool restart() {
        hl.answer(window::Answer::Ok);
        return shell::startUp();
    }
    // User 001 put in group 1, which may only look at every top menu: every
    // form shows, nothing is written. After a start.
    void userOneLooksOnly() {
        ASSERT_EQ(table::use("USER"), table::OpenResult::Ok);
        table::current()->goTo(2);
        ASSERT_TRUE(table::current()->rlock());
        table::current()->fieldPut("GRP", 1.0);
        table::closeAll();
        macro::setPublic("sys_group", 1.0);
        std::vector<Row> rights;
        for (const dict::MenuEntry& e : dict::sys_zMenu())
            if (e.isPopup() && e.depth() == 1)
                rights.push_back({{"VALORE", base::Value(shell::rightsKey(e.caption))}, {"G1", base::Value(3.0)}});
        appendRows("Z_GRUPPI", rights);
    }
    window::Form& mainForm() { return *shell::mainWindow(); }
    window::Menu& bar() { return mainForm().menuBar(); }
    // The menu and position of the first action item with this caption.
    static std::pair<window::Menu*, int> findItem(window::Menu& m, std::string_view caption) {
        for (int i = 1; i <= m.itemCount(); ++i) {
            const auto& it = m.item(i);
            if (it.kind == window::ItemKind::Action && it.caption == caption) return {&m, i};
            if (it.kind == window::ItemKind::Submenu && it.submenu)
                if (auto f = findItem(*it.submenu, caption); f.first) return f;
        }
        return {nullptr, 0};
    }
    struct UserRow {
        std::string utnr, userid, pwd, descriz, pos;
        double grp;
    };
    std::vector<UserRow> users() {
        std::vector<UserRow> out;
        EXPECT_EQ(table::use("USER"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (w.goTop(); !w.eof(); w.skip())
            out.push_back({w.fieldGet("UTNR").text(), w.fieldGet("USERID").text(), w.fieldGet("PWD").text(),
                           w.fieldGet("DESCRIZ").text(), w.fieldGet("LAST_POSIZ").text(), w.fieldGet("GRP").number()});
        table::closeAll();
        return out;
    }
};
