#pragma once
// The agenda over real tables: the agenda and its notes, the users 000, 001,
// 002, 003 and 007, the settings store, customers and agents; the shell's
// hot keys bound as the start-up binds them (F10 confirms); the clock at
// 10:00. Helpers look at the running screen through bound events.
#include <functional>
#include <string>
#include <vector>

#include "admin/agenda.hpp"
#include "admin_fixture.hpp"
#include "platform/base/numbers.hpp"
#include "platform/headless/recording_pres_space.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/computer_time.hpp"
#include "shell/startup.hpp"

class AgendaTest : public AdminTest {
public:
    static Row entry(const char* num, base::Date data, const char* ora, const char* da, const char* a,
                     const char* descriz, const std::string& stato) {
        return {{"N_EVENTO", std::string(num)}, {"DATA", data},           {"ORA", std::string(ora)},
                {"UTN_DA", std::string(da)},    {"UTN_A", std::string(a)}, {"DESCRIZ", std::string(descriz)},
                {"STATO", stato}};
    }
    static base::Date dec(int day) { return base::Date::fromYmd(2026, 12, day); }

    void SetUp() override {
        AdminTest::SetUp();
        shell::setComputerTime("10:00:00");
        shell::bindHotKeys();
        makeTable("AGENDA");
        makeTable("AG_MEMO");
        makeTable("Z_INI");
        // The site's user table, in its own layout.
        table::closeAll();
        ASSERT_TRUE(table::create("USER", dict::engineFields("USER")));
        appendRows("USER", {user("000", "ADMIN"), user("001", "USER001"), user("002", "MARIO"), user("003", "LUCIA"),
                            user("007", "ROSA")});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI00001"}, {"RAG_SOC", "Rossi Srl"},
                                {"INTERLO", "Sig. Rossi"}, {"COD_AGE", "A1"}}});
        makeTable("Q_AGENTE", {{{"COD_AGE", "A1"}, {"DES_AGE", "Bruno"}}});
    }
    void TearDown() override {
        shell::setComputerTime("");
        AdminTest::TearDown();
    }
    static Row user(const char* n, const char* id) { return {{"UTNR", std::string(n)}, {"USERID", std::string(id)}}; }

    // Runs `f` inside the screen when the script reaches this point.
    void during(std::function<void()> f) {
        const int code = event::E_FIRST + 0x7100 + static_cast<int>(actions_++);
        event::boundEvents().bind(code, [f = std::move(f)](const base::Value&, const base::Value&, event::EventTarget*) {
            f();
            return base::Value();
        });
        hl.script(code);
    }
    void type(const std::string& s) { hl.type(s); }
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) hl.script(c);
    }
    // Runs the agenda with the script given so far, which must be used up.
    void runAgenda(bool rapportini = false) {
        admin::Agenda(rapportini);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }

    static window::Form& top() { return *static_cast<window::Form*>(window::AppWindow()); }
    template <class T> static T* child(window::Kind kind) {
        for (const auto& w : top().children())
            if (w->kind() == kind) return static_cast<T*>(w.get());
        return nullptr;
    }
    static window::BrowseSurface* list() { return child<window::BrowseSurface>(window::Kind::Browse); }
    static window::Mle* memo() { return child<window::Mle>(window::Kind::Mle); }
    // The list's rows as its cells show them, trailing blanks removed.
    static std::vector<std::string> listRows() {
        std::vector<std::string> out;
        window::BrowseSurface* b = list();
        if (!b) return out;
        b->refreshAll();
        for (const auto& r : b->visibleRows()) {
            std::string line;
            for (const auto& c : r) line += base::Trim(c) + "|";
            if (line.find_first_not_of('|') != std::string::npos) out.push_back(line);
        }
        return out;
    }
    // The texts drawn on the agenda's form since the last look, with their colours.
    static std::vector<headless::DrawCall> texts() {
        auto& rec = headless::Headless::recording(top());
        std::vector<headless::DrawCall> out = rec.callsOf(headless::Op::Text);
        return out;
    }
    static void forget() { headless::Headless::recording(top()).clearCalls(); }

    std::vector<Row> entries() {
        return rowsOf("AGENDA", {"N_EVENTO", "DATA", "ORA", "UTN_DA", "UTN_A", "DESCRIZ", "STATO", "CODICE",
                                 "COD_AGE", "INTERLO"});
    }
    std::vector<std::string> notes() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("AG_MEMO", {"FILTRO", "ITEM", "TEXT"}))
            out.push_back(r.at("FILTRO").text() + ":" + base::Alltrim(base::Str(r.at("ITEM").number())) + ":" +
                          base::Trim(r.at("TEXT").text()));
        return out;
    }

private:
    std::size_t actions_ = 0;
};
