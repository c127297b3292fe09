#pragma once
// A data folder ready for the login: the user table, the settings store with
// the login mode and the log table switched on, the rights table and the log.
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/get/read.hpp"
#include "screen_events.hpp"
#include "shell/computer_time.hpp"
#include "shell/password.hpp"
#include "shell_fixture.hpp"
#include "ui/read_engine.hpp"

class LoginFixture : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        base::Date::setToday(base::Date::fromYmd(2026, 12, 19));
        shell::setComputerTime("10:00:00");
        get::readStatus().initClass();
        ui::ReadStatus();
        rosa_ = shell::passwordDigest("Rosa");
        makeTable("USER", {user("000", "ADMIN", rosa_, 1), user("001", "USER001", "", 1),
                           user("002", "MARIO", rosa_, 2), user("003", "LUCIA", rosa_, 0)});
        makeTable("LOGFILE");
        makeTags("LOGFILE", {{"DATA", "DTOS(DATA)+ORA"}, {"CHI", "CHI+DTOS(DATA)+ORA"}});
        makeTable("Z_GRUPPI");
        makeTags("Z_GRUPPI", {{"COD", "VALORE"}});
        settings("2");
        for (const auto& [name, v] : std::vector<std::pair<const char*, base::Value>>{
                 {"sys_utnr", std::string("   ")}, {"sys_utenti", 2.0}, {"sys_logfile", 1.0},
                 {"sys_prog", std::string("Quivo")}, {"sys_data", base::Date::today()}, {"sys_dateMod", 0.0},
                 {"sys_group", 0.0}, {"sys_logscr", 0.0}, {"sys_maxIdle", 0.0}, {"sys_timer", 0.0}})
            setPublic(name, v);
        screen::bindButtons();
    }
    void TearDown() override {
        event::boundEvents().clear();
        shell::setComputerTime("");
        base::Date::setToday({});
        ShellTest::TearDown();
    }
    // The settings store with the login mode `mode` and the log table on.
    void settings(const std::string& mode) {
        table::closeAll();
        makeTable("Z_INI", {{{"CATEG", "SYSTEM"}, {"COD", "log-in"}, {"VALORE", mode}},
                            {{"CATEG", "SYSTEM"}, {"COD", "log-file"}, {"VALORE", "1"}}});
        makeTags("Z_INI", {{"COD", "CATEG + COD"}});
    }
    static Row user(const char* n, const char* id, const std::string& pwd, double grp) {
        return {{"UTNR", std::string(n)}, {"USERID", std::string(id)}, {"PWD", pwd}, {"GRP", grp}};
    }
    // The log table's lines as "CHI COSA".
    std::vector<std::string> logLines() {
        table::closeAll();
        std::vector<std::string> out;
        EXPECT_EQ(table::use("LOGFILE"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        w.setOrder(0);
        for (w.goTop(); !w.eof(); w.skip())
            out.push_back(w.fieldGet("CHI").text() + " " + base::Trim(w.fieldGet("COSA").text()));
        table::closeAll();
        return out;
    }
    std::string userField(std::uint32_t rec, const char* field) {
        table::closeAll();
        EXPECT_EQ(table::use("USER"), table::OpenResult::Ok);
        table::current()->goTo(rec);
        const base::Value v = table::current()->fieldGet(field);
        table::closeAll();
        return v.isText() ? v.text() : base::NumberText(v.number());
    }
    void setUserField(std::uint32_t rec, const char* field, const base::Value& v) {
        table::closeAll();
        EXPECT_EQ(table::use("USER", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->goTo(rec);
        table::current()->fieldPut(field, v);
        table::closeAll();
    }
    // One try on the form: the user (name or number), Enter, the password, Enter.
    void typeLogin(const std::string& who, const std::string& password) {
        hl.type(who);
        hl.script(event::K_ENTER);
        hl.type(password);
        hl.script(event::K_ENTER);
    }
    // User 1, who has no password, logs in and chooses `chosen` (typed twice);
    // the box that refuses it is answered OK.
    void chooseRefusedPassword(const std::string& chosen) {
        typeLogin("1", "");
        typeLogin(chosen, chosen);
        hl.answer(window::Answer::Ok);
    }
    std::vector<std::string> boxTitles() const {
        std::vector<std::string> t;
        for (const auto& b : hl.messageBoxes()) t.push_back(b.title);
        return t;
    }

    std::string rosa_;
};
