#pragma once
// A master-table screen at work: the dictionary's tables in a fresh folder,
// user 007 at a level the test sets, the read engine as a new process has it,
// the shell's F3 (posts PgUp), the screen log and the activity log file, a
// printer table for the list prints and a launcher that records the browser
// and viewer instead of starting them.
#include <initializer_list>
#include <string>

#include "dictionary/z_stru.hpp"
#include "dictionary/z_stru_install.hpp"
#include "masters/masters_fixture.hpp"
#include "masters/stock_recompute.hpp"
#include "platform/base/date.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/print/text_channel.hpp"
#include "platform/table/workspace.hpp"
#include "print/programs.hpp"
#include "print/stampa.hpp"
#include "shell/log_add.hpp"
#include "support/temp_dir.hpp"
#include "ui/read_engine.hpp"

class MasterTableTest : public DictionaryTablesTest {
protected:
    // A workstation with a desktop, whose opener shows print files.
    MasterTableTest() : launch_(launcher), desktop_("XDG_CURRENT_DESKTOP", "X-Test") {}

    void SetUp() override {
        DictionaryTablesTest::SetUp();
        base::Date::setToday(base::Date::fromYmd(2026, 12, 19));
        get::readStatus().initClass();
        ui::ReadStatus();
        setPublic("sys_utnr", "007");
        setPublic("sys_liv", 1);
        setPublic("sys_viewer", "");
        setPublic("sys_browser", "");
        setPublic("sys_data", base::Date::fromYmd(2026, 12, 19));
        setPublic("sys_logscr", 1);
        setPublic("sys_logfile", 1);
        setPublic("cNpad", std::string());
        event::boundEvents().bind(event::K_F3, [](const base::Value&, const base::Value&, event::EventTarget*) {
            event::PostAppEvent(event::K_PGUP);
            return base::Value();
        });
        print::registerPrograms();
        makeTable("LOGFILE");
        makePrinters({});
    }
    void TearDown() override {
        masters::setStockRecompute({});  // set by the full registration (modules::registerPrograms)
        event::boundEvents().clear();
        event::hotKeys().clear();
        prn::printer().close();
        prn::printer().setPrinterOn(false);
        base::Date::setToday({});
        DictionaryTablesTest::TearDown();
    }

    // Z_PRINT in the site layout with rows of terminal 7 printing to these
    // targets; closed again.
    void makePrinters(std::initializer_list<const char*> targets) {
        table::closeAll();
        ASSERT_TRUE(table::create("Z_PRINT", dict::engineFields("Z_PRINT")));
        ASSERT_EQ(table::use("Z_PRINT", table::OpenMode::Exclusive), table::OpenResult::Ok);
        for (const char* t : targets) {
            ASSERT_TRUE(table::current()->appendBlank());
            table::current()->fieldPut("TERMINALE", 7);
            table::current()->fieldPut("STAMPANTE", std::string("Stampante ") + t);
            table::current()->fieldPut("PORTA", t);
        }
        table::closeAll();
    }

    // Keys as a user types them: texts character by character, codes as they are.
    void type(const std::string& s) {
        for (unsigned char c : s) hl.script(c);
    }
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) hl.script(c);
    }
    // The screen log's lines, newest first as the window shows them.
    std::string screenLog() { return shell::logText(); }
    std::size_t logFileRows() { return rowsOf("LOGFILE", {"COSA"}).size(); }
    std::string file(const std::string& name) const { return testsupport::readFile(dir_ / name); }

    devices::RecordingLauncher launcher;
    devices::ScopedLauncher launch_;
    testsupport::ScopedEnv desktop_;
};
