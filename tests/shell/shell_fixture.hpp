#pragma once
// A headless screen over a fresh data folder, with the tables of the program
// made from their structures in the dictionary (or the site tables).
#include "dictionary/z_stru_install.hpp"
#include "masters/masters_fixture.hpp"
#include "platform/print/text_channel.hpp"
#include "print/text_print.hpp"
#include "shell/gauge.hpp"
#include "shell/startup.hpp"

class ShellTest : public DictionaryTablesTest {
protected:
    void TearDown() override {
        if (shell::gaugeOpen()) shell::Gauge2();  // a test's gauge closes with it
        DictionaryTablesTest::TearDown();
    }

    // Creates `name` empty with the structure the program gives it (replacing
    // any file and index of that name), with no index, then appends `rows`;
    // closed again.
    void makeTable(const std::string& name, const std::vector<Row>& rows = {}) {
        const dict::StruEntry* e = dict::z_stru(name);
        for (const auto& site : dict::siteStru())
            if (!e && site.file == name) e = &site;
        ASSERT_NE(e, nullptr) << name;
        ASSERT_TRUE(table::create(name, dict::engineFields(*e)));
        appendRows(name, rows);
    }
    // Opens `name` exclusively and creates the tags {name, key} in order.
    void makeTags(const std::string& name, const std::vector<std::pair<std::string, std::string>>& tags) {
        ASSERT_EQ(table::use(name, table::OpenMode::Exclusive), table::OpenResult::Ok) << name;
        for (const auto& [tag, key] : tags) ASSERT_TRUE(table::current()->createTag(tag, key));
        table::closeAll();
    }

    // Runs the event loop until the program ends: the code it ended with.
    static int loopToTheEnd() {
        try {
            shell::eventLoop();
        } catch (const shell::ProgramEnd& end) {
            return end.code;
        }
    }

    bool exists(const std::string& file) const { return std::filesystem::exists(dir_ / file); }

    // A text print of the logged-in user on a workstation with no printer
    // row, written by the print engine as every text print is.
    void textPrint(std::string_view text) {
        makeTable("Z_PRINT");
        ASSERT_TRUE(print::sel_prn());
        ASSERT_TRUE(print::openPrintOutput());
        prn::printer().setPrinterOn(true);
        prn::printer().write(text);
        prn::printer().setPrinterOn(false);
        print::closePrintOutput();
        table::closeAll();
    }
    // The files of the data folder whose names equal `name` without regard
    // to letter case.
    std::vector<std::string> filesNamed(std::string_view name) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (base::iequals(e.path().filename().string(), name)) out.push_back(e.path().filename().string());
        return out;
    }
};
