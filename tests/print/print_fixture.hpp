#pragma once
// A headless screen over a fresh data folder for the print engine: user 007,
// a printer table to fill, the recording print service of the backend and a
// launcher that records the outside programs instead of starting them.
#include <map>
#include <string>
#include <vector>

#include "dictionary/z_stru.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/macro/variables.hpp"
#include "platform/print/text_channel.hpp"
#include "print/print_page.hpp"
#include "print/programs.hpp"
#include "print/stampa.hpp"
#include "support/station_ini.hpp"
#include "ui/table_fixture.hpp"

struct PrinterRow {
    int terminal = 7;
    std::string name;
    std::string filemem;
    std::string porta;
    std::map<std::string, std::string> codes;   // field name -> code text
    int plen = 0;
};

// A row of terminal 7 unless told otherwise.
inline PrinterRow printerRow(std::string name, std::string porta, std::string filemem = {},
                             std::map<std::string, std::string> codes = {}, int plen = 0, int terminal = 7) {
    return {terminal, std::move(name), std::move(filemem), std::move(porta), std::move(codes), plen};
}

class PrintTest : public TableScreenTest {
protected:
    // A workstation with a desktop, whose opener shows print files.
    PrintTest() : launch_(launcher), desktop_("XDG_CURRENT_DESKTOP", "X-Test") {
        macro::setPublic("sys_utnr", "007");
        macro::setPublic("sys_lpt1", "LPT1");
        macro::setPublic("sys_viewer", "");
        print::registerPrograms();
    }
    ~PrintTest() override {
        print::releaseDocument();
        prn::printer().close();
        prn::printer().setPrinterOn(false);
        prn::printer().setDevicePrinter(false);
    }

    // Z_PRINT with these rows, in the site layout; closed again.
    void makePrinters(const std::vector<PrinterRow>& rows) {
        ASSERT_TRUE(table::create("Z_PRINT", dict::engineFields("Z_PRINT")));
        ASSERT_EQ(table::use("Z_PRINT", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (const PrinterRow& r : rows) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("TERMINALE", r.terminal);
            w.fieldPut("STAMPANTE", r.name);
            w.fieldPut("FILEMEM", r.filemem);
            w.fieldPut("PORTA", r.porta);
            for (const auto& [field, code] : r.codes) w.fieldPut(field, code);
            w.fieldPut("PPLEN", r.plen);
        }
        table::closeAll();
    }

    // A printer of the recording service: A4 with a printable area of
    // 2000 x 2870 tenths of a millimetre.
    void addPrinter(const std::string& name = "Ufficio") {
        prn::PaperInfo p;
        p.paper = {2100, 2970};
        p.left = 50;
        p.right = 2050;
        p.bottom = 50;
        p.top = 2920;
        hl.prints().addPrinter(name, p);
    }

    // The settings a graphic job reads: device 1, portrait, one copy, size 1,
    // the colour given, fill; no margins, logo or site adjustments.
    void graphicJob(int colour) {
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            macro::setPublic(v, 0);
        for (const char* v : {"prn_device", "prn_orient", "prn_copies", "prn_size"}) macro::setPublic(v, 1);
        macro::setPublic("prn_color", colour);
        macro::setPublic("prn_fill", true);
        macro::setPublic("prn_pdf", "");
    }

    std::string file(const std::string& name) const { return testsupport::readFile(dir_ / name); }

    devices::RecordingLauncher launcher;
    devices::ScopedLauncher launch_;
    testsupport::ScopedEnv desktop_;
    // The workstation's own settings: its list of printer ports ([porte]).
    testsupport::StationIni station;
};
