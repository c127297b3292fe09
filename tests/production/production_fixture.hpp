#pragma once
// Production over real tables: a small table of bills, articles, orders and
// the company record, made from the dictionary; COMPROD is left for the
// programs to make.
#include <cstdlib>
#include <filesystem>

#include "platform/devices/process_launcher.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "print/print_vars.hpp"
#include "print/programs.hpp"
#include "production/comprod.hpp"
#include "production/programs.hpp"
#include "stock/stock_fixture.hpp"
#include "support/books_check.hpp"
#include "support/temp_dir.hpp"

class ProductionTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        setPublic("sys_utnr", "007");
        setPublic("sys_viewer", "");
        setPublic("sys_stag", "");
        print::registerPrograms();
        production::registerPrograms();
        ASSERT_TRUE(table::create("Z_PRINT", dict::engineFields("Z_PRINT")));
        makeTable("Q_CLIENT", {{{"TIPO", "F"}, {"CODICE", "F0000001"}, {"RAG_SOC", "Viterie Lombarde Srl - Divisione Minuteria"}},
                               {{"TIPO", "C"}, {"CODICE", "C0000001"}, {"RAG_SOC", "Rossi Impianti"}}});
        makeTable("Q_ARTICO", articles());
        // The stock the articles hold came in by last year's closing loads.
        makeTable("Q_MOVMAG", openingLoads());
        testsupport::settleStock();
        makeTable("Q_DIBASE", bills());
        makeTable("Q_TABE01", {{{"DES_DIT", "Officine Bianchi"}, {"ORDPRO", "000041"}}});
        makeTable("MAGAZZ", {warehouse("00"), warehouse("01"), warehouse("02")});
        makeTable("Q_RIORD", customerOrders());
        makeTable("ORDRIG", supplierOrders());
    }
    void TearDown() override {
        table::closeAll();
        StockTest::TearDown();
    }

    static Row art(const std::string& c, const std::string& des, const std::string& primari, double giacenz,
                   const std::string& supplier = "F0000001") {
        return {{"COD_ART", c}, {"DESCRIZ", des}, {"UNIMIS", "PZ"}, {"PRIMARI", primari},
                {"GIACENZ", giacenz}, {"CODICE", supplier}};
    }
    static std::vector<Row> articles() {
        Row a = art("A", "Quadro elettrico", "S", 0);
        a["NOTE"] = "Montare a parete";
        a["NOTE1"] = "Collaudo incluso";
        return {a, art("B", "Sottoassieme morsetti", "S", 4), art("C", "Morsetto 4mm", "N", 20),
                art("D", "Guida DIN vuota", "S", 1), art("E", "Vite M3", "N", 1), art("X", "Gruppo X", "S", 0),
                art("Y", "Gruppo Y", "S", 0), art("Z", "Dado", "N", 9, "F0000009")};
    }
    // A load of 31/12/2025 for each article's stock.
    static std::vector<Row> openingLoads() {
        std::vector<Row> out;
        for (const Row& a : articles()) {
            if (a.at("GIACENZ").number() == 0) continue;
            Row m = movement("2025", base::StrZero(static_cast<double>(out.size() + 1), 6), a.at("COD_ART").text(),
                             a.at("GIACENZ").number(), "00");
            m["DAT_MAG"] = base::Date::fromYmd(2025, 12, 31);
            m["CAUSALE"] = "Inventario";
            out.push_back(m);
        }
        return out;
    }
    // The production's movements, in record order (the opening loads left out).
    std::vector<Row> productionMovements() {
        std::vector<Row> out;
        for (Row& m : movements())
            if (m.at("ANNOMAG").text() != "2025") out.push_back(std::move(m));
        return out;
    }
    // The table of bills, stored interleaved among parents:
    //   A -> B (composite, 2), C (1), D (composite, 1: a composite leaf
    //        without rows of its own)
    //   B -> C (3), E (0,5)                       three levels: A, B, C
    //   C is reached along two paths: 1 + 2 x 3 = 7 per A; E 2 x 0,5 = 1.
    //   X -> Y (composite, 1); Y -> X (composite, 2), Z (4): a cycle.
    static std::vector<Row> bills() {
        return {bom("B", "E", 0.5, "E"), bom("A", "C", 1, "E"), bom("Y", "X", 2, "C"), bom("A", "B", 2, "C"),
                bom("X", "Y", 1, "C"),   bom("B", "C", 3, "E"), bom("A", "D", 1, "C"), bom("Y", "Z", 4, "E")};
    }
    static Row orderRow(const char* year, const char* num, int item, const std::string& artc, double qta,
                        const std::string& status, base::Date due) {
        return {{"ANNOORD", year}, {"ORDINE", num}, {"ITEM", item}, {"COD_ART", artc}, {"QUANTIT", qta},
                {"QTAORD", qta}, {"STATUS", status}, {"SCA_ORD", due}};
    }
    static Row supplierRow(const char* num, int item, const std::string& artc, double qta, base::Date due) {
        return {{"ANNOFOR", "2026"}, {"ORDFOR", num}, {"ITEM", item}, {"COD_ART", artc}, {"QUANTIT", qta},
                {"QTAORD", qta}, {"STATUS", " "}, {"SCA_ORD", due}};
    }
    // Customer orders: 4 of A open, due in May 2026; 9 of C delivered; 2 of
    // B partly delivered without a date; 1 of A due 01/03/2027, the day after
    // a window from March 2026.
    static std::vector<Row> customerOrders() {
        return {orderRow("2026", "000001", 1, "A", 4, " ", base::Date::fromYmd(2026, 5, 20)),
                orderRow("2026", "000002", 1, "C", 9, "E", base::Date::fromYmd(2026, 4, 1)),
                orderRow("2026", "000001", 2, "B", 2, "I", base::Date()),
                orderRow("2026", "000003", 1, "A", 1, " ", base::Date::fromYmd(2027, 3, 1)),
                orderRow("2026", "000003", 2, "", 5, " ", base::Date::fromYmd(2026, 4, 1))};
    }
    // Supplier orders: 6 of A (never exploded), 10 of C due in March 2026.
    static std::vector<Row> supplierOrders() {
        return {supplierRow("000001", 1, "A", 6, base::Date::fromYmd(2026, 3, 31)),
                supplierRow("000001", 2, "C", 10, base::Date::fromYmd(2026, 3, 2))};
    }

    std::vector<Row> comprod() {
        std::vector<std::string> fields = {"COD_ART", "COMPOSIT", "CODICE", "RAG_SOC", "DESCRIZ", "UNIMIS",
                                           "IMPEGNATO", "ORDINATO", "CONSUMO", "GIACENZA"};
        for (int m = 1; m <= 12; ++m) {
            fields.push_back("ORDINA" + std::to_string(m));
            fields.push_back("IMPEGN" + std::to_string(m));
        }
        return rowsOf("COMPROD", fields);
    }
    static std::filesystem::path expectedPath(const std::string& name) {
        return testsupport::sourceDir() / "tests/production/expected" / name;
    }
    std::string printFile() {
        const auto p = base::resolveDataPath("FILE007.TXT");
        return p && std::filesystem::exists(*p) ? testsupport::readFile(*p) : std::string();
    }

    devices::RecordingLauncher launcher;
    devices::ScopedLauncher launch_{launcher};
    testsupport::ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", "X-Test"};
};
