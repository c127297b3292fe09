#pragma once
// The configuration, maintenance and backup programs at work: the
// administration fixture with the user table of the administrator "000", user
// "001" and user "007" (whose password is "vecchia"), the settings store loaded
// by Def_load as the login leaves it, and the company table. The running user
// holds the lock of his own row of USER, as every logged-in workstation does.
#include <map>
#include <string>
#include <vector>

#include "admin_fixture.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/get/read.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/tab_page.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/def_load.hpp"
#include "shell/password.hpp"
#include "shell/screen_events.hpp"
#include "ui/read_engine.hpp"

class SettingsTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        digest_ = shell::passwordDigest("vecchia");
        makeSiteTable("USER", {user("000", "ADMIN", "", "mio Padrone"), user("001", "USER001", "", "Utente n. 1"),
                               user("007", "ROSSI", digest_, "Mario Rossi")});
        makeTable("Z_INI", {setting("log-in", "2"), setting("log-file", "1"), setting("log-screen", "1"),
                            setting("log-days", " 15"), setting("ditta", "Rossi Forniture srl")});
        makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Rossi Forniture srl"}}});
        // As the start-up declares them: Def_load keeps them while "xprinter" is empty.
        for (const char* name : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsBW", "sys_XprIsFlat"})
            setPublic(name, 0.0);
        shell::Def_load();
        screen::bindButtons();
    }
    void TearDown() override {
        table::closeAll();
        AdminTest::TearDown();
    }

    static Row user(const char* n, const char* id, const std::string& pwd, const char* descriz) {
        return {{"UTNR", std::string(n)}, {"USERID", std::string(id)}, {"PWD", pwd},
                {"DESCRIZ", std::string(descriz)}, {"GRP", 1.0}};
    }
    static Row setting(const char* cod, const char* value) {
        return {{"CATEG", std::string("SYSTEM")}, {"COD", std::string(cod)}, {"VALORE", std::string(value)}};
    }
    // A table of the site's own (USER, Z_PRINT), empty but for `rows`.
    void makeSiteTable(const std::string& name, const std::vector<Row>& rows) {
        table::closeAll();
        for (const auto& site : dict::siteStru()) {
            if (site.file == name) {
                ASSERT_TRUE(table::create(name, dict::engineFields(site)));
            }
        }
        appendRows(name, rows);
    }

    // The running user `utnr` at the level `liv`, holding his row's lock.
    void runAs(const std::string& utnr, double liv = 1) {
        setPublic("sys_utnr", utnr);
        setPublic("sys_liv", liv);
        table::closeAll();
        ASSERT_EQ(table::use("USER"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (w.goTop(); !w.eof(); w.skip(1))
            if (w.fieldGet("UTNR").text() == utnr) break;
        ASSERT_FALSE(w.eof());
        ASSERT_TRUE(w.rlock());
        table::select(0);
    }

    // The stored settings of category "SYSTEM", values without trailing blanks.
    std::map<std::string, std::string> settings() {
        std::map<std::string, std::string> out;
        for (const Row& r : rowsOf("Z_INI", {"CATEG", "COD", "VALORE"}))
            if (base::Trim(r.at("CATEG").text()) == "SYSTEM")
                out[base::Trim(r.at("COD").text())] = base::Trim(r.at("VALORE").text());
        return out;
    }
    std::string userField(const std::string& utnr, const char* field) {
        for (const Row& r : rowsOf("USER", {"UTNR", field}))
            if (r.at("UTNR").text() == utnr) return r.at(field).text();
        return "?";
    }
    // The lines of the screen log above the window's own first line.
    std::string logScreen() {
        const std::string all = screenLog(), first = "Finestra di LOG.\r\n";
        return all.size() >= first.size() && all.compare(all.size() - first.size(), first.size(), first) == 0
                   ? all.substr(0, all.size() - first.size())
                   : all;
    }
    std::vector<std::string> logFileLines() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("LOGFILE", {"CHI", "COSA"}))
            out.push_back(r.at("CHI").text() + " " + base::Trim(r.at("COSA").text()));
        return out;
    }

    // The fields of the running read as name -> buffer and "@" + name -> what
    // its cells show, "*active" -> the field being read, taken when the
    // script reaches look(); the tab captions
    // too, the one in front marked "*".
    void watchFields() {
        screen::bindAction(screen::kLook, [this] {
            std::map<std::string, std::string> now;
            auto* f = static_cast<window::Form*>(window::AppWindow());
            const headless::FormView view(*f);
            for (const auto& g : ui::Getlist())
                if (g) {
                    now[g->name()] = g->buffer();
                    now["@" + g->name()] = view.at(g->row(), g->col(), static_cast<int>(g->buffer().size()));
                }
            if (const get::GetPtr active = get::GETACTIVE()) now["*active"] = active->name();
            looks.push_back(now);
            std::vector<std::string> tabs;
            for (const auto& c : f->children())
                if (c->kind() == window::Kind::TabPage) {
                    auto& t = static_cast<window::TabPage&>(*c);
                    tabs.push_back((t.minimized() ? "" : "*") + t.caption());
                }
            tabLooks.push_back(tabs);
        });
    }
    void look() { hl.script(screen::kLook); }

    std::string digest_;
    std::vector<std::map<std::string, std::string>> looks;
    std::vector<std::vector<std::string>> tabLooks;
};
