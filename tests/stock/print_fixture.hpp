#pragma once
// The warehouse prints over one fixture of movements, printed into the user's
// print file (a terminal without printer rows).
#include "dictionary/z_stru.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/print/text_channel.hpp"
#include "platform/base/data_path.hpp"
#include "print/print_vars.hpp"
#include "print/programs.hpp"
#include "print/stampa.hpp"
#include "stock/prints.hpp"
#include "stock/stock_fixture.hpp"
#include "support/books_check.hpp"
#include "support/temp_dir.hpp"

class WarehousePrintTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        setPublic("sys_utnr", "007");
        setPublic("sys_viewer", "");
        setPublic("sys_browser", base::Array{std::string("browser"), std::string("--new-window")});
        setPublic("sys_stag", "");
        print::registerPrograms();
        makeSiteTable("Z_PRINT");
        makeSiteTable("LIFO");
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI00001"}, {"RAG_SOC", "Rossi Forniture Industriali Srl"}}});
        makeTable("CATSTAT");
        makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Sede   "}}, {{"NMAG", "02"}, {"DES_MAG", "Deposito"}}});
        makeTable("Q_TABE01", {{{"DES_DIT", "Ferramenta Bianchi"}}});
        makeTable("Q_ARTICO", articles());
        makeTable("Q_MOVMAG", fixtureMovements());
        // Summed as the last of them, of 01/06, left them.
        setPublic("sys_data", base::Date::fromYmd(2026, 6, 1));
        testsupport::settleStock();
        setPublic("sys_data", workingDate);
        // D4's stock is given, with no movement, for the lists' negative line.
        testsupport::leavesBrokenBooks("a negative stock given for the lists", "articolo D4: giacenza");
    }
    void TearDown() override {
        prn::printer().close();
        prn::printer().setPrinterOn(false);
        StockTest::TearDown();
    }

    void makeSiteTable(const std::string& name) {
        ASSERT_TRUE(table::create(name, dict::engineFields(name)));
    }

    static Row art(const std::string& c, const std::string& des, double costo, const std::string& categor,
                   const std::string& supplier, double giacenz) {
        return {{"COD_ART", c},     {"DESCRIZ", des},         {"UNIMIS", "PZ"},     {"COSTO", costo},
                {"PREZZO", 4.5},    {"COD_IVA", "22"},        {"CATEGOR", categor}, {"CODICE", supplier},
                {"GIACENZ", giacenz}, {"ULT_MOV", base::Date::fromYmd(2026, 6, 1)}};
    }
    static std::vector<Row> articles() {
        Row b = art("B2", "Dado M6", 1, "MET", "F0000002", 3);
        b["DESCRI2"] = "zincato";
        return {art("A1", "Vite M6", 2.5, "MET", "F0000001", 7), b, art("D4", "Rondella", 2, "PLA", "F0000001", -5)};
    }
    static Row mov(const std::string& num, int m, int d, const std::string& artc, double q, double price,
                   const std::string& causale, const std::string& nmag = "01", const std::string& tipo = "C") {
        return {{"ANNOMAG", "2026"}, {"NUM_MAG", num},    {"DAT_MAG", base::Date::fromYmd(2026, m, d)},
                {"NUM_BOL", "B" + num.substr(1)}, {"COD_ART", artc}, {"CAUSALE", causale},
                {"QUANTIT", q},      {"PREZZO", price},  {"NMAG", nmag},
                {"COD_VEN", q > 0 ? "CA" : "SC"}, {"TIPO", tipo}, {"CODICE", "CLI00001"},
                {"NUMDOCF", "DOC" + num.substr(3)}, {"BARCODE", "80" + num}};
    }
    // The fixture, in the order it was posted (record order):
    //  A1 (COSTO 2,5): 000001 01/03 load 10 at 2; 000002 01/06 load 5 at 3;
    //                  000003 15/02 unload 8 at 4.
    //  B2 (COSTO 1):   000004 10/03 load 4 at 1,5 (warehouse 02); 000005 10/03
    //                  load 6 at 2; 000006 20/03 unload 7.
    //  C3 (no master): 000007 05/03 unload 2 at 5.
    // Worked out by hand:
    //  weighted average  A1: (10*2 + 5*3) / 15 = 2,3333; net 15 - 8 = 7; value 16,3333
    //                    B2: (4*1,5 + 6*2) / 10 = 1,8; net 3; value 5,4
    //                    C3: no load, no total line.   Total 21,7333 -> "21,73"
    //  LIFO              A1: the unload of 15/02 takes 5 from the layer of 01/06
    //                        and 3 from 01/03: left 7 at 2 = 14
    //                    B2: two layers of 10/03: the one read later (000005,
    //                        6 at 2) goes first, then 1 of 000004: left 3 at 1,5 = 4,5
    //                    C3: no layers: 0.                Total 18,5
    //  last cost         A1: net 7 at 2,5 = 17,5; B2: net 3 at 1 = 3; C3 has no
    //                        load and is not printed.     Total 20,5
    //  stock             A1 7, B2 3, C3 -2.               Total 8
    static std::vector<Row> fixtureMovements() {
        return {mov("000001", 3, 1, "A1", 10, 2, "Carico"),        mov("000002", 6, 1, "A1", 5, 3, "Carico"),
                mov("000003", 2, 15, "A1", -8, 4, "Vendita"),       mov("000004", 3, 10, "B2", 4, 1.5, "Carico", "02"),
                mov("000005", 3, 10, "B2", 6, 2, "Carico"),         mov("000006", 3, 20, "B2", -7, 0, "Vendita"),
                mov("000007", 3, 5, "C3", -2, 5, "Vendita", "01", "F")};
    }

    // Every movement of 2026.
    static stock::report::MovementFilter wholeYear() {
        stock::report::MovementFilter f;
        f.annomag1 = "2026";
        f.num_mag1 = "000001";
        f.annomag2 = "2026";
        f.datada = base::Date::fromYmd(2026, 1, 1);
        f.dataa = base::Date::fromYmd(2026, 12, 31);
        return f;
    }

    // Runs `print` after the printer choice, as the menu programs do; the
    // user's print file afterwards.
    template <class F>
    std::string printed(F&& print) {
        EXPECT_TRUE(stock::report::choosePrinter());
        print();
        table::closeAll();
        const auto p = base::resolveDataPath(print::text("sys_prn"));
        return p ? testsupport::readFile(*p) : std::string();
    }

    devices::RecordingLauncher launcher;
    devices::ScopedLauncher launch_{launcher};
    // A workstation with a desktop, whose opener shows print files.
    testsupport::ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", "X-Test"};
};
